#pragma once
// Helpers of the platform tests: scratch folders, files, child programs and their windows.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "common/UniqueHandle.h"

// A fresh folder under the temporary folder, removed with everything in it afterwards.
class TTempFolder {
public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::wstring& Path() const noexcept { return FPath; }
  std::wstring operator/(const std::wstring& AName) const { return FPath + L"\\" + AName; }

private:
  std::wstring FPath;
};

std::string ReadFileBytes(const std::wstring& APath);
void WriteFileBytes(const std::wstring& APath, const std::string& AContent);
bool FileExists(const std::wstring& APath);
// Names of the files and folders in AFolder.
std::vector<std::wstring> FolderEntries(const std::wstring& AFolder);

// A Unix path of the build machine as Wine sees it (drive Z: is the root).
std::wstring WindowsPath(const std::string& AUnixPath);
// The folder of the running test program.
std::wstring TestProgramFolder();
// The built program file.
std::wstring ProgramFile();

// A program started for one test; ended on the way out if it is still running.
class TChildProcess {
public:
  TChildProcess(const std::wstring& AProgram, const std::wstring& AArguments);
  explicit TChildProcess(DWORD AProcessId);  // one that another process started
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  bool Started() const noexcept { return static_cast<bool>(FProcess); }
  DWORD Id() const noexcept { return FId; }
  bool Running() const;
  // Waits for the end; the exit code, or nothing when it did not end within a minute.
  std::optional<DWORD> WaitForExit();

  // Waits while the process runs for a top-level window of class AClass whose texts
  // (its own and its children's) contain AText; null when none came within a minute.
  HWND WaitForWindow(const std::wstring& AClass, const std::wstring& AText = L"") const;
  // The top-level windows of class AClass this process has now.
  std::vector<HWND> Windows(const std::wstring& AClass) const;

private:
  TKernelHandle FProcess;
  DWORD FId = 0;
};

// Text of a window, also of another process's window.
std::wstring WindowText(HWND AWnd);
// The window's own text followed by its children's texts, one per line.
std::wstring AllTexts(HWND AWnd);
// Presses the button with ID AId of the dialog ADialog without waiting for the result.
void PressDialogButton(HWND ADialog, int AId);
