#!/bin/bash
# wayland-cpu.sh <morv>
# Processor share of the saver and of its display server, the Wayland driver on a
# headless sway against the X11 driver on Xvfb, in turns in the same run, at each size
# of ZV_CPU_SIZES ("1024x768 3840x2160"): user + system time from /proc/<pid>/stat over
# ZV_CPU_SECONDS (10) of wall time after 2 s to settle, as a share of one core. Prints
# one line per run and the ratio of Wayland to X11 (saver + server) per size; the goal is
# at most 1.5 (sway's software compositing of the damaged area against Xvfb's copy).
set -u
program=${1:?usage: wayland-cpu.sh <morv>}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/private-xvfb.sh"
. "$here/private-sway.sh"
seconds=${ZV_CPU_SECONDS:-10}
sizes=${ZV_CPU_SIZES:-"1024x768 3840x2160"}
ticks=$(getconf CLK_TCK)
work=$(mktemp -d "${TMPDIR:-/tmp}/zv-wlcpu.XXXXXX") || exit 1
xvfb_pid=
saver_pid=
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  stop_private_sway
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# measure <label> <server pid>: the shares of the running saver and the server.
measure() {
  sleep 2
  local s0 x0 s1 x1
  s0=$(cpu_ticks "$saver_pid")
  x0=$(cpu_ticks "$2")
  sleep "$seconds"
  s1=$(cpu_ticks "$saver_pid")
  x1=$(cpu_ticks "$2")
  saver_share=$(awk -v a="$s0" -v b="$s1" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.3f", (b - a) / t / s }')
  server_share=$(awk -v a="$x0" -v b="$x1" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.3f", (b - a) / t / s }')
  printf '%-9s %-8s saver %s  server %s  together %s\n' "$size" "$1" "$saver_share" "$server_share" \
    "$(awk -v a="$saver_share" -v b="$server_share" 'BEGIN { printf "%.3f", a + b }')"
}

for size in $sizes; do
  # X11 on Xvfb
  ZV_XVFB_SIZE=$size start_private_xvfb "$work" || exit 1
  env -u WAYLAND_DISPLAY "$program" /s >/dev/null 2>&1 &
  saver_pid=$!
  measure x11 "$xvfb_pid"
  x11_total=$(awk -v a="$saver_share" -v b="$server_share" 'BEGIN { print a + b }')
  kill "$saver_pid" "$xvfb_pid"
  wait "$saver_pid" "$xvfb_pid" 2>/dev/null
  saver_pid=
  xvfb_pid=
  unset DISPLAY
  # Wayland on sway
  start_private_sway "$size" 800x600 || exit 1
  ZVGFX=Wayland "$program" /s >/dev/null 2>&1 &
  saver_pid=$!
  measure wayland "$sway_pid"
  wayland_total=$(awk -v a="$saver_share" -v b="$server_share" 'BEGIN { print a + b }')
  kill "$saver_pid"
  wait "$saver_pid" 2>/dev/null
  saver_pid=
  stop_private_sway
  awk -v w="$wayland_total" -v x="$x11_total" -v s="$size" \
    'BEGIN { r = x > 0 ? w / x : 0; printf "%-9s wayland/x11 (saver + server) %.2f, goal at most 1.5: %s\n", s, r, r <= 1.5 ? "met" : "missed" }'
done
