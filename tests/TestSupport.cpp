/*
 * Implements the test helpers: scratch folders deleted recursively when they go out of scope,
 * whole-file reads and writes, folder listings, Wine path mapping, and child processes that a test
 * starts or attaches to. Window lookup passes a TFindWindow through EnumWindows to CollectWindow,
 * which keeps the windows of one process id and class. WaitForWindow repeats that lookup every 20
 * ms until a visible match's texts, gathered by AllTexts through CollectChildText, contain the
 * wanted text, or the process ends, or kPatience runs out. The waits in WaitForExit, WaitForWindow
 * and the destructor all use kPatience.
 */
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include "common/UniqueHandle.h"

namespace {

constexpr DWORD kPatience = 60000;  // milliseconds a child program gets to do its part

// Lets TUniqueHandle close search handles with FindClose instead of CloseHandle, and treats
// INVALID_HANDLE_VALUE, which FindFirstFileW returns on failure, as the empty value.
struct TFindTraits {
  using handle_type = HANDLE;
  static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE AFind) noexcept { ::FindClose(AFind); }
};

// Deletes depth-first because RemoveDirectoryW only removes empty folders; errors are ignored, so
// anything that cannot be deleted stays behind.
void RemoveTree(const std::wstring& APath) {
  WIN32_FIND_DATAW data;
  const TUniqueHandle<TFindTraits> find(::FindFirstFileW((APath + L"\\*").c_str(), &data));
  if (find) {
    do {
      const std::wstring name = data.cFileName;
      // Skipping these entries avoids recursing into the folder itself or its parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = APath + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
      else {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(find.Get(), &data));
  }
  ::RemoveDirectoryW(APath.c_str());
}

struct TFindWindow {
  DWORD ProcessId;
  std::wstring Class;
  std::vector<HWND> Found;
};

// Always returns TRUE so that the enumeration goes on and every matching window is collected, not
// just the first.
BOOL CALLBACK CollectWindow(HWND AWnd, LPARAM AFind) {
  auto& find = *reinterpret_cast<TFindWindow*>(AFind);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(AWnd, &pid);
  if (pid != find.ProcessId) return TRUE;
  wchar_t className[256] = {};
  ::GetClassNameW(AWnd, className, 256);
  if (find.Class == className) find.Found.push_back(AWnd);
  return TRUE;
}

// EnumChildWindows also visits grandchildren, so every descendant's text ends up on its own line.
BOOL CALLBACK CollectChildText(HWND AWnd, LPARAM ATexts) {
  auto& texts = *reinterpret_cast<std::wstring*>(ATexts);
  texts += L"\n" + WindowText(AWnd);
  return TRUE;
}

}  // namespace

TTempFolder::TTempFolder() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  // Together with the process id and the tick count, the counter keeps two folders made in the
  // same tick apart, for example kavrel-test-1234-98765-1 and kavrel-test-1234-98765-2.
  static int counter = 0;
  FPath = std::wstring(temp) + L"kavrel-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
          std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(++counter);
  // ADD_FAILURE does not stop the test, so file operations that follow in the folder fail on their
  // own.
  if (!::CreateDirectoryW(FPath.c_str(), nullptr)) ADD_FAILURE() << "cannot create a scratch folder";
}

TTempFolder::~TTempFolder() { RemoveTree(FPath); }

std::string ReadFileBytes(const std::wstring& APath) {
  // The lambda maps INVALID_HANDLE_VALUE to null so that the !file check below catches a failed
  // open.
  const TKernelHandle file([&] {
    HANDLE h = ::CreateFileW(APath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             0, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
  }());
  // A missing file and an empty file both give an empty string.
  if (!file) return {};
  LARGE_INTEGER size{};
  ::GetFileSizeEx(file.Get(), &size);
  std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!content.empty()) ::ReadFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
  // Shrinks the string to the bytes actually read, so a short read does not leave trailing NULs.
  content.resize(read);
  return content;
}

