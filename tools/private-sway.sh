# Sourced by scripts that need a Wayland compositor of their own: a headless sway with
# two outputs, software rendering, no Xwayland and no input devices.
#
# start_private_sway [WxH of output 1] [WxH of output 2]
#   Defaults 1024x768 and 800x600; output 2 sits right of output 1. sway refuses to run
#   as root, so it runs as nobody with a runtime folder of its own (mode 0700, owned by
#   nobody); clients, grim and swaymsg may stay root. Sets XDG_RUNTIME_DIR,
#   WAYLAND_DISPLAY, SWAYSOCK, sway_dir and sway_pid; returns 1 when it does not come up
#   in 5 s (its log is printed). The caller ends it with stop_private_sway in its exit
#   trap. Outputs are named HEADLESS-1 and HEADLESS-2 (grim -o NAME takes one's picture).
start_private_sway() {
  sway_dir=$(mktemp -d "${TMPDIR:-/tmp}/zv-sway.XXXXXX") || return 1
  _sway_first=${1:-1024x768}
  cat >"$sway_dir/config" <<EOF
xwayland disable
output HEADLESS-1 mode $_sway_first position 0 0
output HEADLESS-2 mode ${2:-800x600} position ${_sway_first%%x*} 0
EOF
  chown -R 65534:65534 "$sway_dir"
  chmod 700 "$sway_dir"
  # A direct child, so that the caller can wait for it and see it go.
  setpriv --reuid=65534 --regid=65534 --clear-groups --reset-env -- \
    env XDG_RUNTIME_DIR="$sway_dir" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=2 \
    WLR_LIBINPUT_NO_DEVICES=1 sway -c "$sway_dir/config" >"$sway_dir/log" 2>&1 &
  sway_pid=$!
  XDG_RUNTIME_DIR=$sway_dir
  export XDG_RUNTIME_DIR
  unset DISPLAY
  _sway_tries=0
  while [ $_sway_tries -lt 50 ]; do
    SWAYSOCK=$(ls "$sway_dir"/sway-ipc.*.sock 2>/dev/null | head -n 1)
    _sway_socket=$(cd "$sway_dir" && ls wayland-? 2>/dev/null | head -n 1)
    if [ -n "$SWAYSOCK" ] && [ -n "$_sway_socket" ] && swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1; then
      WAYLAND_DISPLAY=$_sway_socket
      export WAYLAND_DISPLAY SWAYSOCK
      return 0
    fi
    kill -0 "$sway_pid" 2>/dev/null || break
    _sway_tries=$((_sway_tries + 1))
    sleep 0.1
  done
  echo "sway did not start"
  cat "$sway_dir/log"
  return 1
}

# stop_private_sway: ends the compositor (at most 2 s, then by force) and removes its folder.
stop_private_sway() {
  if [ -n "$sway_pid" ]; then
    kill "$sway_pid" 2>/dev/null
    _sway_tries=0
    while kill -0 "$sway_pid" 2>/dev/null && [ $_sway_tries -lt 20 ]; do
      sleep 0.1
      _sway_tries=$((_sway_tries + 1))
    done
    kill -9 "$sway_pid" 2>/dev/null
    wait "$sway_pid" 2>/dev/null
    sway_pid=
  fi
  [ -n "$sway_dir" ] && rm -rf "$sway_dir"
  sway_dir=
}
