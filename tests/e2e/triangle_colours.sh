# Sourced by the end-to-end scripts of the OpenGL example (which define fail).
# check_colours <shot>: the triangle's three corners, each in its pure colour, on black.
check_colours() {
  for corner in 'red:r>0.8&&g<0.25&&b<0.25' 'green:g>0.8&&r<0.25&&b<0.25' 'blue:b>0.8&&r<0.25&&g<0.25'; do
    count=$(convert "$1" -sample 50% -fx "${corner#*:}" -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
    if [ "${count:-0}" -ge 20 ] 2>/dev/null; then
      echo "ok: $(basename "$1") has the ${corner%%:*} corner ($count pixels at half size)"
    else
      fail "no ${corner%%:*} corner in $1 (${count:-none} pixels)"
    fi
  done
}
