#!/usr/bin/env bash
# Runs every benchmark program and keeps its table under build/bench/<name>.txt; then
# measures the running saver against the same animation on SDL2 and a program that only
# sleeps, on private Xvfb servers, into saver.txt (ZV_CPU_REPEATS rounds, 3 unless set).
set -euo pipefail
dir=${1:?build directory}
shopt -s nullglob
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b"); name=${name#bench_}
  "$b" | tee "$dir/$name.txt"
done
ZV_CPU_REPEATS=${ZV_CPU_REPEATS:-3} ZV_CPU_SECONDS=${ZV_CPU_SECONDS:-10} "$(dirname "$0")/saver-cpu.sh" \
  "morv=$dir/morv" "sdl-texture=$dir/bench/sdl_saver texture" "sdl-surface=$dir/bench/sdl_saver surface" \
  "floor=$dir/bench/sleep_floor" | tee "$dir/saver.txt"
