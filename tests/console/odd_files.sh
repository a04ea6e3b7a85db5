#!/usr/bin/env bash
# The console as a user runs it, on files of the program folder that are not what they seem: a
# FIFO as Volmira.ini or as a plan (an ordinary open waits on it for ever), a Volmira.ini this
# user may write but not read, and files whose mode a save must keep. Every run has a time
# limit, so that a wait ends as a failure.
#
#   bash tests/console/odd_files.sh VOLMIRA-CONSOLE WORKDIR
set -euo pipefail
console=$1
work=$2
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "odd_files: $*" >&2
  exit 1
}
# A copy of the sample program folder.
fresh() {
  mkdir -p "$work/$1"
  cp -r "$src/sample/." "$work/$1/"
  echo "$work/$1"
}
# Runs the console on the folder with the commands, one a line; prints what it printed.
run() {
  local dir=$1
  shift
  printf '%s\n' "$@" | timeout 30 "$console" --dir "$dir" ||
    fail "the console in $dir ended with status $? (124: it waited and was stopped)"
}

# A FIFO as Volmira.ini: the start does not wait, says it cannot read the file, and goes on
# with the defaults; the FIFO stays.
d=$(fresh fifo-ini)
rm "$d/Volmira.ini"
mkfifo "$d/Volmira.ini"
out=$(run "$d" screen quit)
grep -qF "message: Volmira: $d/Volmira.ini cannot be read: Volmira goes on with its default settings" <<<"$out" ||
  fail "no warning for a FIFO as Volmira.ini: $out"
grep -qF "00|        VOLMIRA-FMS MENU|" <<<"$out" || fail "no MENU page after the start: $out"
[ -p "$d/Volmira.ini" ] || fail "the FIFO Volmira.ini was replaced"

# A FIFO in FLPN: left out of the LOAD list; its name typed and accepted is a file that cannot
# be opened, at once.
d=$(fresh fifo-plan)
mkfifo "$d/FLPN/PIPE.VRT"
out=$(run "$d" "key MENU" "key L2" "key L1" screen "type PIPE.VRT" "key L6" screen quit)
grep -qF "02|KSEAKPDX.VRT|" <<<"$out" || fail "the plan is not listed: $out"
if grep -qF "|PIPE.VRT|" <<<"$out"; then fail "the FIFO is listed: $out"; fi
grep -qF "13|FILE OPEN ERROR|" <<<"$out" || fail "no FILE OPEN ERROR for the FIFO: $out"

# A save keeps the mode of the plan it replaces and of Volmira.ini (written at the start).
d=$(fresh modes)
chmod 0600 "$d/Volmira.ini" "$d/FLPN/KSEAKPDX.VRT"
run "$d" "key MENU" "key L2" "key L1" "key L1" "key L6" "key L3" "key L6" screen quit >"$work/modes.out"
grep -qF "13|SAVED|" "$work/modes.out" || fail "the plan was not saved: $(cat "$work/modes.out")"
for f in Volmira.ini FLPN/KSEAKPDX.VRT; do
  [ "$(stat -c %a "$d/$f")" = 600 ] || fail "$f is $(stat -c %a "$d/$f") after the save, not 600"
done
grep -q '^FS98DIR=' "$d/Volmira.ini" || fail "Volmira.ini was not written at the start"

# A Volmira.ini this user may write but not read: left as it is, byte for byte and in its mode.
# Root reads any file, so as root the console runs as nobody (when setpriv is there).
as_user=()
if [ "$(id -u)" = 0 ]; then
  if ! command -v setpriv >/dev/null; then
    echo "odd_files: the unreadable Volmira.ini is not tried: root without setpriv"
    echo "odd_files: passed"
    exit 0
  fi
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
cp -r "$src/sample/." "$d/"
chmod -R a+rwX "$d"
chmod 0200 "$d/Volmira.ini"
[ "$(id -u)" = 0 ] && chown -R nobody "$d"
out=$(printf 'screen\nquit\n' | timeout 30 "${as_user[@]}" "$console" --dir "$d") ||
  fail "the console ended with status $? on an unreadable Volmira.ini"
grep -qF "message: Volmira: $d/Volmira.ini cannot be read" <<<"$out" ||
  fail "no warning for an unreadable Volmira.ini: $out"
[ "$(stat -c %a "$d/Volmira.ini")" = 200 ] || fail "Volmira.ini is now $(stat -c %a "$d/Volmira.ini")"
cmp -s "$src/sample/Volmira.ini" "$d/Volmira.ini" || fail "the unreadable Volmira.ini was changed"
echo "odd_files: passed"
