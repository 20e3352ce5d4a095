#pragma once
// One Windows Sockets start-up, released when the session ends, on every path.
#include <winsock2.h>

class TWinsockSession {
public:
  // Asks for version 1.1.
  TWinsockSession() noexcept : FStarted(::WSAStartup(MAKEWORD(1, 1), &FData) == 0) {}
  ~TWinsockSession() {
    if (FStarted) ::WSACleanup();
  }
  TWinsockSession(const TWinsockSession&) = delete;
  TWinsockSession& operator=(const TWinsockSession&) = delete;

  bool Started() const noexcept { return FStarted; }
  const WSADATA& Data() const noexcept { return FData; }

private:
  WSADATA FData{};
  bool FStarted;
};
