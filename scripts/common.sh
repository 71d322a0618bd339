# Shared by the README's commands: configure and build one preset, and a
# private X display and Wine session for the Windows suites.

build_preset() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}

stop_session() {
  wineserver -k 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  return 0
}

# Extra arguments go to Xvfb.
start_display() {
  [ -n "${DISPLAY:-}" ] && return
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp "$@" >/dev/null 2>&1 &
    XVFB_PID=$!
    trap stop_session EXIT
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return; sleep 0.1; done
    return
  done
}

# Wine's server and its service processes start with the first Wine program
# and inherit its output. Started here, they belong to no test: otherwise
# ctest would count a finished test as running until the last Wine program
# of the whole run had exited.
start_wine() {
  export WINEPREFIX=${WINEPREFIX:-/var/cache/orvel-eq/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  trap stop_session EXIT
  # A second call in one run finds the server already there.
  wineserver -p 2>/dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}
