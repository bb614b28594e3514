#!/bin/sh
# saver_wayland.sh <morv> <wayland-inject> <example_key_mouse_echo> <work dir>
# The program on a headless sway with two outputs (1024x768 and 800x600), run as an
# ordinary user, with WAYLAND_DISPLAY and no DISPLAY: "morv /s" takes the Wayland driver,
# shows the tower and the credit line on one output and black on the other (and on an
# output plugged in meanwhile), keeps the compositor from idling, and ends with exit code 0 on a key, on a pointer motion, on
# the compositor's close request, and within 2 s when the compositor is killed under it;
# swayidle starts it after idle time and a key ends it; the test prompt is a Wayland
# window answered by a key; a program's window shows its title and Alt+Enter switches it
# to full screen; the examples that end on a key draw and end, the OpenGL one through EGL. Screenshots are left in
# the work dir.
set -u
program=$1
inject=$2
echo_example=$3
work=$4
mkdir -p "$work"
work=$(cd "$work" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/private-sway.sh"
. "$here/../../tools/e2e-runs.sh"
. "$here/../../tools/exit-time.sh"
. "$here/triangle_colours.sh"
failures=0
runner=
inject_pid=
idle_pid=

cleanup() {
  [ -n "$runner" ] && kill "$runner" 2>/dev/null
  [ -n "$idle_pid" ] && kill "$idle_pid" 2>/dev/null
  stop_inject
  stop_private_sway
}
trap cleanup EXIT
trap 'exit 1' INT TERM
rm -f "$work"/*.png "$work"/*.log "$work"/*.rc

for tool in sway swaymsg grim swayidle convert; do
  command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }
done
start_private_sway || exit 1

# start_inject / stop_inject: an injector whose pointer and keyboard live across the
# commands written to descriptor 3 (a device that comes and goes per command loses input).
start_inject() {
  rm -f "$work/inject"
  mkfifo "$work/inject"
  "$inject" 1824x768 <"$work/inject" >/dev/null 2>&1 &
  inject_pid=$!
  exec 3>"$work/inject"
}
stop_inject() {
  if [ -n "$inject_pid" ]; then
    exec 3>&-
    wait "$inject_pid"
    inject_pid=
  fi
}

# until_ended <command>: sends the injector command every 0.1 s until the run ends (the
# first ones may come before the program has the new device), 3 s at most.
until_ended() {
  start_inject
  for _ in $(seq 1 30); do
    [ -e "$work/$name.rc" ] && break
    echo "$1" >&3
    sleep 0.1
  done
  stop_inject
}

tree() { swaymsg -t get_tree 2>/dev/null; }
# The library's window full screen: its "fullscreen_mode" comes a few keys before its "app_id".
view_fullscreen() {
  tree | awk '/"fullscreen_mode":/ { mode = $2 } /"app_id": "zvgfx"/ { print (mode + 0); exit }' | grep -q '^1$'
}
# wait_view: waits (at most 10 s, while the run lasts) for a window of the library.
wait_view() {
  for _ in $(seq 1 100); do
    tree | grep -q '"app_id": "zvgfx"' && return 0
    [ -e "$work/$name.rc" ] && return 1
    sleep 0.1
  done
  return 1
}

# The 640 x 400 picture centred on the 1024 x 768 output: lit, with text at column 8.
check_picture() {
  lit=$(convert "$1" -crop 640x400+192+184 +repage -format '%[fx:maxima>0]' info:)
  [ "$lit" = 1 ] || { fail "the saver's picture is black ($1)"; return; }
  rows=$(convert "$1" -crop 8x400+248+184 +repage -colorspace gray -scale '1x25!' -depth 8 txt:- |
    awk 'NR > 1 && $NF != "gray(0)" { n++ } END { print n + 0 }')
  [ "$rows" -ge 1 ] || fail "no text at column 8 in $1"
}

view_gone() { ! tree | grep -q '"app_id": "zvgfx"'; }
send() { echo "$*" >&3; }

# The saver's ways out are timed: the pointer and keyboard are there before it starts,
# so that its first input is not lost while it binds a new device.
start_inject
send move 500 400
send sync

# 1. The picture on one output, black on the other, the idle inhibitor; a key ends it.
start_run saver-key 30 env ZVGFX_VERBOSE=1 "$program" /s
if wait_view; then
  sleep 0.5
  grim -o HEADLESS-1 "$work/saver-HEADLESS-1.png"
  grim -o HEADLESS-2 "$work/saver-HEADLESS-2.png"
  check_picture "$work/saver-HEADLESS-1.png"
  [ "$(convert "$work/saver-HEADLESS-2.png" -format '%[fx:maxima]' info:)" = 0 ] || fail "HEADLESS-2 not black"
  tree | grep -q '"inhibit_idle": true' || fail "the saver does not keep the compositor from idling"
  # An output plugged in while the saver runs is covered too; one unplugged changes nothing.
  swaymsg create_output >/dev/null
  for _ in $(seq 1 20); do
    grim -o HEADLESS-3 "$work/saver-HEADLESS-3.png" 2>/dev/null &&
      [ "$(convert "$work/saver-HEADLESS-3.png" -format '%[fx:maxima]' info:)" = 0 ] && break
    sleep 0.1
  done
  [ "$(convert "$work/saver-HEADLESS-3.png" -format '%[fx:maxima]' info: 2>/dev/null)" = 0 ] ||
    fail "an output plugged in is not black"
  swaymsg output HEADLESS-3 disable >/dev/null
  sleep 0.2
  still_running
  exit_time wayland-key view_gone "[ -e '$work/$name.rc' ]" send tap 57
else
  fail "saver-key: no window"
fi
finish
grep -q 'display driver Wayland, 640x400x32, full screen' "$work/saver-key.log" || fail "not the Wayland driver: $(head -n 1 "$work/saver-key.log")"

# 2. A pointer motion ends it.
start_run saver-motion 30 "$program" /s
if wait_view; then
  sleep 0.3
  still_running
  exit_time wayland-motion view_gone "[ -e '$work/$name.rc' ]" send rel 7 5
else
  fail "saver-motion: no window"
fi
finish

# 3. The compositor's close request ends it as the close button does.
start_run saver-close 30 "$program" /s
if wait_view; then
  sleep 0.3
  still_running
  exit_time wayland-close view_gone "[ -e '$work/$name.rc' ]" swaymsg -q '[app_id="zvgfx"] kill'
else
  fail "saver-close: no window"
fi
finish
stop_inject

# 4. The test prompt as a Wayland window: answered No by its key, no saver follows.
start_run prompt 30 "$program"
if wait_view; then
  until_ended 'tap 49'
else
  fail "prompt: no window"
fi
finish

# 5. A program's window: its title, and Alt+Enter to full screen; Esc ends it.
start_run window 30 "$echo_example"
if wait_view; then
  tree | grep -q '"name": "example_key_mouse_echo"' || fail "window: no view titled example_key_mouse_echo"
  view_fullscreen && fail "window: full screen before Alt+Enter"
  start_inject
  for _ in $(seq 1 30); do
    printf 'key 56 1\ntap 28\nkey 56 0\n' >&3
    sleep 0.2
    view_fullscreen && break
  done
  view_fullscreen || fail "window: Alt+Enter did not switch to full screen"
  grim -o HEADLESS-1 "$work/window-fullscreen.png"
  for _ in $(seq 1 30); do
    [ -e "$work/$name.rc" ] && break
    echo 'tap 1' >&3
    sleep 0.1
  done
  stop_inject
else
  fail "window: no window"
fi
finish

# 6. swayidle starts the saver after a second without input; a key ends it.
name=idle
rm -f "$work/idle.rc"
swayidle -w timeout 1 "ZVGFX_VERBOSE=1 '$program' /s >'$work/idle.log' 2>&1; echo \$? >'$work/idle.rc'" \
  >"$work/swayidle.log" 2>&1 &
idle_pid=$!
if wait_view; then
  until_ended 'tap 57'
else
  fail "swayidle: the saver did not start"
fi
kill "$idle_pid" 2>/dev/null
wait "$idle_pid" 2>/dev/null
idle_pid=
if [ "$(cat "$work/idle.rc" 2>/dev/null)" = 0 ]; then
  echo "ok: swayidle"
else
  fail "swayidle: the saver ended with '$(cat "$work/idle.rc" 2>/dev/null)'"
fi

# 7. The examples that end on a key, each in its window: a picture, and the key ends it.
examples=$(dirname "$echo_example")
for example in lines_and_boxes paint_tiles palette_cycle turtle; do
  start_run "example-$example" 30 "$examples/example_$example"
  if wait_view; then
    sleep 0.5
    grim -o HEADLESS-1 "$work/example-$example.png"
    [ "$(convert "$work/example-$example.png" -format '%[fx:maxima>0]' info:)" = 1 ] ||
      fail "example $example: black"
    until_ended 'tap 57'
  else
    fail "example $example: no window"
  fi
  finish
done

# 7b. The OpenGL example through EGL (there is no X server here): the triangle's three
# corners on its first lit frame, and a key ends it. Mesa's leaks and threads are left
# out of the sanitizers' checks, as in the example's X11 test.
if [ -x "$examples/example_opengl_triangle" ]; then
  start_run example-opengl 60 env ZVGFX_VERBOSE=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=$here/mesa-tsan.supp" \
    "$examples/example_opengl_triangle"
  if wait_view; then
    for _ in $(seq 1 30); do
      grim -o HEADLESS-1 "$work/example-opengl.png"
      [ "$(convert "$work/example-opengl.png" -format '%[fx:maxima>0.5]' info:)" = 1 ] && break
      sleep 0.5
    done
    check_colours "$work/example-opengl.png"
    until_ended 'tap 57'
  else
    fail "example opengl: no window"
  fi
  finish
  grep -q 'display driver OpenGL' "$work/example-opengl.log" || fail "example opengl: not the OpenGL driver"
  grep -E 'OpenGL:|frames per second' "$work/example-opengl.log" | sed 's/^/info: /'
  # Mesa offers multisampled configurations here: the example's request must reach them.
  grep -q ', [1-9][0-9]* samples' "$work/example-opengl.log" || fail "example opengl: no samples"
else
  echo "SKIP: example opengl: not built"
fi

# 8. The compositor killed under the saver: exit code 0 within 2 s.
start_run saver-lost 30 "$program" /s
if wait_view; then
  sleep 0.3
  kill -9 "$sway_pid"
  ended=no
  for _ in $(seq 1 20); do
    [ -e "$work/$name.rc" ] && { ended=yes; break; }
    sleep 0.1
  done
  [ $ended = yes ] || fail "saver-lost: still running 2 s after the compositor went"
else
  fail "saver-lost: no window"
fi
finish

exit_time_summary
[ $failures -eq 0 ] && echo "saver on Wayland: all good"
exit $((failures > 0))
