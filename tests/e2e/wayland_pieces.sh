#!/bin/sh
# wayland_pieces.sh <window_probe> <wayland-inject> <work dir>
# The Wayland back-end's pieces on a headless sway with two outputs (1024x768 and
# 800x600): the picture full screen on one output, scaled by a whole factor and centred
# on black, with no trace of the square that moved across it (the two buffers in turn
# miss nothing); the other output black; a key and a pointer motion each reach the
# window (the key with the virtual key, scan code and character it has on Windows); a
# compositor that goes ends the program with 0 within 2 s; a window shows its title; the
# message box answers a key.
probe=$1
inject=$2
work=$3
mkdir -p "$work"
rm -f "$work"/*.png "$work"/*.out
. "$(dirname "$0")/../../tools/private-sway.sh"
probe_pid=
inject_pid=
trap 'kill $probe_pid $inject_pid 2>/dev/null; stop_private_sway' EXIT
trap 'exit 1' INT TERM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start_private_sway || exit 1

# start_probe <name> [window]: runs the probe and waits (10 s at most) for its "ready".
start_probe() {
  out=$work/$1.out
  "$probe" $2 >"$out" 2>&1 &
  probe_pid=$!
  for _ in $(seq 1 100); do
    grep -q '^ready' "$out" && return 0
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "$1: no ready"; cat "$out"; return 1
}

# wait_end <name> <seconds>: waits for the probe to end, killing it after that long; sets
# result to its status and last line.
wait_end() {
  ( sleep "$2"; kill "$probe_pid" 2>/dev/null ) >/dev/null 2>&1 &
  _watchdog=$!
  wait "$probe_pid"
  _status=$?
  kill "$_watchdog" 2>/dev/null
  result="$_status $(tail -n 1 "$work/$1.out")"
}

# start_inject / stop_inject: an injector whose devices live across the commands written
# to descriptor 3.
start_inject() {
  rm -f "$work/inject"
  mkfifo "$work/inject"
  "$inject" 1824x768 <"$work/inject" >/dev/null &
  inject_pid=$!
  exec 3>"$work/inject"
}
stop_inject() {
  exec 3>&-
  wait "$inject_pid"
}

# wait_line <name> <pattern>: waits (5 s at most) for a line of the probe.
wait_line() {
  for _ in $(seq 1 50); do
    grep -q "$2" "$work/$1.out" && return 0
    sleep 0.1
  done
  fail "$1: no line $2"
}

pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# 1. Full screen with covers, then a key.
if start_probe key; then
  set -- $(grep '^ready' "$work/key.out")
  shown=$2
  other=HEADLESS-2
  [ "$shown" = HEADLESS-2 ] && other=HEADLESS-1
  [ "$3x$4" = 1024x768 ] || fail "full screen size $3x$4, expected 1024x768"
  grim -o "$shown" "$work/shown.png" && grim -o "$other" "$work/other.png" || fail "grim"
  # 640x400 fits once into 1024x768: centred at 192,184.
  [ "$(pixel "$work/shown.png" 0 0)" = "srgb(0,0,0)" ] || fail "no black beside the picture"
  [ "$(pixel "$work/shown.png" 193 185)" = "srgb(255,255,255)" ] || fail "frame not at 192,184"
  [ "$(pixel "$work/shown.png" 511 383)" = "srgb(32,64,160)" ] || fail "picture not in the middle"
  red=$(convert "$work/shown.png" -fill black +opaque "srgb(224,32,32)" -fill white -opaque "srgb(224,32,32)" \
        -format '%[fx:mean*w*h]' info:)
  [ "$red" = 400 ] || fail "the moving square left $red red pixels, expected 400"
  [ "$(convert "$work/other.png" -format '%[fx:maxima]' info:)" = 0 ] || fail "$other not black"
  # The key goes once the probe has the virtual keyboard.
  start_inject
  wait_line key '^focus 1'
  echo 'tap 30' >&3
  wait_end key 2
  stop_inject
  [ "$result" = "0 end key" ] || fail "key: $result"
  grep -q '^key 0x41 30 97$' "$work/key.out" || fail "key a: $(grep '^key' "$work/key.out")"
fi

# 2. A pointer motion.
if start_probe motion; then
  # Motions reach the probe once it has bound the new pointer: move until one does.
  start_inject
  for _ in $(seq 1 20); do
    echo 'rel 5 0' >&3
    grep -q '^motion' "$work/motion.out" && break
    sleep 0.1
  done
  wait_end motion 2
  stop_inject
  [ "$result" = "0 end motion" ] || fail "motion: $result"
fi

# 3. A window with its title.
if start_probe window window; then
  swaymsg -t get_tree | grep -q '"name": "window probe"' || fail "no window titled 'window probe'"
  kill "$probe_pid"; wait "$probe_pid"
fi

# 4. The test prompt as a Wayland window, answered No by its key.
"$probe" box >"$work/box.out" 2>&1 &
probe_pid=$!
for _ in $(seq 1 50); do
  swaymsg -t get_tree | grep -q '"app_id": "zvgfx"' && break
  sleep 0.1
done
start_inject
for _ in $(seq 1 20); do
  grep -q '^answer' "$work/box.out" && break
  echo 'tap 49' >&3  # N, again until the box has the keyboard
  sleep 0.1
done
wait_end box 2
stop_inject
[ "$result" = "0 answer 7" ] || fail "message box: $result"

# 5. The compositor goes.
if start_probe lost; then
  kill -9 "$sway_pid"
  wait_end lost 2
  [ "$result" = "0 end lost" ] || fail "compositor gone: $result"
fi

[ $failures -eq 0 ] && echo "wayland pieces: all good"
exit $((failures > 0))
