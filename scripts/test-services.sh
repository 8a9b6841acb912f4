# Sourced by ./test: starts the services the tests need and stops exactly those, by PID.
#   PulseAudio with a null sink "nullsink" (tests record its monitor), and Xvfb on a free display.
start_test_services() {
  VD_SERVICES_DIR=$(mktemp -d /tmp/vd-test-services.XXXXXX)
  export HOME="$VD_SERVICES_DIR/home" XDG_RUNTIME_DIR="$VD_SERVICES_DIR/xdg"
  mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --enable-memfd=no --log-target=stderr \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse/native" \
    -L "module-null-sink sink_name=nullsink rate=44100 norewinds=1" -L module-always-sink \
    2>"$VD_SERVICES_DIR/pulseaudio.log" &
  VD_PA_PID=$!
  for _ in $(seq 1 200); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start"; cat "$VD_SERVICES_DIR/pulseaudio.log"; return 1; }
  pactl set-default-sink nullsink
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  local d
  for d in $(seq 91 140); do [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] || break; done
  Xvfb ":$d" -screen 0 1920x1080x24 -nolisten tcp >"$VD_SERVICES_DIR/xvfb.log" 2>&1 &
  VD_XVFB_PID=$!
  export VD_XVFB_DISPLAY=":$d"
  for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.05; done
  # Widget tests run offscreen; tests that need a real window use $VD_XVFB_DISPLAY themselves.
  export QT_QPA_PLATFORM=offscreen QT_MEDIA_BACKEND=gstreamer VD_MESSAGE_TIMEOUT_MS=3000
  export VD_TEST_SERVICES=1
}

stop_test_services() {
  [ -n "${VD_XVFB_PID:-}" ] && kill "$VD_XVFB_PID" 2>/dev/null && wait "$VD_XVFB_PID" 2>/dev/null
  [ -n "${VD_PA_PID:-}" ] && kill -TERM "$VD_PA_PID" 2>/dev/null && wait "$VD_PA_PID" 2>/dev/null
  [ -n "${VD_SERVICES_DIR:-}" ] && rm -rf "$VD_SERVICES_DIR"
  return 0
}
