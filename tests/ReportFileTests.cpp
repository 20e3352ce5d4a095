/*
 * Tests the report file: FormatReport builds each report, AppendReport adds it to a file kept
 * under a byte limit, and SplitReports cuts a file's contents back into reports. When a report
 * would push the file past the limit, the oldest whole reports, and any text before the first
 * report, go first. The folder tests cover ChooseReportFolder and its writability probe.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/ErrorReport.h"
#include "app/ReportFile.h"
#include "common/TextConvert.h"
#include "tests/TestSupport.h"

namespace {

const std::string kBegin = WideToUtf8(kReportBegin);
const std::string kEnd = WideToUtf8(kReportEnd) + "\r\n";

// A well-formed report whose message is ASize characters of AFill after its number.
std::string Report(int ANumber, std::size_t ASize = 100, char AFill = 'x') {
  TErrorReport report;
  report.Time = L"2026-01-01 00:00:00 (UTC+00:00)";
  report.Program = L"Kavrel.exe 1.0.0 (32-bit)";
  report.Windows = L"10.0.19045 (64-bit)";
  report.Command = L"Scan";
  report.ClassName = L"EKavrelError";
  // The number comes first in the message, so reports of equal size and one-digit numbers have
  // equal lengths.
  report.Message = L"#" + std::to_wstring(ANumber) + L" " + std::wstring(ASize, static_cast<wchar_t>(AFill));
  return WideToUtf8(FormatReport(report));
}

// Every piece of the file is one whole report, first line to last.
void ExpectOnlyWholeReports(const std::string& AContent) {
  ASSERT_FALSE(AContent.empty());
  for (const std::string& piece : SplitReports(AContent)) {
    EXPECT_EQ(piece.compare(0, kBegin.size(), kBegin), 0) << "a report that does not start with its first line";
    ASSERT_GE(piece.size(), kEnd.size());
    // kEnd includes the CRLF, so a report must end with its last line and its line break.
    EXPECT_EQ(piece.substr(piece.size() - kEnd.size()), kEnd) << "a report cut short";
  }
}

TEST(ReportFile, CreatedOnTheFirstReportAndAppendedAfter) {
  TTempFolder folder;
  const std::wstring path = folder / kReportFileName;
  ASSERT_TRUE(AppendReport(path, Report(1)));
  EXPECT_EQ(ReadFileBytes(path), Report(1));
  ASSERT_TRUE(AppendReport(path, Report(2)));
  EXPECT_EQ(ReadFileBytes(path), Report(1) + Report(2));
}

TEST(ReportFile, NeverExceedsTheLimitAndDropsTheOldestWholeReports) {
  TTempFolder folder;
  const std::wstring path = folder / kReportFileName;
  // Reports of uneven sizes, so the file meets the limit at no tidy boundary.
  auto numbered = [](int ANumber) { return Report(ANumber, 1000 + static_cast<std::size_t>(ANumber * 37 % 2900)); };
  std::size_t written = 0;
  int count = 0;
  // Three times the limit in all, so dropping happens many times over.
  for (; written < 3 * kReportFileLimit; ++count) {
    const std::string report = numbered(count);
    ASSERT_TRUE(AppendReport(path, report));
    written += report.size();
    const std::string content = ReadFileBytes(path);
    ASSERT_LE(content.size(), kReportFileLimit) << "after report " << count;
    ASSERT_EQ(content.substr(content.size() - report.size()), report) << "the newest report is not last";
  }
  const std::string content = ReadFileBytes(path);
  ExpectOnlyWholeReports(content);
  // The oldest went first: what is left is an unbroken run of the newest reports...
  const std::vector<std::string> kept = SplitReports(content);
  const int firstKept = count - static_cast<int>(kept.size());
  // At least one report must have been dropped, or the test proves nothing about dropping.
  ASSERT_GT(firstKept, 0);
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], numbered(firstKept + static_cast<int>(i)));
  // ...and no more was dropped than needed.
  EXPECT_GT(content.size() + numbered(firstKept - 1).size(), kReportFileLimit);
}

TEST(ReportFile, AReportThatFillsTheFileExactlyIsAppendedWithoutDropping) {
  TTempFolder folder;
  const std::wstring path = folder / kReportFileName;
  const std::string first = Report(1, 500);
  ASSERT_TRUE(AppendReport(path, first, 2 * first.size()));
  // Report 2 has the same length as report 1, so the two fill the limit exactly and both stay.
  ASSERT_TRUE(AppendReport(path, Report(2, 500), 2 * first.size()));
  EXPECT_EQ(ReadFileBytes(path), first + Report(2, 500));
  ASSERT_TRUE(AppendReport(path, Report(3, 500), 2 * first.size()));
  // A third report no longer fits, and only the oldest one is dropped.
  EXPECT_EQ(ReadFileBytes(path), Report(2, 500) + Report(3, 500));
}

TEST(ReportFile, ForeignTextBeforeTheFirstReportGoesFirst) {
  TTempFolder folder;
  const std::wstring path = folder / kReportFileName;
  const std::string foreign = std::string(298, 'f') + "\r\n";
  WriteFileBytes(path, foreign + Report(1, 200));
  // The foreign text is 300 bytes and report 2 is 50 bytes longer than report 1, so the three
  // pieces exceed the limit by 50; dropping the foreign text alone makes room and report 1 stays.
  const std::size_t limit = foreign.size() + 2 * Report(1, 200).size();
  ASSERT_TRUE(AppendReport(path, Report(2, 250), limit));
  EXPECT_EQ(ReadFileBytes(path), Report(1, 200) + Report(2, 250));
}

TEST(ReportFile, AReportLargerThanTheLimitLeavesTheFileAlone) {
  TTempFolder folder;
  const std::wstring path = folder / kReportFileName;
  ASSERT_TRUE(AppendReport(path, Report(1)));
  // The append fails and the file keeps its earlier contents.
  EXPECT_FALSE(AppendReport(path, Report(2, 5000), 1000));
  EXPECT_EQ(ReadFileBytes(path), Report(1));
}

TEST(ReportFile, ALineInsideAMessageThatLooksLikeAReportStartDoesNotSplitIt) {
  TErrorReport report;
  report.Message = std::wstring(L"first line\n") + kReportBegin + L"\nthird line";
  const std::string text = WideToUtf8(FormatReport(report));
  // Two copies of the report must split into exactly two pieces, although each message holds a
  // line equal to kReportBegin.
  const std::vector<std::string> pieces = SplitReports(text + text);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], text);
}

TEST(ReportFile, CannotBeWrittenInAFolderThatDoesNotExist) {
  TTempFolder folder;
  EXPECT_FALSE(AppendReport(folder / L"missing\\" + kReportFileName, Report(1)));
}

TEST(ReportFolder, ProgramFolderWhenWritableElseLocalApplicationData) {
  TTempFolder program;
  TTempFolder localAppData;
  // A folder below a plain file cannot exist, so nothing can be written there.
  WriteFileBytes(program / L"file", "x");
  // Nothing can be created below a path whose parent is a plain file.
  const std::wstring unwritable = program / L"file\\folder";

  EXPECT_EQ(ChooseReportFolder(program.Path(), localAppData.Path()), program.Path());
  EXPECT_FALSE(FileExists(localAppData / L"Kavrel"));  // not made when not needed

  EXPECT_EQ(ChooseReportFolder(unwritable, localAppData.Path()), localAppData / L"Kavrel");
  EXPECT_TRUE(FileExists(localAppData / L"Kavrel"));
  EXPECT_EQ(ChooseReportFolder(unwritable, localAppData.Path()), localAppData / L"Kavrel");  // already there

  // With no usable folder at all, the result is empty.
  EXPECT_EQ(ChooseReportFolder(unwritable, unwritable), L"");
  EXPECT_EQ(ChooseReportFolder(unwritable, L""), L"");
}

TEST(ReportFolder, TheWritabilityProbeLeavesNothingBehind) {
  TTempFolder folder;
  ASSERT_TRUE(FolderIsWritable(folder.Path()));
  // The probe must leave no file behind in the folder it tests.
  EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

}  // namespace
