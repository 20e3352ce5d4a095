#pragma once
// The crash reporter. Installed first at start-up, it receives every error that escapes a
// command (from the application object) and every unhandled structured exception of the
// process. Each new report is saved to the report file and shown in the crash dialog;
// a report that repeats one of this run (the same error at the same place) is neither
// saved nor shown again. It also checks the program file's checksum at start-up.
#include <windows.h>

#include <memory>
#include <set>
#include <string>

#include "app/Application.h"
#include "app/CrashDialog.h"
#include "app/ErrorReport.h"
#include "app/Integrity.h"
#include "app/MailHandOff.h"

// How the program ends after Close or Restart on an error that escaped a command. After a
// structured exception it ends with the exception's code, as Windows would have ended it.
constexpr UINT kExitCodeAfterError = 1;

class TCrashReporter {
public:
  TCrashReporter() = default;
  ~TCrashReporter();
  TCrashReporter(const TCrashReporter&) = delete;
  TCrashReporter& operator=(const TCrashReporter&) = delete;

  // Reads the mail settings from AModule's resources and takes over the application's
  // error handler and the process's unhandled-exception filter.
  void Install(HMODULE AModule);
  // Gives both back to what was there before.
  void Uninstall() noexcept;
  bool Installed() const noexcept { return FInstalled; }

  // The folder of the report file: chosen on first need (ChooseReportFolder) unless set.
  void SetReportFolder(const std::wstring& AFolder) {
    FReportFolder = AFolder;
    FFolderChosen = true;
  }
  std::wstring ReportFolder();
  // The report file's full path; empty when no folder can be written.
  std::wstring ReportPath();

  const TMailSettings& MailSettings() const noexcept { return FMailSettings; }
  void SetMailSettings(const TMailSettings& ASettings);
  // Replaces the transport Send uses (null: sending is not set up).
  void SetMailTransport(std::unique_ptr<TMailTransport> ATransport) { FTransport = std::move(ATransport); }

  // Reports an error that escaped a command. Continue returns; Restart and Close end the program.
  void ReportEscapedError(const TEscapedError& AError);
  // Reports an unhandled structured exception; the caller ends the process afterwards
  // with the exception's code, and starts a new instance first when asked to (Restart).
  TCrashChoice ReportStructuredException(const EXCEPTION_RECORD& ARecord, const wchar_t* ACommand);

  // Saves a report unless this run has seen it; answers whether it was new. ASavedTo
  // receives the report file's path, or empty when the file could not be written.
  bool SaveReport(const TErrorReport& AReport, std::wstring& ASavedTo);

  // Checks the program file's checksum and tells the user, once, when the file is damaged.
  TIntegrity CheckProgramIntegrity(const std::wstring& AProgramFile);

  // Starts a new instance of the running program with its command line.
  static bool StartNewInstance();

private:
  TCrashChoice ShowDialog(HWND AOwner, const TErrorReport& AReport, const std::wstring& ASavedTo,
                          bool ACanContinue);
  void Send(HWND ADialog, const std::wstring& AReportText, const std::wstring& ASavedTo);

  bool FInstalled = false;
  TErrorHandler FPreviousHandler;
  LPTOP_LEVEL_EXCEPTION_FILTER FPreviousFilter = nullptr;
  bool FFolderChosen = false;
  std::wstring FReportFolder;
  std::set<std::wstring> FSeen;  // identities of the reports of this run
  TMailSettings FMailSettings;
  std::unique_ptr<TMailTransport> FTransport;
  bool FIntegrityReported = false;
};

// The crash reporter of the program.
TCrashReporter& CrashReporter();
