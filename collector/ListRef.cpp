/*
 * Gives each list call a temporary owner, or raises once the list is gone.
 */
#include "collector/ListRef.h"

#include "common/Errors.h"

std::shared_ptr<TStringList> TListRef::Lock() const {
  std::shared_ptr<TStringList> list = FList.lock();
  if (!list) throw EKavrelError(L"The list has been released by its owner.");
  return list;
}
