# Sourced by the end-to-end scripts that end a program by input: how long the way out
# takes, from the input to the program's window going away and to the process's end.
# The caller sets work (its work dir) and failures, and has a `fail` function.
#
# exit_time <label> <window gone> <process ended> <input command...>
#   Runs the input command, then checks the two conditions (shell text, evaluated; true
#   once the window is gone, once the process has ended) every 10 ms, counting from the
#   moment the input command returned (the input has been sent by then; the command's
#   own time is printed too). Prints one line with both times, appends
#   "<label> <window ms> <process ms>" to $exit_times, and fails above
#   ZV_EXIT_WINDOW_LIMIT_MS (500) or ZV_EXIT_PROCESS_LIMIT_MS (2000). Gives up after
#   ZV_EXIT_GIVE_UP_MS (10000); a time not reached by then is "over". Sets
#   exit_window_ms and exit_process_ms.
# The times of a run go to $exit_times ($work/exit-times.txt unless set), emptied when
# this file is sourced.
# exit_time_summary: median and worst per label, the label's text before a "#" (so
#   "wine-key#3" counts with the other "wine-key" runs).
# x11_window_gone <window id>: true once the window is unmapped or destroyed.
# pid_ended <pid>: true once the process is gone or has ended and waits to be reaped.

exit_times=${exit_times:-$work/exit-times.txt}
: >"$exit_times"

now_ms() { date +%s%3N; }

x11_window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

pid_ended() {
  [ -e "/proc/$1" ] || return 0
  [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]
}

exit_time() {
  _et_label=$1
  _et_window=$2
  _et_process=$3
  shift 3
  _et_before=$(now_ms)
  "$@"
  _et_start=$(now_ms)
  _et_input=$((_et_start - _et_before))
  exit_window_ms=
  exit_process_ms=
  while :; do
    if [ -z "$exit_window_ms" ] && eval "$_et_window"; then exit_window_ms=$(($(now_ms) - _et_start)); fi
    if [ -z "$exit_process_ms" ] && eval "$_et_process"; then exit_process_ms=$(($(now_ms) - _et_start)); fi
    [ -n "$exit_window_ms" ] && [ -n "$exit_process_ms" ] && break
    [ $(($(now_ms) - _et_start)) -ge "${ZV_EXIT_GIVE_UP_MS:-10000}" ] && break
    sleep 0.01
  done
  exit_window_ms=${exit_window_ms:-over}
  exit_process_ms=${exit_process_ms:-over}
  echo "exit time: $_et_label: window gone after $exit_window_ms ms, process ended after $exit_process_ms ms" \
    "(the input took $_et_input ms)"
  echo "$_et_label $exit_window_ms $exit_process_ms" >>"$exit_times"
  _et_check "the window went away" "$exit_window_ms" "${ZV_EXIT_WINDOW_LIMIT_MS:-500}"
  _et_check "the process ended" "$exit_process_ms" "${ZV_EXIT_PROCESS_LIMIT_MS:-2000}"
  return 0
}

# _et_check <what> <ms or over> <limit>
_et_check() {
  if [ "$2" = over ]; then
    fail "$_et_label: $1 not within ${ZV_EXIT_GIVE_UP_MS:-10000} ms of the input (limit $3 ms)"
  elif [ "$2" -gt "$3" ]; then
    fail "$_et_label: $1 $2 ms after the input, over the limit of $3 ms"
  fi
}

exit_time_summary() {
  [ -s "$exit_times" ] || return 0
  sed 's/#[^ ]*//' "$exit_times" | awk '
    function median(list, n,   a, i, j, t) {
      split(list, a, " ")
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      t = n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
      return t >= 1e9 ? "over" : t
    }
    function worse(a, b) { return a == "over" || b == "over" ? "over" : (a + 0 > b + 0 ? a : b) }
    {
      if (!($1 in n)) order[++labels] = $1
      n[$1]++; w[$1] = w[$1] " " ($2 == "over" ? 1e9 : $2); p[$1] = p[$1] " " ($3 == "over" ? 1e9 : $3)
      ww[$1] = n[$1] == 1 ? $2 : worse(ww[$1], $2); pw[$1] = n[$1] == 1 ? $3 : worse(pw[$1], $3)
    }
    END {
      for (i = 1; i <= labels; i++) {
        l = order[i]
        printf "exit times: %s: %d run(s); window gone: median %s ms, worst %s ms; process ended: median %s ms, worst %s ms\n",
          l, n[l], median(w[l], n[l]), ww[l], median(p[l], n[l]), pw[l]
      }
    }'
}
