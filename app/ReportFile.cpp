/*
 * Keeps one growing report file. DefaultReportFolder picks a folder by actually creating a probe
 * file there. AppendReport adds a UTF-8 report under an exclusive handle. When the file would pass
 * the limit, it splits the old content into whole reports, drops them from the front and writes
 * the rest back from the start.
 */
#include "app/ReportFile.h"

#include <windows.h>
#include <shlobj.h>

#include "app/CommonMethods.h"
#include "app/ErrorReport.h"
#include "common/TextConvert.h"
#include "common/UniqueHandle.h"

namespace {

std::wstring FolderOf(const std::wstring& APath) {
  const std::size_t slash = APath.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : APath.substr(0, slash);
}

std::wstring Join(const std::wstring& AFolder, const std::wstring& AName) {
  if (AFolder.empty() || AFolder.back() == L'\\' || AFolder.back() == L'/') return AFolder + AName;
  return AFolder + L"\\" + AName;
}

// Opens the report file for reading and writing, alone: a second program writing its own
// report at the same moment waits for a little while rather than mixing the two.
TFile OpenExclusive(const std::wstring& APath) {
  // Attempts 0 to 50, with 20 ms between them. That is at most 51 opens and about one second of
  // waiting, and only a sharing violation is retried.
  for (int attempt = 0;; ++attempt) {
    TFile file(::CreateFileW(APath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file || ::GetLastError() != ERROR_SHARING_VIOLATION || attempt >= 50) return file;
    ::Sleep(20);
  }
}

bool ReadAll(HANDLE AFile, std::string& AContent) {
  LARGE_INTEGER size{};
  // Files above 64 MiB are refused rather than read. An empty file succeeds without any read.
  if (!::GetFileSizeEx(AFile, &size) || size.QuadPart > 64 * 1024 * 1024) return false;
  AContent.assign(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  return AContent.empty() ||
         (::ReadFile(AFile, AContent.data(), static_cast<DWORD>(AContent.size()), &read, nullptr) &&
          read == AContent.size());
}

}  // namespace

bool FolderIsWritable(const std::wstring& AFolder) {
  if (AFolder.empty()) return false;
  // The process id and tick count give a name that should not exist yet, which CREATE_NEW
  // requires. Delete-on-close removes the probe when the handle closes on return.
  const std::wstring probe =
      Join(AFolder, L"~kavrel-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                        std::to_wstring(::GetTickCount64()) + L".tmp");
  const TFile file(::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return static_cast<bool>(file);
}

std::wstring ChooseReportFolder(const std::wstring& AProgramFolder, const std::wstring& ALocalAppData) {
  if (FolderIsWritable(AProgramFolder)) return AProgramFolder;
  if (ALocalAppData.empty()) return {};
  const std::wstring folder = Join(ALocalAppData, L"Kavrel");
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return FolderIsWritable(folder) ? folder : std::wstring();
}

std::wstring DefaultReportFolder() {
  wchar_t localAppData[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localAppData)))
    localAppData[0] = L'\0';
  return ChooseReportFolder(FolderOf(ExecutablePath()), localAppData);
}

std::vector<std::string> SplitReports(const std::string& AContent) {
  const std::string begin = WideToUtf8(kReportBegin);
  std::vector<std::size_t> starts;
  // A match counts only at offset 0 or right after a newline, so the marker quoted inside a report
  // does not split it.
  for (std::size_t at = AContent.find(begin); at != std::string::npos; at = AContent.find(begin, at + 1))
    if (at == 0 || AContent[at - 1] == '\n') starts.push_back(at);
  std::vector<std::string> reports;
  std::size_t from = 0;
  for (std::size_t start : starts) {
    // Content that starts with a marker makes no empty first piece. Leading text before the first
    // marker becomes a piece of its own.
    if (start > from) reports.push_back(AContent.substr(from, start - from));
    from = start;
  }
  if (from < AContent.size()) reports.push_back(AContent.substr(from));
  return reports;
}

bool AppendReport(const std::wstring& APath, const std::string& AReport, std::size_t ALimit) {
  if (AReport.size() > ALimit) return false;
  TFile file = OpenExclusive(APath);
  if (!file) return false;
  std::string content;
  if (!ReadAll(file.Get(), content)) return false;

  if (content.size() + AReport.size() <= ALimit) {
    // The usual case: the new report goes on the end and nothing else is touched.
    LARGE_INTEGER end{};
    DWORD written = 0;
    return ::SetFilePointerEx(file.Get(), end, nullptr, FILE_END) &&
           ::WriteFile(file.Get(), AReport.data(), static_cast<DWORD>(AReport.size()), &written, nullptr) &&
           written == AReport.size();
  }

  // Example with a limit of 200000: reports of 50000, 50000 and 99000 bytes plus a new 3000 make
  // 202000. The first 50000 is dropped, and 152000 bytes are written. Leading text, as the first
  // piece, goes first.
  std::vector<std::string> reports = SplitReports(content);
  std::size_t total = content.size() + AReport.size();
  std::size_t first = 0;
  while (total > ALimit && first < reports.size()) total -= reports[first++].size();
  std::string kept;
  kept.reserve(total);
  for (std::size_t i = first; i < reports.size(); ++i) kept += reports[i];
  kept += AReport;

  LARGE_INTEGER start{};
  DWORD written = 0;
  // Writing from offset 0 and then calling SetEndOfFile cuts off what remains of the longer old
  // content.
  return ::SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN) &&
         ::WriteFile(file.Get(), kept.data(), static_cast<DWORD>(kept.size()), &written, nullptr) &&
         written == kept.size() && ::SetEndOfFile(file.Get());
}