void WriteFileBytes(const std::wstring& APath, const std::string& AContent) {
  const TKernelHandle file([&] {
    HANDLE h = ::CreateFileW(APath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
  }());
  // A failed ASSERT returns only from this helper; the calling test keeps running.
  ASSERT_TRUE(file) << "cannot write a scratch file";
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(file.Get(), AContent.data(), static_cast<DWORD>(AContent.size()), &written, nullptr));
}

std::vector<std::wstring> FolderEntries(const std::wstring& AFolder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  const TUniqueHandle<TFindTraits> find(::FindFirstFileW((AFolder + L"\\*").c_str(), &data));
  if (!find) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(find.Get(), &data));
  return names;
}

bool FileExists(const std::wstring& APath) {
  return ::GetFileAttributesW(APath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring WindowsPath(const std::string& AUnixPath) {
  std::wstring path = L"Z:";
  // Each byte becomes one wchar_t, so multibyte UTF-8 is not decoded; /home/a/b becomes
  // Z:\home\a\b.
  for (char c : AUnixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return path;
}

std::wstring TestProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring ProgramFile() { return WindowsPath(KAVREL_PROGRAM_FILE); }

TChildProcess::TChildProcess(const std::wstring& AProgram, const std::wstring& AArguments) {
  // CreateProcessW may write into the command line, so it gets a mutable copy; the quotes keep a
  // program path with spaces together.
  std::wstring commandLine = L"\"" + AProgram + L"\" " + AArguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(AProgram.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    ADD_FAILURE() << "cannot start the child program, error " << ::GetLastError();
    // FProcess stays empty, so Started() and Running() are false and the destructor does nothing.
    return;
  }
  // Held only so that the thread handle is closed when the constructor returns.
  const TKernelHandle thread(process.hThread);
  FProcess.Reset(process.hProcess);
  FId = process.dwProcessId;
}

TChildProcess::TChildProcess(DWORD AProcessId)
    : FProcess(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, AProcessId)),
      FId(AProcessId) {}

TChildProcess::~TChildProcess() {
  // Ends the process with code 99 and waits up to kPatience so that it is gone before the
  // destructor returns.
  if (Running()) {
    ::TerminateProcess(FProcess.Get(), 99);
    ::WaitForSingleObject(FProcess.Get(), kPatience);
  }
}

bool TChildProcess::Running() const { return FProcess && ::WaitForSingleObject(FProcess.Get(), 0) == WAIT_TIMEOUT; }

std::optional<DWORD> TChildProcess::WaitForExit() {
  // Also nothing when no process is held; after a timeout the process is left running.
  if (!FProcess || ::WaitForSingleObject(FProcess.Get(), kPatience) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  ::GetExitCodeProcess(FProcess.Get(), &code);
  return code;
}

std::vector<HWND> TChildProcess::Windows(const std::wstring& AClass) const {
  TFindWindow find{FId, AClass, {}};
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&find));
  return find.Found;
}

HWND TChildProcess::WaitForWindow(const std::wstring& AClass, const std::wstring& AText) const {
  // Empty AText matches any window, because find of an empty string returns 0.
  const ULONGLONG until = ::GetTickCount64() + kPatience;
  for (;;) {
    for (HWND wnd : Windows(AClass))
      if (::IsWindowVisible(wnd) && AllTexts(wnd).find(AText) != std::wstring::npos) return wnd;
    if (!Running() || ::GetTickCount64() > until) return nullptr;
    ::Sleep(20);
  }
}

std::wstring WindowText(HWND AWnd) {
  wchar_t text[4096] = {};
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(AWnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000, &ignored);
  return text;
}

std::wstring AllTexts(HWND AWnd) {
  std::wstring texts = WindowText(AWnd);
  ::EnumChildWindows(AWnd, CollectChildText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

void PressDialogButton(HWND ADialog, int AId) {
  HWND button = ::GetDlgItem(ADialog, AId);
  ASSERT_NE(button, nullptr) << "no button " << AId;
  ::PostMessageW(button, BM_CLICK, 0, 0);
}
