#!/bin/sh
# The tree's includes run one way; and the check itself still fails on a tree where an
# include runs up a floor or two floors include each other, so it cannot pass by accident.
#   floors_test.sh SOURCE_DIR
set -u
source_dir=$1
check="$source_dir/tools/floor-includes.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

if ! report=$(sh "$check" --check "$source_dir"); then
  echo "$report" | grep -E '^(upward|both ways):'
  echo "FAIL: the tree has includes that run up a floor"
  failed=1
fi

# plant TREE FILE INCLUDE...: FILE in TREE includes each INCLUDE.
plant() {
  tree=$1 file=$2
  shift 2
  mkdir -p "$scratch/$tree/$(dirname "$file")"
  for include in "$@"; do printf '#include "%s"\n' "$include"; done >>"$scratch/$tree/$file"
}
plant clean runtime/strings.cpp platform/platform.h runtime/strings.h
plant clean display/host/host.cpp gfx/core/screen.h input/keys.h runtime/runtime.h
plant up gfx/core/screen.h display/driver.h
plant both runtime/console/print.cpp input/keys.h
plant both input/keys.h runtime/strings.h

expect() {
  want=$1 tree=$2
  sh "$check" --check "$scratch/$tree" >"$scratch/$tree.out" 2>&1
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: the check on a tree with $tree includes exited $got, not $want"
    cat "$scratch/$tree.out"
    failed=1
  fi
}
expect 0 clean
expect 1 up
expect 1 both
grep -q '^both ways: input <-> runtime' "$scratch/both.out" ||
  { echo "FAIL: two floors including each other were not named"; failed=1; }

[ "$failed" -eq 0 ] && echo "floors run one way"
exit "$failed"
