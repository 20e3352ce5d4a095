/*
 * Builds error reports and their text. ReportOfEscapedError and ReportOfStructuredException fill a
 * TErrorReport with the time, program, Windows version, command and error details. FormatReport
 * turns a report into a block between kReportBegin and kReportEnd, with one Field: value line per
 * field. ReportIdentity gives the key that the crash reporter uses to drop repeats. Structured
 * reports add the exception code and an address given relative to the module that holds it.
 */
#include "app/ErrorReport.h"

#include <cwchar>
#include <vector>

#include "app/CommonMethods.h"
#include "common/Wow64.h"

namespace {

std::wstring Hex(unsigned long long AValue, int ADigits) {
  wchar_t text[32];
  // The width comes from ADigits: Hex(0xC0000005, 8) gives 0xC0000005, and Hex(255, 4) gives
  // 0x00FF.
  std::swprintf(text, 32, L"0x%0*llX", ADigits, AValue);
  return text;
}

std::wstring FileNameOf(const std::wstring& APath) {
  const std::size_t slash = APath.find_last_of(L"\\/");
  // Takes the text after the last backslash or slash; a path with neither comes back whole.
  return slash == std::wstring::npos ? APath : APath.substr(slash + 1);
}

// A value on one report line: control characters other than line breaks become blanks,
// line breaks continue the value on indented lines, and very long values are cut.
std::wstring FieldValue(const std::wstring& AValue) {
  // The value is cut before the loop, so the appended ... lies beyond the limit.
  std::wstring value = AValue.size() > kReportFieldLimit ? AValue.substr(0, kReportFieldLimit) + L"..." : AValue;
  std::wstring out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const wchar_t c = value[i];
    if (c == L'\r' || c == L'\n') {
      // A CR LF pair counts as one break, so a, CR, LF, b becomes a, one break and an indented b.
      if (c == L'\r' && i + 1 < value.size() && value[i + 1] == L'\n') ++i;
      out += L"\r\n  ";
    } else if (c < 0x20 || c == 0x7F) {
      out += L' ';
    } else {
      out += c;
    }
  }
  return out;
}

struct TExceptionName {
  DWORD Code;
  const wchar_t* Name;
};

