// Process entry.
#include <windows.h>

#include <memory>

#include "app/Application.h"
#include "app/Main.h"
#include "common/Wow64.h"

int WINAPI wWinMain(HINSTANCE AInstance, HINSTANCE, PWSTR, int AShow) {
  // Start-up of the program's modules.
  ProcessRunsUnderWow64();

  TApplication& app = Application();
  app.Initialize(AInstance);
  app.SetMainFormOnTaskbar(true);
  app.SetTitle(L"Kavrel");
  std::unique_ptr<TfrmMain> frmMain;
  app.RunCommand(L"Start-up", [&] { frmMain = std::make_unique<TfrmMain>(nullptr); });
  if (!frmMain) return 1;
  app.SetMainWindow(frmMain->Handle());
  ::ShowWindow(frmMain->Handle(), AShow);
  const int exitCode = app.Run();
  frmMain.reset();  // the window goes, and with it the collector and all it owns
  return exitCode;
}
