# Sourced by the tests that play in a real window. k2_start_xvfb, run in the
# directory the test works in, starts a private X server (Xvfb, which picks a
# free display number and writes it to display.txt) for this shell, stops it
# when the shell exits, and exports DISPLAY, SDL's drivers for it and an
# XDG_CONFIG_HOME there, so that the windows keep their settings in the test's
# directory rather than in the configuration of whoever runs it. It ends the
# shell with status 77 when Xvfb or xdotool is missing, 1 when the server does
# not start.
k2_start_xvfb() {
  local tool
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool is not installed (scripts/install-deps.sh installs xvfb and xdotool)"
      exit 77
    fi
  done
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >display.txt 2>xvfb.log &
  k2_xvfb=$!
  trap 'kill "$k2_xvfb" 2>/dev/null; wait "$k2_xvfb" 2>/dev/null' EXIT
  for _ in $(seq 100); do
    [ -s display.txt ] && break
    sleep 0.1
  done
  if [ ! -s display.txt ]; then
    echo "Xvfb did not start: $(cat xvfb.log)"
    exit 1
  fi
  export DISPLAY=":$(head -n1 display.txt)"
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  export XDG_CONFIG_HOME="$PWD/config"
}
