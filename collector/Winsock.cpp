/*
 * Asks Windows Sockets to describe itself; the session lives only inside the inner block and is
 * gone before the data is marked available.
 */
#include "collector/Winsock.h"

#include "common/TextConvert.h"
#include "common/WinsockSession.h"

void TOrvex_Winsock::RefreshData(TScanObjects AScanObjects) {
  TOrvex_Component::RefreshData(AScanObjects);
  Clear();
  {
    const TWinsockSession session;
    if (!session.Started()) {
      FStat = L"Winsock cannot be initialized.";
    } else {
      const WSADATA& data = session.Data();
      FDesc = AnsiFieldToWide(data.szDescription, sizeof(data.szDescription));
      FStat = AnsiFieldToWide(data.szSystemStatus, sizeof(data.szSystemStatus));
      // Winsock packs a version with the major number in the low byte.
      FMajVer = LOBYTE(data.wHighVersion);
      FMinVer = HIBYTE(data.wHighVersion);
    }
  }
  SetDataAvailable();
}
