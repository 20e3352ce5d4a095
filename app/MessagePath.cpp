#include "app/MessagePath.h"

#include "app/Application.h"

namespace {

TMessageSink& Sink() {
  static TMessageSink sink;
  return sink;
}

}  // namespace

std::wstring ProgramCaption() {
  const std::wstring& title = Application().Title();
  return title.empty() ? std::wstring(L"Kavrel") : title;
}

void ShowMessageBox(const TUserMessage& AMessage) {
  UINT flags = MB_OK;
  switch (AMessage.Kind) {
    case mkInformation: flags |= MB_ICONINFORMATION; break;
    case mkWarning: flags |= MB_ICONWARNING; break;
    case mkError: flags |= MB_ICONERROR; break;
  }
  // Without an owner the box must still block the whole program, not just float beside it.
  if (AMessage.Owner == nullptr) flags |= MB_TASKMODAL;
  ::MessageBoxW(AMessage.Owner, AMessage.Text.c_str(), ProgramCaption().c_str(), flags);
}

void ShowUserMessage(HWND AOwner, const std::wstring& AText, TMessageKind AKind) noexcept {
  try {
    const TUserMessage message{AOwner, AText, AKind};
    if (Sink()) Sink()(message);
    else ShowMessageBox(message);
  } catch (...) {
    // A message that cannot be shown must not turn into a second error.
  }
}

TMessageSink SetMessageSink(TMessageSink ASink) {
  TMessageSink previous = std::move(Sink());
  Sink() = std::move(ASink);
  return previous;
}
