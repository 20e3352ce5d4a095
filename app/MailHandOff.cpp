/*
 * Hands a report mail to the user's mail program through MAPISendMail and words the outcome for
 * the user. MailTransportFor picks the transport from the settings, and ComposeReportMail builds
 * the message. Send converts the message to the ANSI strings the interface takes, and
 * SendResultText turns the result and the saved report's path into text.
 */
#include "app/MailHandOff.h"

#include <mapi.h>

#include <vector>

#include "common/ProcAddress.h"
#include "common/SystemLibrary.h"
#include "common/UniqueHandle.h"

namespace {

// The simple mail interface takes text in the system's ANSI code page.
std::string ToAnsi(const std::wstring& AText) {
  if (AText.empty()) return {};
  // The first call only measures. The explicit length keeps the terminator out of both the size
  // and the result, and a failed conversion gives an empty string.
  const int size =
      ::WideCharToMultiByte(CP_ACP, 0, AText.c_str(), static_cast<int>(AText.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    ::WideCharToMultiByte(CP_ACP, 0, AText.c_str(), static_cast<int>(AText.size()), text.data(), size, nullptr,
                          nullptr);
  return text;
}

}  // namespace

TSendResult TMailProgramHandOff::Send(HWND AOwner, const TMailMessage& AMessage) {
  // The library is freed when Send returns, after the call that uses it has ended.
  const TModule mapi(LoadSystemLibrary(L"mapi32.dll"));
  const auto sendMail = GetProcAddressAs<decltype(&::MAPISendMail)>(mapi.Get(), "MAPISendMail");
  if (sendMail == nullptr) return srNoMailProgram;

  std::string subject = ToAnsi(AMessage.Subject);
  std::string body = ToAnsi(AMessage.Body);
  std::string to = ToAnsi(AMessage.To);
  // These strings must outlive the call, because the descriptors below point into their buffers.
  // The SMTP: prefix gives the address type.
  std::string toAddress = "SMTP:" + to;
  std::string from = ToAnsi(AMessage.From);
  std::string fromAddress = "SMTP:" + from;
  MapiRecipDesc recipient{0, MAPI_TO, to.data(), toAddress.data(), 0, nullptr};
  MapiRecipDesc originator{0, MAPI_ORIG, from.data(), fromAddress.data(), 0, nullptr};
  MapiMessage message{};
  message.lpszSubject = subject.data();
  message.lpszNoteText = body.data();
  message.lpOriginator = from.empty() ? nullptr : &originator;
  message.nRecipCount = 1;
  message.lpRecips = &recipient;

  // The mail program shows the mail to the user, who sends it or not.
  const ULONG result =
      sendMail(0, reinterpret_cast<ULONG_PTR>(AOwner), &message, MAPI_DIALOG | MAPI_LOGON_UI, 0);
  if (result == SUCCESS_SUCCESS) return srHandedOver;
  if (result == MAPI_USER_ABORT) return srCancelled;
  // Every other result of the call counts as no mail program.
  return srNoMailProgram;
}

std::unique_ptr<TMailTransport> MailTransportFor(const TMailSettings& ASettings) {
  if (ASettings.To.empty()) return nullptr;
  // The compare ignores case, so "mailprogram" also selects the hand-off. Any other value, "None"
  // among them, gives null.
  if (::CompareStringOrdinal(ASettings.Transport.c_str(), -1, L"MailProgram", -1, TRUE) == CSTR_EQUAL)
    return std::make_unique<TMailProgramHandOff>();
  return nullptr;
}

TMailMessage ComposeReportMail(const TMailSettings& ASettings, const std::wstring& AReport) {
  TMailMessage message;
  message.From = ASettings.From;
  message.To = ASettings.To;
  message.Subject = ASettings.Subject;
  // A blank line separates the settings' text from the report.
  message.Body = ASettings.Body.empty() ? AReport : ASettings.Body + L"\r\n\r\n" + AReport;
  return message;
}

std::wstring SendResultText(TSendResult AResult, const std::wstring& AReportPath) {
  std::wstring reason;
  switch (AResult) {
    case srHandedOver:
    case srCancelled:
      return {};
    case srNotConfigured:
      reason = L"Sending error reports is not set up, so the report was not sent.";
      break;
    case srNoMailProgram:
      reason = L"No mail program is available on this computer, so the report was not sent.";
      break;
  }
  // Only the two failures get here; the text ends with where the report is, or that it is nowhere.
  if (AReportPath.empty()) return reason + L"\n\nThe report could not be saved either.";
  return reason + L"\n\nThe report is saved in:\n" + AReportPath;
}
