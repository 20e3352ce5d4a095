// A small program for the crash reporter's tests: it installs the crash reporter like the
// program does, then fails on purpose, so that a test can watch the dialog, press its
// buttons and see how the process ends.
// Usage: kavrel_crash_probe FOLDER MODE
//   FOLDER  where the report file goes; each start also adds its process id to FOLDER\starts.txt
//   MODE    escaped           an error escapes the command "Scan"; exit code 0 after Continue
//           access-violation  a write through a null pointer inside "Scan"
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/CrashReporter.h"
#include "common/Errors.h"
#include "common/UniqueHandle.h"

namespace {

void AppendLine(const std::wstring& APath, const std::string& ALine) {
  HANDLE file = ::CreateFileW(APath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const TKernelHandle owner(file);
  DWORD written = 0;
  ::WriteFile(file, ALine.data(), static_cast<DWORD>(ALine.size()), &written, nullptr);
}

void WriteThroughNull() {
  volatile std::uintptr_t address = 0;  // read at run time: the compiler cannot see the fault coming
  *reinterpret_cast<volatile int*>(address) = 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE AInstance, HINSTANCE, PWSTR, int) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> arguments(::CommandLineToArgvW(::GetCommandLineW(), &count),
                                                                  &::LocalFree);
  if (!arguments || count < 3) return 2;
  const std::wstring folder = arguments.get()[1];
  const std::wstring mode = arguments.get()[2];

  AppendLine(folder + L"\\starts.txt", std::to_string(::GetCurrentProcessId()) + "\n");
  CrashReporter().SetReportFolder(folder);
  CrashReporter().Install(AInstance);
  Application().Initialize(AInstance);
  Application().SetTitle(L"Kavrel");

  if (mode == L"escaped") {
    Application().RunCommand(L"Scan", [] { throw ERegistryException(L"Invalid data type for 'Description'"); });
    return 0;  // Continue brought us here
  }
  if (mode == L"access-violation") {
    Application().RunCommand(L"Scan", [] { WriteThroughNull(); });
    return 3;  // never reached: the crash reporter ends the process
  }
  return 2;
}
