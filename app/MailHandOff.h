#pragma once
// Sending a report: the report goes as a mail to the address of the settings. The default
// transport hands the mail to the user's own mail program through the system's simple
// mail interface; the program itself opens no connection and holds no password.
#include <windows.h>

#include <memory>
#include <string>

#include "app/MailSettings.h"

struct TMailMessage {
  std::wstring From;
  std::wstring To;
  std::wstring Subject;
  std::wstring Body;
};

enum TSendResult {
  srHandedOver,    // the mail program has the mail
  srCancelled,     // the user closed the mail program's window
  srNotConfigured, // the settings turn sending off or name no address
  srNoMailProgram, // no mail program is set up on this computer
};

class TMailTransport {
public:
  virtual ~TMailTransport() = default;
  virtual TSendResult Send(HWND AOwner, const TMailMessage& AMessage) = 0;
};

// The hand-off to the user's mail program (the system's simple mail interface, loaded
// from the system folder).
class TMailProgramHandOff : public TMailTransport {
public:
  TSendResult Send(HWND AOwner, const TMailMessage& AMessage) override;
};

// The transport the settings ask for; null when they turn sending off or name no address.
std::unique_ptr<TMailTransport> MailTransportFor(const TMailSettings& ASettings);

// The mail for one report: the settings' addresses and subject, their body text, then the report.
TMailMessage ComposeReportMail(const TMailSettings& ASettings, const std::wstring& AReport);

// What the user is told after Send; empty when there is nothing to say.
std::wstring SendResultText(TSendResult AResult, const std::wstring& AReportPath);
