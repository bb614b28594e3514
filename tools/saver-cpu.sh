#!/bin/bash
# saver-cpu.sh [<label>=]<program> [...]
# How much processor time a saver program and the X server take while it runs on a
# private Xvfb of each size: the task-clock of both processes (perf stat when it can
# count here, else user + system time from /proc/<pid>/stat) over ZV_CPU_SECONDS (20) of
# wall time, as a share of one core. A program is started as "<program> /s"; it may carry
# words of its own ("sdl-surface=build/bench/bench/sdl_saver surface"); its label is the
# part before "=", or the program itself. Several programs (say a build before and after
# a change, a peer and a floor) are measured in turns, size by size, ZV_CPU_REPEATS (1)
# times, so they see the same machine. Sizes: ZV_CPU_SIZES ("1024x768 1920x1080 3840x2160").
# Prints one line per run and a summary of medians. When the labels include "floor" and
# at least one beginning with "sdl", each other program is held against them:
#   the program alone at most 2x the floor at 1024x768 and at most 3x at 3840x2160;
#   program plus X server at most 0.5x the best SDL2 program plus X server at every size.
set -u
[ $# -ge 1 ] || { echo "usage: $0 [<label>=]<program> [...]" >&2; exit 2; }
labels=()
commands=()
for arg in "$@"; do
  if [[ $arg == *=* && ${arg%%=*} != */* ]]; then
    labels+=("${arg%%=*}")
    commands+=("${arg#*=}")
  else
    labels+=("$arg")
    commands+=("$arg")
  fi
done
for command in "${commands[@]}"; do
  read -r program _ <<<"$command"
  [ -x "$program" ] || { echo "saver-cpu.sh: $program is not built" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "missing $tool (make deps installs it)"; exit 1; }
done
seconds=${ZV_CPU_SECONDS:-20}
sizes=${ZV_CPU_SIZES:-"1024x768 1920x1080 3840x2160"}
repeats=${ZV_CPU_REPEATS:-1}
settle=3
ticks=$(getconf CLK_TCK)

work=$(mktemp -d "${TMPDIR:-/tmp}/zv-cpu.XXXXXX") || exit 1
. "$(dirname "$0")/private-xvfb.sh"
xvfb_pid=
saver_pid=
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# perf counts a process's task-clock exactly; /proc's ticks are 10 ms coarse.
use_perf=0
if command -v perf >/dev/null && perf stat -x, -e task-clock -o "$work/probe" -- true 2>/dev/null &&
  grep -q task-clock "$work/probe"; then
  use_perf=1
fi
method=$([ $use_perf = 1 ] && echo "perf stat task-clock" || echo "/proc utime + stime")

# CPU ticks (user + system) a process has used so far, all its threads included.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
now() { date +%s.%N; }
# Milliseconds of task-clock in a perf stat -x, output file (0 when nothing ran).
perf_ms() { awk -F, '$3 == "task-clock" { v = $1 + 0 } END { printf "%.3f\n", v + 0 }' "$1" 2>/dev/null || echo 0; }

# measure <command> <size>: prints "<program %> <server %>", or "- -" when the run failed.
measure() {
  ZV_XVFB_SIZE=$2 start_private_xvfb "$work" >/dev/null || { echo "- -"; return; }
  # shellcheck disable=SC2086 # the command's own words
  $1 /s </dev/null >/dev/null 2>&1 &
  saver_pid=$!
  sleep "$settle"
  if ! kill -0 "$saver_pid" 2>/dev/null; then
    saver_pid=
    kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=
    echo "- -"
    return
  fi
  local s x t0 t1
  if [ $use_perf = 1 ]; then
    t0=$(now)
    perf stat -x, -e task-clock -p "$saver_pid" -o "$work/saver.perf" -- sleep "$seconds" 2>/dev/null &
    local perf_saver=$!
    perf stat -x, -e task-clock -p "$xvfb_pid" -o "$work/server.perf" -- sleep "$seconds" 2>/dev/null
    wait "$perf_saver"
    t1=$(now)
    s=$(perf_ms "$work/saver.perf"); x=$(perf_ms "$work/server.perf")
  else
    local s0 x0
    s0=$(cpu_ticks "$saver_pid"); x0=$(cpu_ticks "$xvfb_pid"); t0=$(now)
    sleep "$seconds"
    s=$(( ($(cpu_ticks "$saver_pid") - s0) * 1000 / ticks )); x=$(( ($(cpu_ticks "$xvfb_pid") - x0) * 1000 / ticks ))
    t1=$(now)
  fi
  xdotool key space 2>/dev/null
  for _ in $(seq 1 30); do kill -0 "$saver_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$saver_pid" 2>/dev/null; wait "$saver_pid" 2>/dev/null; saver_pid=
  kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=
  awk -v s="$s" -v x="$x" -v t0="$t0" -v t1="$t1" 'BEGIN { w = (t1 - t0) * 1000; printf "%.3f %.3f\n", 100 * s / w, 100 * x / w }'
}

echo "CPU share of one core over ${seconds} s, by $method (load at start: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-10s %-16s %8s %9s\n' size program program "X server"
results="$work/results"
: >"$results"
for size in $sizes; do
  for round in $(seq 1 "$repeats"); do
    for i in "${!labels[@]}"; do
      read -r saver server < <(measure "${commands[$i]}" "$size")
      printf '%-10s %-16s %7s%% %8s%%\n' "$size" "${labels[$i]}" "$saver" "$server"
      echo "$size ${labels[$i]} $saver $server" >>"$results"
    done
  done
done

# Medians (and ranges) of the rounds, one line per size and program.
medians="$work/medians"
for size in $sizes; do
  for label in "${labels[@]}"; do
    awk -v size="$size" -v program="$label" '
      BEGIN { n = 0 }
      $1 == size && $2 == program && $3 != "-" { s[n] = $3; x[n] = $4; b[n] = $3 + $4; n++ }
      function sort(a, n,   i, j, t) {
        for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      }
      function median(a, n) { sort(a, n); return n % 2 ? a[int(n / 2)] : (a[n / 2 - 1] + a[n / 2]) / 2 }
      END {
        if (!n) exit
        ms = median(s, n); lo_s = s[0]; hi_s = s[n - 1]
        mx = median(x, n); lo_x = x[0]; hi_x = x[n - 1]
        printf "%s %s %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", size, program, ms, lo_s, hi_s, mx, lo_x, hi_x, median(b, n)
      }' "$results"
  done
done >"$medians"
if [ "$repeats" -gt 1 ]; then
  echo
  echo "Medians (and ranges) of $repeats rounds; \"both\" is the median of program + X server:"
  printf '%-10s %-16s %-22s %-22s %7s\n' size program program "X server" both
  awk '{ printf "%-10s %-16s %6.2f%% (%.2f-%.2f)    %6.2f%% (%.2f-%.2f)    %6.2f%%\n", $1, $2, $3, $4, $5, $6, $7, $8, $9 }' "$medians"
fi

# Ratios against the floor and the best SDL2 program, with the goals.
if grep -q '^[^ ]* floor ' "$medians" && grep -q '^[^ ]* sdl' "$medians"; then
  echo
  echo "Ratios of the medians: alone / floor (goal at most 2 at 1024x768, 3 at 3840x2160);"
  echo "with X server / best SDL2 with X server (goal at most 0.5 at every size):"
  printf '%-10s %-16s %8s %8s %8s  %-16s %8s %8s %8s\n' size program alone both floor "best SDL2" "its both" "/floor" "/SDL2"
  awk '
    { s[$1, $2] = $3; b[$1, $2] = $9; if (!($1 in seen)) { seen[$1] = 1; order[n++] = $1 } }
    $2 == "floor" { floor[$1] = $3 }
    $2 ~ /^sdl/ { if (!($1 in best) || $9 < best[$1]) { best[$1] = $9; best_name[$1] = $2 } }
    $2 != "floor" && $2 !~ /^sdl/ { if (!($2 in is_saver)) { is_saver[$2] = 1; savers[m++] = $2 } }
    function verdict(v, limit) { return v <= limit ? "PASS" : "MISS" }
    END {
      for (i = 0; i < n; i++) {
        size = order[i]
        for (j = 0; j < m; j++) {
          p = savers[j]
          if (!((size, p) in s) || !(size in floor) || !(size in best)) continue
          to_floor = floor[size] > 0 ? s[size, p] / floor[size] : 0
          to_sdl = best[size] > 0 ? b[size, p] / best[size] : 0
          goal = size == "1024x768" ? 2 : size == "3840x2160" ? 3 : 0
          printf "%-10s %-16s %7.2f%% %7.2f%% %7.2f%%  %-16s %7.2f%% %7.2fx %7.2fx  %s%s\n", size, p, s[size, p],
                 b[size, p], floor[size], best_name[size], best[size], to_floor, to_sdl,
                 goal ? "floor " verdict(to_floor, goal) ", " : "", "SDL2 " verdict(to_sdl, 0.5)
        }
      }
    }' "$medians"
fi
