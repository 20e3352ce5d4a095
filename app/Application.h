#pragma once
// The application object: title, the main window on the taskbar, the message loop, and
// the hand-over of errors that escape a command. No C++ exception ever leaves a window
// procedure: RunCommand catches it and hands it to the error handler.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>

// What the error handler is told about an error that escaped a command.
struct TEscapedError {
  std::wstring ClassName;
  std::wstring Message;
  std::wstring Command;  // what was running, such as "Scan"
};

using TErrorHandler = std::function<void(const TEscapedError&)>;

class TApplication {
public:
  void Initialize(HINSTANCE AInstance);
  HINSTANCE Instance() const noexcept { return FInstance; }

  const std::wstring& Title() const noexcept { return FTitle; }
  void SetTitle(const std::wstring& ATitle) { FTitle = ATitle; }

  // With this on, the main window itself carries the taskbar button (no hidden owner).
  bool MainFormOnTaskbar() const noexcept { return FMainFormOnTaskbar; }
  void SetMainFormOnTaskbar(bool AValue) noexcept { FMainFormOnTaskbar = AValue; }

  // The main window: destroying it ends the message loop.
  HWND MainWindow() const noexcept { return FMainWindow; }
  void SetMainWindow(HWND AWindow) noexcept { FMainWindow = AWindow; }

  // Runs the message loop until WM_QUIT; keyboard navigation goes to the main window.
  int Run();

  // Replaces the handler of escaped errors; returns the previous one.
  TErrorHandler SetErrorHandler(TErrorHandler AHandler);
  // Runs ACommand; any error escaping it goes to the error handler, never further.
  template <typename Fn>
  void RunCommand(const wchar_t* ACommandName, Fn&& ACommand) noexcept {
    const wchar_t* const outer = FCurrentCommand;
    FCurrentCommand = ACommandName;
    try {
      ACommand();
    } catch (...) {
      HandleException(std::current_exception(), ACommandName);
    }
    FCurrentCommand = outer;
  }
  // The command running now, or null between commands (a crash report names it).
  const wchar_t* CurrentCommand() const noexcept { return FCurrentCommand; }
  void HandleException(std::exception_ptr AError, const wchar_t* ACommandName) noexcept;

  // Describes an error for reports: class name and message.
  static TEscapedError Describe(std::exception_ptr AError, const wchar_t* ACommandName);

private:
  HINSTANCE FInstance = nullptr;
  HWND FMainWindow = nullptr;
  std::wstring FTitle;
  bool FMainFormOnTaskbar = false;
  const wchar_t* FCurrentCommand = nullptr;  // a literal naming the command
  TErrorHandler FErrorHandler;
};

// The one application object of the process.
TApplication& Application();

// The handler used until another is installed: a plain message box.
void ShowErrorMessageBox(const TEscapedError& AError);
