#pragma once
// The main window: three lists, Scan and Exit, the version line and the legal notice.
#include <windows.h>

#include <string>
#include <vector>

#include "collector/Component.h"
#include "common/UniqueHandle.h"

class TOrvex_Network;

class TfrmMain : public TComponent {
public:
  // Creates the window (hidden), its controls and the collector, then runs FormCreate.
  explicit TfrmMain(TComponent* AOwner);
  ~TfrmMain() override;

  HWND Handle() const noexcept { return FHandle; }
  // The control of that name from the layout, or null.
  HWND FindControl(const std::wstring& AName) const;
  TOrvex_Network& Network() const noexcept { return *FNetwork; }

  void FormCreate();
  void btnScanClick();
  void btnExitClick();

  static constexpr const wchar_t* kClassName = L"TfrmMain";

private:
  void PerformScan();
  void SetLegalNoticeText();
  void SetVersionText();

  void CreateControls();
  void AppendToListBox(const wchar_t* AListBox, const std::vector<std::wstring>& AItems) const;
  LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  LRESULT OnCtlColorStatic(HDC ADC, HWND AControl) const;
  bool OnDrawItem(const DRAWITEMSTRUCT& AItem) const;
  static LRESULT CALLBACK StaticWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);

  HWND FHandle = nullptr;
  std::vector<HWND> FControls;  // index for index with the layout's rows
  TGdiObject FFont;
  TGdiObject FPanelFont;
  TGdiObject FPicture;  // imgIcon's bitmap, from the program's resources
  TOrvex_Network* FNetwork = nullptr;  // owned as a component of this window
};

// The maker's one-line legal notice.
extern const wchar_t* const kLegalNotice;
