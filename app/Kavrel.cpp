// Process entry.
#include <windows.h>

#include <memory>

#include "app/Application.h"
#include "app/CommonMethods.h"
#include "app/CrashReporter.h"
#include "app/Main.h"
#include "app/StyleManager.h"
#include "common/Wow64.h"

int WINAPI wWinMain(HINSTANCE AInstance, HINSTANCE, PWSTR, int AShow) {
  // Start-up of the program's modules. The crash reporter comes first, so that nothing
  // after it can fail unreported.
  CrashReporter().Install(AInstance);
  CrashReporter().CheckProgramIntegrity(ExecutablePath());
  StyleManager().RegisterStylesFromModule(AInstance);
  ProcessRunsUnderWow64();

  TApplication& app = Application();
  app.Initialize(AInstance);
  app.SetMainFormOnTaskbar(true);
  app.SetTitle(L"Kavrel");
  StyleManager().SetStyle(L"Glow");  // when it is missing the user is told, and the standard look stays
  std::unique_ptr<TfrmMain> frmMain;
  app.RunCommand(L"Start-up", [&] { frmMain = std::make_unique<TfrmMain>(nullptr); });
  if (!frmMain) return 1;
  app.SetMainWindow(frmMain->Handle());
  ::ShowWindow(frmMain->Handle(), AShow);
  const int exitCode = app.Run();
  frmMain.reset();  // the window goes, and with it the collector and all it owns
  return exitCode;
}
