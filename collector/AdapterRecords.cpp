/*
 * Builds a blank adapter record whose eleven list references point at fresh lists held in the
 * caller's array.
 */
#include "collector/AdapterRecords.h"

TAdapter NewAdapterRecord(TAdapterLists& ALists) {
  // Every slot is replaced, so any lists ALists held before lose this owner.
  for (auto& list : ALists) list = std::make_shared<TStringList>();
  TAdapter record;
  TListRef* refs[] = {&record.IPAddress,
                      &record.IPAddressMask,
                      &record.Gateway_IPAddress,
                      &record.Gateway_IPAddressMask,
                      &record.DHCP_IPAddress,
                      &record.DHCP_IPAddressMask,
                      &record.PrimaryWINS_IPAddress,
                      &record.PrimaryWINS_IPAddressMask,
                      &record.SecondaryWINS_IPAddress,
                      &record.SecondaryWINS_IPAddressMask,
                      &record.DNSServers};
  // Fails to compile when a list field is added to the record without a matching slot in
  // TAdapterLists, or the reverse.
  static_assert(sizeof(refs) / sizeof(refs[0]) == std::tuple_size<TAdapterLists>::value);
  // refs follows the array's order, so ALists[i] backs the i-th list field; the record holds only
  // weak references.
  for (std::size_t i = 0; i < ALists.size(); ++i) *refs[i] = TListRef(ALists[i]);
  return record;
}
