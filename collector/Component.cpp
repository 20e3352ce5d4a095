/*
 * Gives components owner-based lifetime and naming. Constructing a component with an owner adds it
 * to that owner's list; destroying it frees the components it owns and then removes it from its
 * owner's list. Names are kept unique among siblings, compared with ASCII case folded.
 */
#include "collector/Component.h"

#include <algorithm>
#include <cwctype>

#include "common/Errors.h"

namespace {

bool SameName(const std::wstring& A, const std::wstring& B) {
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(), [](wchar_t x, wchar_t y) {
           // Only a to z are folded, so "netresources" matches "NetResources", but non-ASCII
           // letters must match exactly.
           const auto up = [](wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; };
           return up(x) == up(y);
         });
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner != nullptr) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
  // Owned components go last first, as each one leaves the list when it is destroyed.
  while (!FComponents.empty()) delete FComponents.back();
  if (FOwner != nullptr) {
    auto& siblings = FOwner->FComponents;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TComponent::SetName(const std::wstring& AName) {
  // An ownerless component, or an empty name, skips the check, so any number of siblings may share
  // the empty name.
  if (FOwner != nullptr && !AName.empty()) {
    const TComponent* other = FOwner->FindComponent(AName);
    // Renaming a component to its own name in a different case is allowed, because the match found
    // is the component itself.
    if (other != nullptr && other != this)
      throw EKavrelError(L"A component named " + AName + L" already exists");
  }
  FName = AName;
}

TComponent* TComponent::FindComponent(const std::wstring& AName) const {
  // An empty name never matches, not even a component that is still unnamed.
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameName(c->FName, AName)) return c;
  return nullptr;
}
