/*
 * Connects the crash reporter to the program. Install takes over the application's error handler
 * and the process's unhandled-exception filter, and Uninstall restores both. Escaped errors arrive
 * in ReportEscapedError, and structured exceptions arrive through the filter, which reports on a
 * fresh thread. Both paths build a TErrorReport, drop it when FSeen already holds its identity,
 * append it to the report file and show the crash dialog, whose choice decides between continuing,
 * restarting and ending. Send in the dialog uses the transport chosen from the mail settings.
 */
#include "app/CrashReporter.h"

#include <vector>

#include "app/CommonMethods.h"
#include "app/MessagePath.h"
#include "app/ReportFile.h"
#include "common/TextConvert.h"
#include "common/UniqueHandle.h"

namespace {

// The reporter that the process's unhandled-exception filter hands over to.
TCrashReporter* GInstalled = nullptr;

// Carries the filter's inputs to the worker thread and its choice back; it lives on the filter's
// stack, which stays valid because the filter waits for the thread to finish.
struct TStructuredCrash {
  TCrashReporter* Reporter;
  const EXCEPTION_RECORD* Record;
  const wchar_t* Command;
  TCrashChoice Choice;
};

DWORD WINAPI ReportOnOwnStack(LPVOID AParameter) {
  auto& crash = *static_cast<TStructuredCrash*>(AParameter);
  try {
    crash.Choice = crash.Reporter->ReportStructuredException(*crash.Record, crash.Command);
  } catch (...) {
    // A failed report ends in Close, so the filter does not start a new instance.
    crash.Choice = ccClose;
  }
  return 0;
}

LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* AException) {
  // One report per process: a second thread that fails meanwhile waits for the end.
  static volatile LONG entered = 0;
  // The first caller swaps in 1 and sees 0; every later caller sees 1 and blocks for good while
  // the first reports and then terminates the process.
  if (::InterlockedExchange(&entered, 1) != 0) {
    ::Sleep(INFINITE);
  }
  // Without a record the process still ends, with EXCEPTION_NONCONTINUABLE_EXCEPTION as its exit
  // code.
  const DWORD code = AException != nullptr && AException->ExceptionRecord != nullptr
                         ? AException->ExceptionRecord->ExceptionCode
                         : static_cast<DWORD>(EXCEPTION_NONCONTINUABLE_EXCEPTION);
  if (GInstalled != nullptr && AException != nullptr && AException->ExceptionRecord != nullptr) {
    try {
      // Names the command that RunCommand had entered when the fault hit; Choice starts at Close.
      TStructuredCrash crash{GInstalled, AException->ExceptionRecord, Application().CurrentCommand(), ccClose};
      // The report runs on a fresh thread: the failing thread's stack may be used up.
      const TKernelHandle worker(::CreateThread(nullptr, 256 * 1024, ReportOnOwnStack, &crash, 0, nullptr));
      // When the thread cannot be created, the report runs here on the failing thread's own stack.
      if (worker) ::WaitForSingleObject(worker.Get(), INFINITE);
      else ReportOnOwnStack(&crash);
      if (crash.Choice == ccRestart) TCrashReporter::StartNewInstance();
    } catch (...) {
      // Nothing may leave the filter; the process ends below either way.
    }
  }
  ::TerminateProcess(::GetCurrentProcess(), code);
  return EXCEPTION_EXECUTE_HANDLER;
}

// Uses the main window as the owner only when it exists and belongs to the calling thread;
// otherwise it uses that thread's active window, which may be null.
HWND DialogOwner() {
  HWND main = Application().MainWindow();
  if (main != nullptr && ::IsWindow(main) && ::GetWindowThreadProcessId(main, nullptr) == ::GetCurrentThreadId())
    return main;
  return ::GetActiveWindow();
}

}  // namespace

TCrashReporter::~TCrashReporter() { Uninstall(); }

void TCrashReporter::Install(HMODULE AModule) {
  if (FInstalled) return;
  SetMailSettings(LoadMailSettings(AModule));
  // The lambda captures this, so the reporter must outlive the handler or call Uninstall first;
  // the destructor calls Uninstall.
  FPreviousHandler = Application().SetErrorHandler([this](const TEscapedError& AError) { ReportEscapedError(AError); });
  GInstalled = this;
  // GInstalled is set before the filter, so the filter finds a reporter as soon as it is in place.
  FPreviousFilter = ::SetUnhandledExceptionFilter(ReportUnhandledException);
  FInstalled = true;
}

void TCrashReporter::Uninstall() noexcept {
  if (!FInstalled) return;
  ::SetUnhandledExceptionFilter(FPreviousFilter);
  // A different reporter installed later keeps its place.
  if (GInstalled == this) GInstalled = nullptr;
  try {
    Application().SetErrorHandler(std::move(FPreviousHandler));
  } catch (...) {
  }
  FInstalled = false;
}

