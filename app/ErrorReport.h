#pragma once
// One error report: what the crash reporter saves, shows and sends. It names the program,
// the system and the failing command, never the user, the computer or any secret.
#include <windows.h>

#include <string>

#include "app/Application.h"

struct TErrorReport {
  std::wstring Time;       // local time with its offset from UTC
  std::wstring Program;    // file name, version and bitness of the running program
  std::wstring Windows;    // version and build of the system
  std::wstring Command;    // what was running, empty when nothing was
  std::wstring ClassName;  // the error's class, or the name of a structured exception
  std::wstring Message;
  bool Structured = false;  // a structured exception: code and address follow
  DWORD ExceptionCode = 0;
  std::wstring ExceptionAddress;  // module-relative where a module holds it
};

// The first and last lines of every report in the report file.
constexpr const wchar_t* kReportBegin = L"===== Kavrel error report =====";
constexpr const wchar_t* kReportEnd = L"===== end of report =====";

// The longest text a report field carries; longer ones are cut, so that one report always
// fits the report file many times over.
constexpr std::size_t kReportFieldLimit = 4000;

// A report of an error that escaped a command, stamped with the current time and system.
TErrorReport ReportOfEscapedError(const TEscapedError& AError);
// A report of a structured exception, raised while ACommand ran (may be null).
TErrorReport ReportOfStructuredException(const EXCEPTION_RECORD& ARecord, const wchar_t* ACommand);

// The report as text: one "Field: value" line each, between kReportBegin and kReportEnd,
// lines ending in CR LF. Line breaks inside a value continue on indented lines, so no
// line of a value can pass for a report's first line.
std::wstring FormatReport(const TErrorReport& AReport);

// What makes two reports the same error at the same place (time is not part of it).
std::wstring ReportIdentity(const TErrorReport& AReport);

// Parts of the report, also used on their own.
std::wstring CurrentTimeText();
std::wstring ProgramText();
std::wstring WindowsVersionText();
std::wstring ExceptionName(DWORD ACode);
std::wstring ModuleRelativeAddress(const void* AAddress);
