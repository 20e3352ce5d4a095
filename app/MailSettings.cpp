/*
 * Reads the crash reporter's mail settings from an RCDATA resource, decoded from UTF-8 and parsed
 * line by line into TMailSettings.
 */
#include "app/MailSettings.h"

#include "app/res/ResourceIds.h"
#include "common/TextConvert.h"

TMailSettings ParseMailSettings(const std::wstring& AText) {
  struct TField {
    const wchar_t* Key;
    std::wstring TMailSettings::*Field;
  };
  // Keys are matched exactly, with case, and a key given twice keeps its last value.
  static constexpr TField kFields[] = {
      {L"Transport", &TMailSettings::Transport}, {L"Server", &TMailSettings::Server},
      {L"Port", &TMailSettings::Port},           {L"Account", &TMailSettings::Account},
      {L"From", &TMailSettings::From},           {L"To", &TMailSettings::To},
      {L"Subject", &TMailSettings::Subject},     {L"Body", &TMailSettings::Body},
  };
  TMailSettings settings;
  std::size_t start = 0;
  while (start < AText.size()) {
    // Lines end at LF. The value is everything after the first '=', so "Body=a=b" gives "a=b".
    std::size_t end = AText.find(L'\n', start);
    if (end == std::wstring::npos) end = AText.size();
    const std::wstring line = Trim(AText.substr(start, end - start));
    start = end + 1;
    const std::size_t equals = line.find(L'=');
    if (line.empty() || line[0] == L';' || equals == std::wstring::npos) continue;
    const std::wstring key = Trim(line.substr(0, equals));
    for (const TField& field : kFields)
      if (key == field.Key) settings.*field.Field = Trim(line.substr(equals + 1));
  }
  return settings;
}

TMailSettings LoadMailSettings(HMODULE AModule) {
  HRSRC info = ::FindResourceW(AModule, MAKEINTRESOURCEW(IDR_CRASH_SETTINGS), RT_RCDATA);
  HGLOBAL data = info != nullptr ? ::LoadResource(AModule, info) : nullptr;
  const void* bytes = data != nullptr ? ::LockResource(data) : nullptr;
  // A missing resource gives empty settings. With no To, MailTransportFor then gives null.
  if (bytes == nullptr) return {};
  // The length is taken from SizeofResource rather than from a terminator.
  return ParseMailSettings(Utf8ToWide(std::string(static_cast<const char*>(bytes), ::SizeofResource(AModule, info))));
}
