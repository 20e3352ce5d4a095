# Sourced by the test and run scripts: a throwaway Wine prefix that never touches the
# user's own, set up before any test so that Wine's background services do not inherit
# CTest's pipes, and removed again on exit.

export WINELOADER=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

kavrel_prefix_cleanup() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  [ -n "${KAVREL_WINE_TMP:-}" ] && rm -rf "$KAVREL_WINE_TMP"
}

# kavrel_prefix_start GRAPHICS IDLE_EXE: GRAPHICS is "null" (no display needed) or
# "x11"; IDLE_EXE, when given, is a small Wine program kept running between tests.
kavrel_prefix_start() {
  local graphics=$1 idle=${2:-}
  export WINEPREFIX
  WINEPREFIX=$(mktemp -d /tmp/kavrel-wine.XXXXXX)
  # The server's socket folder goes under TMPDIR: keep it ours, so it goes with us.
  KAVREL_WINE_TMP=$(mktemp -d /tmp/kavrel-winetmp.XXXXXX)
  export TMPDIR=$KAVREL_WINE_TMP
  trap kavrel_prefix_cleanup EXIT

  "$WINELOADER" wineboot -i </dev/null >/dev/null 2>&1 || true
  "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
  if [ "$graphics" = null ]; then
    # Must be in place before the server reads the prefix.
    printf '\n[Software\\\\Wine\\\\Drivers]\n"Graphics"="null"\n' >>"$WINEPREFIX/user.reg"
  fi
  "$WINESERVER" -p </dev/null >/dev/null 2>&1
  "$WINELOADER" wineboot </dev/null >/dev/null 2>&1 || true
  if [ -n "$idle" ]; then
    # The first window of the prefix starts its desktop process. That must happen here,
    # outside CTest: a desktop started by a test inherits the test's output pipe, and CTest
    # then waits for it to the test's time limit. The idle program says when it is up.
    local ready="$KAVREL_WINE_TMP/desktop-ready"
    "$WINELOADER" "$idle" "Z:$ready" </dev/null >/dev/null 2>&1 &
    local waited=0
    until [ -e "$ready" ]; do
      sleep 0.2
      waited=$((waited + 1))
      if [ $waited -ge 300 ]; then
        echo "The Wine desktop did not start within 60 s." >&2
        return 1
      fi
    done
  fi
}
