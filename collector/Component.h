#pragma once
// A non-visual component: it has an owner, which destroys it when the owner itself is
// destroyed, and a name that is unique among the owner's components.
#include <string>
#include <vector>

class TComponent {
public:
  explicit TComponent(TComponent* AOwner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const noexcept { return FOwner; }
  const std::wstring& Name() const noexcept { return FName; }
  // Raises EKavrelError when the owner already has a component of that name.
  void SetName(const std::wstring& AName);

  int ComponentCount() const noexcept { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int AIndex) const { return FComponents.at(static_cast<std::size_t>(AIndex)); }
  // The owned component of that name (compared without regard to ASCII case), or null.
  TComponent* FindComponent(const std::wstring& AName) const;

private:
  TComponent* FOwner;
  std::wstring FName;
  std::vector<TComponent*> FComponents;  // owned; each removes itself when destroyed
};
