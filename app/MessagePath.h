#pragma once
// Messages the program puts to the user outside its own windows' texts: a style that is
// missing, a damaged program file, a report that could not be sent. The program shows a
// message box; tests replace the sink and read the texts.
#include <windows.h>

#include <functional>
#include <string>

enum TMessageKind { mkInformation, mkWarning, mkError };

struct TUserMessage {
  HWND Owner = nullptr;
  std::wstring Text;
  TMessageKind Kind = mkInformation;
};

using TMessageSink = std::function<void(const TUserMessage&)>;

// Puts AText to the user. Never throws: it is called from error paths.
void ShowUserMessage(HWND AOwner, const std::wstring& AText, TMessageKind AKind) noexcept;

// Replaces the sink and returns the previous one; an empty sink means the message box.
TMessageSink SetMessageSink(TMessageSink ASink);

// The message box the program uses, captioned with the application's title.
void ShowMessageBox(const TUserMessage& AMessage);

// The caption of the program's own boxes: the application's title, "Kavrel" before it is set.
std::wstring ProgramCaption();
