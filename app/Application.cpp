/*
 * Holds the single application object. Initialize stores the instance and installs the message-box
 * handler when none is set, and Run pumps messages until WM_QUIT. RunCommand, in the header, sends
 * any escaping exception to HandleException. HandleException turns it into a TEscapedError with
 * Describe and passes that to the current handler, which SetErrorHandler can swap.
 */
#include "app/Application.h"

#include <typeinfo>

#include "common/Errors.h"
#include "common/TextConvert.h"

// A function-local static, so the object is built on the first call rather than at an unordered
// point of static initialization.
TApplication& Application() {
  static TApplication application;
  return application;
}

void TApplication::Initialize(HINSTANCE AInstance) {
  FInstance = AInstance;
  // Only fills an empty handler, so one installed before Initialize, such as the crash reporter's,
  // is kept.
  if (!FErrorHandler) FErrorHandler = ShowErrorMessageBox;
}

int TApplication::Run() {
  MSG msg{};
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // IsDialogMessageW handles Tab and arrow keys for the main window's controls and consumes the
    // message when it does.
    if (FMainWindow != nullptr && ::IsDialogMessageW(FMainWindow, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  // After WM_QUIT, wParam holds the code given to PostQuitMessage, which becomes the process exit
  // code.
  return static_cast<int>(msg.wParam);
}

TErrorHandler TApplication::SetErrorHandler(TErrorHandler AHandler) {
  TErrorHandler previous = std::move(FErrorHandler);
  FErrorHandler = std::move(AHandler);
  return previous;
}

TEscapedError TApplication::Describe(std::exception_ptr AError, const wchar_t* ACommandName) {
  TEscapedError error;
  error.Command = ACommandName != nullptr ? ACommandName : L"";
  try {
    // Rethrowing is the way to inspect an exception_ptr; the program's own error type is tried
    // before std::exception.
    std::rethrow_exception(AError);
  } catch (const EKavrelError& e) {
    error.ClassName = e.ClassName();
    error.Message = e.Message();
  } catch (const std::exception& e) {
    // typeid names are implementation-defined narrow strings.
    error.ClassName = Utf8ToWide(typeid(e).name());
    error.Message = Utf8ToWide(e.what());
  } catch (...) {
    error.ClassName = L"unknown";
    error.Message = L"An unknown error was raised.";
  }
  return error;
}

void TApplication::HandleException(std::exception_ptr AError, const wchar_t* ACommandName) noexcept {
  try {
    const TEscapedError error = Describe(AError, ACommandName);
    // Falls back to the message box when the handler was set to an empty function.
    if (FErrorHandler) FErrorHandler(error);
    else ShowErrorMessageBox(error);
  } catch (...) {
    // The handler itself failed; there is nobody left to tell, and the program goes on.
  }
}

void ShowErrorMessageBox(const TEscapedError& AError) {
  const std::wstring text = L"An error occurred in the application.\n\n" + AError.Message;
  ::MessageBoxW(nullptr, text.c_str(), Application().Title().c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}
