#pragma once
// The crash reporter's dialog: "An error occurred in the application." with Send, Show,
// Continue, Restart and Close. Show and Send act inside the dialog; the other three close
// it and are the caller's to carry out.
#include <windows.h>

#include <functional>
#include <string>

constexpr const wchar_t* kCrashDialogText = L"An error occurred in the application.";

enum TCrashChoice { ccContinue, ccRestart, ccClose };

namespace CrashDialog {
constexpr int idIcon = 10;
constexpr int idMessage = 11;
constexpr int idSavedTo = 12;
constexpr int idSend = 101;
constexpr int idShow = 102;
constexpr int idContinue = 103;
constexpr int idRestart = 104;
constexpr int idClose = 105;
constexpr int idReport = 106;  // the report text, shown by Show
}  // namespace CrashDialog

struct TCrashDialogContent {
  std::wstring ReportText;
  std::wstring SavedTo;     // the report file, or empty when the report could not be saved
  bool CanContinue = true;  // after a structured exception there is nothing to go back to
  std::function<void(HWND)> Send;  // called with the dialog as the owner of what it shows
};

// Shows the dialog modally and answers the choice that closed it. When the dialog cannot
// be shown, the answer is Continue where that is possible, else Close.
TCrashChoice ShowCrashDialog(HWND AOwner, const TCrashDialogContent& AContent) noexcept;

// Called with the dialog's window as soon as it exists, before the user sees it: tests
// drive the dialog's buttons from here. Returns the previous hook.
using TCrashDialogHook = std::function<void(HWND)>;
TCrashDialogHook SetCrashDialogHook(TCrashDialogHook AHook);
