#pragma once
// A reference to a string list that someone else owns. It never keeps the list alive
// and never frees it; once the owner has released the list, every use of the reference
// raises EKavrelError instead of touching freed memory. No reference to the list itself
// is handed out, so none can outlive it.
#include <memory>
#include <string>
#include <vector>

#include "common/StringList.h"

class TListRef {
public:
  TListRef() noexcept = default;
  explicit TListRef(const std::shared_ptr<TStringList>& AList) noexcept : FList(AList) {}

  // False once the owner has released the list (or for a reference to none).
  bool Valid() const noexcept { return !FList.expired(); }
  // Whether both refer to the same list.
  bool SameList(const TListRef& AOther) const noexcept {
    return !FList.owner_before(AOther.FList) && !AOther.FList.owner_before(FList);
  }

  int Add(const std::wstring& S) const { return Lock()->Add(S); }
  void Clear() const { Lock()->Clear(); }
  int Count() const { return Lock()->Count(); }
  int IndexOf(const std::wstring& S) const { return Lock()->IndexOf(S); }
  std::wstring operator[](int AIndex) const { return (*Lock())[AIndex]; }
  std::vector<std::wstring> Items() const { return Lock()->Items(); }
  std::wstring GetCommaText() const { return Lock()->GetCommaText(); }

private:
  std::shared_ptr<TStringList> Lock() const;

  std::weak_ptr<TStringList> FList;
};
