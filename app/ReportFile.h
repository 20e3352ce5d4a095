#pragma once
// The report file: every report appended to "exceptionreport.txt", the file kept within
// 200000 bytes by dropping the oldest whole reports, never a part of one.
#include <cstddef>
#include <string>
#include <vector>

constexpr const wchar_t* kReportFileName = L"exceptionreport.txt";
constexpr std::size_t kReportFileLimit = 200000;

// Whether a file can be created in AFolder (tried, then removed again).
bool FolderIsWritable(const std::wstring& AFolder);

// The folder for the report file: AProgramFolder when a file can be written there, else
// the folder "Kavrel" under ALocalAppData, created when missing. Empty when neither works.
std::wstring ChooseReportFolder(const std::wstring& AProgramFolder, const std::wstring& ALocalAppData);

// ChooseReportFolder for the running program's folder and the user's local
// application-data folder.
std::wstring DefaultReportFolder();

// Splits the bytes of a report file into whole reports, each starting at a line that
// begins with the report's first line; text before the first report is one piece too.
std::vector<std::string> SplitReports(const std::string& AContent);

// Appends AReport (UTF-8) to the file APath, creating it when missing, and drops the
// oldest reports first until the file holds at most ALimit bytes. False when the file
// cannot be written or AReport alone is larger than ALimit; the file is then unchanged.
bool AppendReport(const std::wstring& APath, const std::string& AReport, std::size_t ALimit = kReportFileLimit);