// ExceptionName searches this table in order; codes not listed are shown in hex.
constexpr TExceptionName kExceptionNames[] = {
    {EXCEPTION_ACCESS_VIOLATION, L"EXCEPTION_ACCESS_VIOLATION"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, L"EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {EXCEPTION_BREAKPOINT, L"EXCEPTION_BREAKPOINT"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, L"EXCEPTION_DATATYPE_MISALIGNMENT"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, L"EXCEPTION_FLT_DENORMAL_OPERAND"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, L"EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {EXCEPTION_FLT_INEXACT_RESULT, L"EXCEPTION_FLT_INEXACT_RESULT"},
    {EXCEPTION_FLT_INVALID_OPERATION, L"EXCEPTION_FLT_INVALID_OPERATION"},
    {EXCEPTION_FLT_OVERFLOW, L"EXCEPTION_FLT_OVERFLOW"},
    {EXCEPTION_FLT_STACK_CHECK, L"EXCEPTION_FLT_STACK_CHECK"},
    {EXCEPTION_FLT_UNDERFLOW, L"EXCEPTION_FLT_UNDERFLOW"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, L"EXCEPTION_ILLEGAL_INSTRUCTION"},
    {EXCEPTION_IN_PAGE_ERROR, L"EXCEPTION_IN_PAGE_ERROR"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, L"EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {EXCEPTION_INT_OVERFLOW, L"EXCEPTION_INT_OVERFLOW"},
    {EXCEPTION_INVALID_DISPOSITION, L"EXCEPTION_INVALID_DISPOSITION"},
    {EXCEPTION_INVALID_HANDLE, L"EXCEPTION_INVALID_HANDLE"},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, L"EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {EXCEPTION_PRIV_INSTRUCTION, L"EXCEPTION_PRIV_INSTRUCTION"},
    {EXCEPTION_STACK_OVERFLOW, L"EXCEPTION_STACK_OVERFLOW"},
    {0xC0000374, L"STATUS_HEAP_CORRUPTION"},
    {0xC0000409, L"STATUS_STACK_BUFFER_OVERRUN"},
};

std::wstring StructuredMessage(const EXCEPTION_RECORD& ARecord) {
  if (ARecord.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && ARecord.NumberParameters >= 2) {
    // For an access violation, ExceptionInformation[0] gives the kind of access and [1] the
    // address; any kind other than 0 or 1 is worded as executing.
    const ULONG_PTR kind = ARecord.ExceptionInformation[0];
    const wchar_t* verb = kind == 0 ? L"reading" : kind == 1 ? L"writing" : L"executing";
    return std::wstring(L"Access violation ") + verb + L" address " +
           Hex(ARecord.ExceptionInformation[1], static_cast<int>(sizeof(void*) * 2)) + L".";
  }
  return L"The structured exception " + Hex(ARecord.ExceptionCode, 8) + L" was raised.";
}

}  // namespace

std::wstring CurrentTimeText() {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  TIME_ZONE_INFORMATION zone{};
  const DWORD mode = ::GetTimeZoneInformation(&zone);
  long bias = zone.Bias;  // minutes to add to local time to get UTC
  // The mode says which extra bias applies now; any other answer keeps the base bias.
  if (mode == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  else if (mode == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  // The bias is UTC minus local time, so the shown offset is its negation: a bias of -60 prints
  // UTC+01:00, and 330 prints UTC-05:30.
  const long offset = -bias;
  wchar_t text[64];
  std::swprintf(text, 64, L"%04u-%02u-%02u %02u:%02u:%02u (UTC%c%02ld:%02ld)", local.wYear, local.wMonth,
                local.wDay, local.wHour, local.wMinute, local.wSecond, offset < 0 ? L'-' : L'+',
                (offset < 0 ? -offset : offset) / 60, (offset < 0 ? -offset : offset) % 60);
  return text;
}

std::wstring ProgramText() {
  const std::wstring path = ExecutablePath();
  // The bitness is this build's, taken from the pointer size, not the system's.
  return FileNameOf(path) + L" " + GetFileVersionString(path) + L" (" + std::to_wstring(sizeof(void*) * 8) +
         L"-bit)";
}

std::wstring WindowsVersionText() {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  // The manifest names every system up to Windows 10, so the answer is not a compatibility one.
  if (!::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) return L"unknown";
  std::wstring text = std::to_wstring(info.dwMajorVersion) + L"." + std::to_wstring(info.dwMinorVersion) +
                      L"." + std::to_wstring(info.dwBuildNumber);
  if (info.szCSDVersion[0] != L'\0') text += std::wstring(L" ") + info.szCSDVersion;
  if (info.wProductType != VER_NT_WORKSTATION) text += L" server";
  // A 64-bit build runs only on 64-bit Windows; a 32-bit build is on 64-bit Windows exactly when
  // it runs under WOW64.
  const bool system64 = sizeof(void*) == 8 || ProcessRunsUnderWow64();
  return text + (system64 ? L" (64-bit)" : L" (32-bit)");
}

std::wstring ExceptionName(DWORD ACode) {
  for (const TExceptionName& entry : kExceptionNames)
    if (entry.Code == ACode) return entry.Name;
  return L"Structured exception " + Hex(ACode, 8);
}

std::wstring ModuleRelativeAddress(const void* AAddress) {
  const auto address = reinterpret_cast<ULONG_PTR>(AAddress);
  const std::wstring absolute = Hex(address, static_cast<int>(sizeof(void*) * 2));
  HMODULE module = nullptr;
  // UNCHANGED_REFCOUNT leaves the module's reference count as it is, so nothing has to be released
  // afterwards.
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(AAddress), &module) ||
      module == nullptr)
    return absolute;
  std::vector<wchar_t> path(MAX_PATH);
  const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
  // An address outside any module, or a module name that cannot be read, falls back to the
  // absolute address alone.
  if (length == 0) return absolute;
  // The module's name only: its folder may carry the user's name.
  return FileNameOf(std::wstring(path.data(), length)) + L"+" +
         Hex(address - reinterpret_cast<ULONG_PTR>(module), 8) + L" (" + absolute + L")";
}

// The time and environment are taken when the report is built.
TErrorReport ReportOfEscapedError(const TEscapedError& AError) {
  TErrorReport report;
  report.Time = CurrentTimeText();
  report.Program = ProgramText();
  report.Windows = WindowsVersionText();
  report.Command = AError.Command;
  report.ClassName = AError.ClassName;
  report.Message = AError.Message;
  return report;
}

TErrorReport ReportOfStructuredException(const EXCEPTION_RECORD& ARecord, const wchar_t* ACommand) {
  TErrorReport report;
  report.Time = CurrentTimeText();
  report.Program = ProgramText();
  report.Windows = WindowsVersionText();
  // A null command, as between commands, becomes empty, which FormatReport prints as (none).
  report.Command = ACommand != nullptr ? ACommand : L"";
  report.ClassName = ExceptionName(ARecord.ExceptionCode);
  report.Message = StructuredMessage(ARecord);
  report.Structured = true;
  report.ExceptionCode = ARecord.ExceptionCode;
  report.ExceptionAddress = ModuleRelativeAddress(ARecord.ExceptionAddress);
  return report;
}

std::wstring FormatReport(const TErrorReport& AReport) {
  std::wstring text = std::wstring(kReportBegin) + L"\r\n";
  auto line = [&text](const wchar_t* AField, const std::wstring& AValue) {
    text += std::wstring(AField) + L": " + FieldValue(AValue) + L"\r\n";
  };
  line(L"Time", AReport.Time);
  line(L"Program", AReport.Program);
  line(L"Windows", AReport.Windows);
  line(L"Command", AReport.Command.empty() ? L"(none)" : AReport.Command);
  line(L"Error class", AReport.ClassName);
  line(L"Message", AReport.Message);
  // Only structured reports add the code and address lines.
  if (AReport.Structured) {
    line(L"Exception code", Hex(AReport.ExceptionCode, 8));
    line(L"Exception address", AReport.ExceptionAddress);
  }
  text += std::wstring(kReportEnd) + L"\r\n";
  return text;
}

std::wstring ReportIdentity(const TErrorReport& AReport) {
  // Fields joined by the unit separator, which no sensible message contains.
  const wchar_t separator = L'\x1F';
  // The time and environment are left out, so the same error at the same place matches within the
  // run. Structured reports compare code and address; others compare command, class and message.
  // The leading S or E keeps the two kinds apart.
  if (AReport.Structured)
    return L"S" + std::wstring(1, separator) + Hex(AReport.ExceptionCode, 8) + separator + AReport.ExceptionAddress;
  return L"E" + std::wstring(1, separator) + AReport.Command + separator + AReport.ClassName + separator +
         AReport.Message;
}
