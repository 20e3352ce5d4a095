#!/bin/sh
# Runs a 64-bit Windows program under Wine, quietly and without install prompts.
# The caller chooses the prefix through WINEPREFIX (the test script makes a throwaway one).
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
exec /usr/lib/wine/wine64 "$@"
