#pragma once
// Whether this process runs under WOW64 (a 32-bit process on 64-bit Windows). The
// system is asked once, on the first call; start-up makes that call.
bool ProcessRunsUnderWow64();
