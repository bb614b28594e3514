#!/bin/sh
# Counts the quoted includes between the library's floors and reports every one that
# runs up a floor. Floors run one way; the order lives only in this table.
#   tools/floor-includes.sh [--check] [SOURCE_DIR]
# Prints "from -> to: count" for each pair of different floors, then each upward include.
# With --check it exits 1 when any include runs up a floor or two floors include each other.
set -eu
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# floor number: folder
FLOORS='0 platform
1 runtime
2 gfx
3 input
4 display
5 app
5 include
6 tools'

find platform runtime gfx input display app include tools \
     -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.inc' \) 2>/dev/null |
while read -r file; do
  dir=$(dirname "$file")
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
  while read -r inc; do
    # A quoted include is found beside the including file first, then from the top.
    if [ -f "$dir/$inc" ]; then target="$dir/$inc"; else target="$inc"; fi
    printf '%s %s\n' "$file" "$target"
  done
done | awk -v check="$check" -v floors="$FLOORS" '
  BEGIN {
    n = split(floors, rows, "\n")
    for (i = 1; i <= n; i++) { split(rows[i], f, " "); level[f[2]] = f[1] }
  }
  function top(path,   p) { sub(/^\.\//, "", path); split(path, p, "/"); return p[1] }
  {
    from = top($1); to = top($2)
    if (!(to in level) || from == to) next
    # A header named from the top (include/zvgfx.h) lives in include/.
    pair[from " -> " to]++
    if (level[to] > level[from]) { up[++ups] = $1 " includes " $2 }
    seen[from, to] = 1
  }
  END {
    for (p in pair) printf "%s: %d\n", p, pair[p] | "sort"
    close("sort")
    bad = 0
    for (i = 1; i <= ups; i++) { print "upward: " up[i]; bad = 1 }
    for (k in seen) {
      split(k, ft, SUBSEP)
      if (ft[1] < ft[2] && ((ft[2], ft[1]) in seen)) { print "both ways: " ft[1] " <-> " ft[2]; bad = 1 }
    }
    if (check && bad) exit 1
  }'
