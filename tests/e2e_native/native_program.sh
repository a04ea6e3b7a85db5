# shellcheck shell=bash
# Sourced by the tests of the native program on an X server of their own: its windows by their
# titles, and the program run from a program folder of the test's, its standard input a pipe.
#
# Set before use: VOLMIRA (the program), SAMPLE (the sample folder), OUT (the test's folder);
# wait_process (tests/e2e/checks.sh).

# The window of that title ("Volmira ND", "Volmira FMS", "Volmira PROG", "Volmira menu", a
# message box's caption), the one on the screen when there are several; empty when there is
# none. (xdotool's search does not see the names of every window.)
window() {
  local ids id first=''
  ids=$(xwininfo -root -tree | awk -v n=" \"$1\": " 'index($0, n) { print $1 }')
  for id in $ids; do
    [ -n "$first" ] || first=$id
    if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then echo "$id"; return; fi
  done
  echo "$first"
}
# "X Y W H" of the window.
geometry() {
  local w
  w=$(window "$1")
  [ -n "$w" ] || return 1
  xwininfo -id "$w" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}
place() { geometry "$1" | awk '{ print $1, $2 }'; }
size() { geometry "$1" | awk '{ print $3 "x" $4 }'; }
# 1 while the window is on the screen, 0 otherwise.
shown() {
  local w
  w=$(window "$1")
  if [ -n "$w" ] && xwininfo -id "$w" | grep -q 'Map State: IsViewable'; then echo 1; else echo 0; fi
}
is_shown() { [ "$(shown "$1")" = 1 ]; }
not_shown() { [ "$(shown "$1")" = 0 ]; }
# The program folder: volmira beside the sample data and a settings file of the test.
make_program_dir() {
  PROG=$OUT/$1
  rm -rf "$PROG"
  mkdir -p "$PROG"
  cp -r "$SAMPLE/DATA" "$SAMPLE/FLPN" "$PROG/"
  cp "$VOLMIRA" "$PROG/volmira"
  cp "$SAMPLE/Volmira.ini" "$PROG/Volmira.ini"
}
# start_volmira ARGS...: its standard input is the pipe of fd 7 (the commands of `say`).
start_volmira() {
  rm -f "$OUT/in.fifo"
  mkfifo "$OUT/in.fifo"
  "$PROG/volmira" "$@" <"$OUT/in.fifo" >"$PROG/out.log" 2>"$PROG/err.log" &
  VOL_PID=$!
  exec 7>"$OUT/in.fifo"
}
# Waits for volmira to end: STATUS is its exit status (or "timeout").
volmira_wait() {
  wait_process "$VOL_PID" 10
  VOL_PID=''
  exec 7>&-
}