std::wstring TCrashReporter::ReportFolder() {
  // The default is computed once, even when it comes back empty; SetReportFolder skips this step.
  if (!FFolderChosen) {
    FReportFolder = DefaultReportFolder();
    FFolderChosen = true;
  }
  return FReportFolder;
}

std::wstring TCrashReporter::ReportPath() {
  const std::wstring folder = ReportFolder();
  if (folder.empty()) return {};
  const bool separated = folder.back() == L'\\' || folder.back() == L'/';
  return folder + (separated ? L"" : L"\\") + kReportFileName;
}

void TCrashReporter::SetMailSettings(const TMailSettings& ASettings) {
  FMailSettings = ASettings;
  FTransport = MailTransportFor(ASettings);
}

bool TCrashReporter::SaveReport(const TErrorReport& AReport, std::wstring& ASavedTo) {
  ASavedTo.clear();
  // A repeated identity returns false before anything is written, so the callers show no dialog
  // either.
  if (!FSeen.insert(ReportIdentity(AReport)).second) return false;
  const std::wstring path = ReportPath();
  // The path stays empty when there is no folder or the append failed; the report still counts as
  // new.
  if (!path.empty() && AppendReport(path, WideToUtf8(FormatReport(AReport)))) ASavedTo = path;
  return true;
}

void TCrashReporter::ReportEscapedError(const TEscapedError& AError) {
  const TErrorReport report = ReportOfEscapedError(AError);
  std::wstring savedTo;
  if (!SaveReport(report, savedTo)) return;
  // Continue is allowed because the escaped error has already unwound the command's stack.
  switch (ShowDialog(DialogOwner(), report, savedTo, true)) {
    case ccContinue:
      return;
    case ccRestart:
      // ExitProcess does not return, so Restart never reaches the Close case.
      if (!StartNewInstance())
        ShowUserMessage(nullptr, L"Kavrel could not be started again. Please start it yourself.", mkError);
      ::ExitProcess(kExitCodeAfterError);
    case ccClose:
      ::ExitProcess(kExitCodeAfterError);
  }
}

TCrashChoice TCrashReporter::ReportStructuredException(const EXCEPTION_RECORD& ARecord, const wchar_t* ACommand) {
  const TErrorReport report = ReportOfStructuredException(ARecord, ACommand);
  std::wstring savedTo;
  // A repeat is answered with Close, so the filter ends the process without a dialog.
  if (!SaveReport(report, savedTo)) return ccClose;
  // The failing thread's windows no longer answer: the dialog stands on its own.
  return ShowDialog(nullptr, report, savedTo, false);
}

TCrashChoice TCrashReporter::ShowDialog(HWND AOwner, const TErrorReport& AReport, const std::wstring& ASavedTo,
                                        bool ACanContinue) {
  TCrashDialogContent content;
  content.ReportText = FormatReport(AReport);
  content.SavedTo = ASavedTo;
  content.CanContinue = ACanContinue;
  // The lambda refers to content by reference; it is called only while ShowCrashDialog runs, while
  // content still lives.
  content.Send = [this, &content](HWND ADialog) { Send(ADialog, content.ReportText, content.SavedTo); };
  return ShowCrashDialog(AOwner, content);
}

void TCrashReporter::Send(HWND ADialog, const std::wstring& AReportText, const std::wstring& ASavedTo) {
  const TSendResult result =
      FTransport ? FTransport->Send(ADialog, ComposeReportMail(FMailSettings, AReportText)) : srNotConfigured;
  const std::wstring text = SendResultText(result, ASavedTo);
  if (!text.empty()) ShowUserMessage(ADialog, text, mkWarning);
}

TIntegrity TCrashReporter::CheckProgramIntegrity(const std::wstring& AProgramFile) {
  const TIntegrity result = CheckFileIntegrity(AProgramFile);
  // Only the first damaged result shows a message; later checks just return the result.
  if (result == inDamaged && !FIntegrityReported) {
    FIntegrityReported = true;
    ShowUserMessage(nullptr, DamagedProgramText(AProgramFile), mkError);
  }
  return result;
}

bool TCrashReporter::StartNewInstance() {
  const std::wstring program = ExecutablePath();
  // CreateProcessW may write to the command-line buffer, so a modifiable copy that includes the
  // terminating zero is passed.
  std::vector<wchar_t> commandLine(::GetCommandLineW(), ::GetCommandLineW() + ::lstrlenW(::GetCommandLineW()) + 1);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    return false;
  const TKernelHandle thread(process.hThread);
  const TKernelHandle started(process.hProcess);
  return true;
}

TCrashReporter& CrashReporter() {
  // Never destroyed: a failure while the rest of the program shuts down must still find it.
  static TCrashReporter* const reporter = new TCrashReporter;
  return *reporter;
}
