/*
 * Each alias pairs a handle kind with its close call in a move-only owner; closing happens in
 * Reset, in a move assignment that replaces the handle, or in the destructor, while Release hands
 * the handle out unclosed. Registry keys, modules, kernel handles and GDI objects treat null as
 * empty, but files treat INVALID_HANDLE_VALUE as empty, so a CreateFileW result belongs in TFile.
 */
#pragma once
// Sole ownership of one Win32 handle, released by its traits on every path out.
#include <windows.h>

#include <utility>

template <typename Traits>
class TUniqueHandle {
public:
  using handle_type = typename Traits::handle_type;

  TUniqueHandle() noexcept = default;
  explicit TUniqueHandle(handle_type AHandle) noexcept : FHandle(AHandle) {}
  ~TUniqueHandle() { Reset(); }
  // The moved-from object is left holding the invalid value, so its destructor closes nothing.
  TUniqueHandle(TUniqueHandle&& AOther) noexcept : FHandle(AOther.Release()) {}
  TUniqueHandle& operator=(TUniqueHandle&& AOther) noexcept {
    if (this != &AOther) Reset(AOther.Release());
    return *this;
  }
  TUniqueHandle(const TUniqueHandle&) = delete;
  TUniqueHandle& operator=(const TUniqueHandle&) = delete;

  handle_type Get() const noexcept { return FHandle; }
  // Compares with the traits' own invalid value, so a TFile holding null counts as holding a
  // handle.
  explicit operator bool() const noexcept { return FHandle != Traits::Invalid(); }
  handle_type Release() noexcept { return std::exchange(FHandle, Traits::Invalid()); }
  void Reset(handle_type AHandle = Traits::Invalid()) noexcept {
    // The field is swapped before Close runs, so the object never holds a handle that has already
    // been closed.
    const handle_type old = std::exchange(FHandle, AHandle);
    if (old != Traits::Invalid()) Traits::Close(old);
  }
  // For out-parameters: releases the current handle and hands out the slot.
  handle_type* Receive() noexcept {
    // Closing first keeps the held handle from leaking when the out-parameter call overwrites the
    // slot.
    Reset();
    return &FHandle;
  }

private:
  handle_type FHandle = Traits::Invalid();
};

struct TRegKeyTraits {
  using handle_type = HKEY;
  static HKEY Invalid() noexcept { return nullptr; }
  static void Close(HKEY AKey) noexcept { ::RegCloseKey(AKey); }
};
using TRegKey = TUniqueHandle<TRegKeyTraits>;

struct TModuleTraits {
  using handle_type = HMODULE;
  static HMODULE Invalid() noexcept { return nullptr; }
  static void Close(HMODULE AModule) noexcept { ::FreeLibrary(AModule); }
};
using TModule = TUniqueHandle<TModuleTraits>;

struct TKernelHandleTraits {
  using handle_type = HANDLE;
  static HANDLE Invalid() noexcept { return nullptr; }
  static void Close(HANDLE AHandle) noexcept { ::CloseHandle(AHandle); }
};
using TKernelHandle = TUniqueHandle<TKernelHandleTraits>;

// A file opened with CreateFileW, whose failure value is INVALID_HANDLE_VALUE.
struct TFileTraits {
  using handle_type = HANDLE;
  static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE AHandle) noexcept { ::CloseHandle(AHandle); }
};
using TFile = TUniqueHandle<TFileTraits>;

struct TGdiObjectTraits {
  using handle_type = HGDIOBJ;
  static HGDIOBJ Invalid() noexcept { return nullptr; }
  static void Close(HGDIOBJ AObject) noexcept { ::DeleteObject(AObject); }
};
using TGdiObject = TUniqueHandle<TGdiObjectTraits>;
