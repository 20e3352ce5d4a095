/*
 * Checks the error-report functions: the exact text FormatReport writes, how
 * ReportOfStructuredException turns an exception record into a report, and how
 * ModuleRelativeAddress writes addresses. It also checks how values with line breaks or great
 * length are written, which fields ReportIdentity compares, and that ReportOfEscapedError leaves
 * the program folder and the computer name out of the text. Sample supplies a fully filled report,
 * and most tests copy it and change one field.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/ErrorReport.h"
#include "tests/TestSupport.h"

namespace {

// Its address lies inside the test executable's own image, so it serves both as a fake exception
// address and as an address that ModuleRelativeAddress can place within a module.
int GMarker;  // something at a known place inside this program

// Structured is left at its default, so formatting this report gives no exception lines, as the
// next test's expected text shows.
TErrorReport Sample() {
  TErrorReport report;
  report.Time = L"2026-03-04 05:06:07 (UTC+01:00)";
  report.Program = L"Kavrel.exe 1.0.0 (32-bit)";
  report.Windows = L"10.0.19045 (64-bit)";
  report.Command = L"Scan";
  report.ClassName = L"ERegistryException";
  report.Message = L"Invalid data type for 'Description'";
  return report;
}

TEST(ErrorReport, HoldsEveryFieldOnItsOwnLine) {
  // The expected text fixes the header, the footer, the order of the fields, their labels and the
  // CRLF line ends, so any change to FormatReport's layout must change this string.
  EXPECT_EQ(FormatReport(Sample()),
            L"===== Kavrel error report =====\r\n"
            L"Time: 2026-03-04 05:06:07 (UTC+01:00)\r\n"
            L"Program: Kavrel.exe 1.0.0 (32-bit)\r\n"
            L"Windows: 10.0.19045 (64-bit)\r\n"
            L"Command: Scan\r\n"
            L"Error class: ERegistryException\r\n"
            L"Message: Invalid data type for 'Description'\r\n"
            L"===== end of report =====\r\n");
}

TEST(ErrorReport, AStructuredExceptionAddsItsCodeAndAddress) {
  TErrorReport report = Sample();
  // Emptying Command checks that an empty value is written as "(none)" instead of being left
  // blank.
  report.Command.clear();
  report.Structured = true;
  report.ExceptionCode = 0xC0000005;
  report.ExceptionAddress = L"Kavrel.exe+0x00001234 (0x00401234)";
  const std::wstring text = FormatReport(report);
  EXPECT_NE(text.find(L"\r\nCommand: (none)\r\n"), std::wstring::npos);
  // The exception code and address lines must come after the message and directly before the
  // footer.
  EXPECT_NE(text.find(L"\r\nException code: 0xC0000005\r\nException address: Kavrel.exe+0x00001234 (0x00401234)\r\n"
                      L"===== end of report =====\r\n"),
            std::wstring::npos);
}

TEST(ErrorReport, StructuredExceptionsAreNamedAndDescribed) {
  struct TCase {
    DWORD Code;
    ULONG_PTR Kind;  // access violations: 0 read, 1 write, 8 execute
    const wchar_t* Name;
    const wchar_t* Message;
  };
  // Only access violations get a reading, writing or executing message with the target address
  // appended, so only the start of each message is compared. Other known codes get a generic
  // sentence, and an unknown code is named by its hex value.
  const TCase cases[] = {
      {EXCEPTION_ACCESS_VIOLATION, 1, L"EXCEPTION_ACCESS_VIOLATION", L"Access violation writing address "},
      {EXCEPTION_ACCESS_VIOLATION, 0, L"EXCEPTION_ACCESS_VIOLATION", L"Access violation reading address "},
      {EXCEPTION_ACCESS_VIOLATION, 8, L"EXCEPTION_ACCESS_VIOLATION", L"Access violation executing address "},
      {EXCEPTION_INT_DIVIDE_BY_ZERO, 0, L"EXCEPTION_INT_DIVIDE_BY_ZERO", L"The structured exception 0xC0000094 was raised."},
      {EXCEPTION_STACK_OVERFLOW, 0, L"EXCEPTION_STACK_OVERFLOW", L"The structured exception 0xC00000FD was raised."},
      {0xE0001234, 0, L"Structured exception 0xE0001234", L"The structured exception 0xE0001234 was raised."},
  };
  for (const TCase& c : cases) {
    EXCEPTION_RECORD record{};
    record.ExceptionCode = c.Code;
    record.ExceptionAddress = &GMarker;
    // Both parameters are filled because an access-violation message needs the kind and the target
    // address 0x10.
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = c.Kind;
    record.ExceptionInformation[1] = 0x10;
    const TErrorReport report = ReportOfStructuredException(record, L"Scan");
    EXPECT_EQ(report.ClassName, c.Name);
    // rfind with position 0 returns 0 only when the message starts with the expected text.
    EXPECT_EQ(report.Message.rfind(c.Message, 0), 0u) << std::hex << c.Code << " gave " << report.Message.c_str();
    EXPECT_TRUE(report.Structured);
    EXPECT_EQ(report.ExceptionCode, c.Code);
    EXPECT_EQ(report.Command, L"Scan");
  }
}

TEST(ErrorReport, AddressesAreGivenWithinTheirModule) {
  const std::wstring address = ModuleRelativeAddress(&GMarker);
  // The test executable itself must appear as the module prefix. The address 0x10 lies in no
  // loaded module, so only a bare hex address is expected for it.
  EXPECT_EQ(address.rfind(L"kavrel_platform_tests.exe+0x", 0), 0u) << address.c_str();
  const std::wstring nowhere = ModuleRelativeAddress(reinterpret_cast<void*>(0x10));
  EXPECT_EQ(nowhere.rfind(L"0x", 0), 0u) << nowhere.c_str();
}

TEST(ErrorReport, LineBreaksInAValueContinueOnIndentedLines) {
  TErrorReport report = Sample();
  // The input mixes CRLF, LF and CR breaks, a tab and a control character. Each break starts an
  // indented continuation line, and the tab and the 0x01 both become spaces, which gives "fourth
  // end " with a trailing space.
  report.Message = L"first\r\nsecond\nthird\rfourth\tend\x01";
  const std::wstring text = FormatReport(report);
  EXPECT_NE(text.find(L"\r\nMessage: first\r\n  second\r\n  third\r\n  fourth end \r\n"), std::wstring::npos);
}

TEST(ErrorReport, VeryLongValuesAreCut) {
  TErrorReport report = Sample();
  // At three times the limit, the value must be cut to exactly kReportFieldLimit characters
  // followed by "...", and no longer run of 'm' may appear anywhere in the text.
  report.Message = std::wstring(3 * kReportFieldLimit, L'm');
  const std::wstring text = FormatReport(report);
  EXPECT_NE(text.find(L"Message: " + std::wstring(kReportFieldLimit, L'm') + L"...\r\n"), std::wstring::npos);
  EXPECT_EQ(text.find(std::wstring(kReportFieldLimit + 1, L'm')), std::wstring::npos);
}

TEST(ErrorReport, SameErrorAtTheSamePlaceIsTheSameReport) {
  const TErrorReport base = Sample();
  TErrorReport later = base;
  // Only Time differs, so the identity must ignore the time.
  later.Time = L"2030-01-01 00:00:00 (UTC+00:00)";
  EXPECT_EQ(ReportIdentity(base), ReportIdentity(later));

  // Message, Command and ClassName each take part in the identity.
  TErrorReport otherMessage = base, otherCommand = base, otherClass = base;
  otherMessage.Message += L"!";
  otherCommand.Command = L"Exit";
  otherClass.ClassName = L"EKavrelError";
  for (const TErrorReport* other : {&otherMessage, &otherCommand, &otherClass})
    EXPECT_NE(ReportIdentity(base), ReportIdentity(*other));

  // For structured reports the exception code and address count as well, and a structured report
  // never matches the plain base report.
  TErrorReport crash = base, crashElsewhere = base, crashOtherCode = base;
  crash.Structured = crashElsewhere.Structured = crashOtherCode.Structured = true;
  crash.ExceptionCode = crashElsewhere.ExceptionCode = 0xC0000005;
  crashOtherCode.ExceptionCode = 0xC0000094;
  crash.ExceptionAddress = crashOtherCode.ExceptionAddress = L"Kavrel.exe+0x00000010";
  crashElsewhere.ExceptionAddress = L"Kavrel.exe+0x00000020";
  TErrorReport crashLater = crash;
  crashLater.Time = later.Time;
  EXPECT_EQ(ReportIdentity(crash), ReportIdentity(crashLater));
  EXPECT_NE(ReportIdentity(crash), ReportIdentity(crashElsewhere));
  EXPECT_NE(ReportIdentity(crash), ReportIdentity(crashOtherCode));
  EXPECT_NE(ReportIdentity(crash), ReportIdentity(base));
}

TEST(ErrorReport, NamesTheProgramAndTheSystemButNotTheUserOrTheComputer) {
  TEscapedError error{L"EKavrelError", L"boom", L"Scan"};
  const TErrorReport report = ReportOfEscapedError(error);
  // The test executable is expected to report version 0.0.0. Only the prefix is checked because
  // the bitness that follows depends on the build.
  EXPECT_EQ(report.Program.rfind(L"kavrel_platform_tests.exe 0.0.0 (", 0), 0u) << report.Program.c_str();
  EXPECT_NE(report.Windows.find(L"-bit)"), std::wstring::npos);
  // Time holds the current moment, so only its length is compared with the sample's layout.
  EXPECT_EQ(report.Time.size(), std::wstring(L"2026-03-04 05:06:07 (UTC+01:00)").size()) << report.Time.c_str();
  const std::wstring text = FormatReport(report);
  // The program's folder may name the user; only the file name goes into a report.
  EXPECT_EQ(text.find(TestProgramFolder()), std::wstring::npos);
  wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(::GetComputerNameW(computer, &size));
  // A very short computer name could occur in the text by chance, so only names of four or more
  // characters are searched for.
  if (size >= 4) {
    EXPECT_EQ(text.find(computer), std::wstring::npos);
  }
}

}  // namespace
