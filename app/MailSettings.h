#pragma once
// The crash reporter's settings for sending a report, read from the program's resources.
// They never hold a password: the program has none to give.
#include <windows.h>

#include <string>

struct TMailSettings {
  std::wstring Transport;  // "MailProgram" (the user's own mail program) or "None"
  std::wstring Server;     // a direct transport's mail server, port and account;
  std::wstring Port;       // kept with the settings, unused by the mail-program hand-off
  std::wstring Account;
  std::wstring From;
  std::wstring To;
  std::wstring Subject;
  std::wstring Body;       // text put before the report
};

// Reads "name=value" lines (";" starts a comment line). Unknown names, a password among
// them, are ignored.
TMailSettings ParseMailSettings(const std::wstring& AText);

// The settings resource of AModule; empty settings when it has none.
TMailSettings LoadMailSettings(HMODULE AModule);
