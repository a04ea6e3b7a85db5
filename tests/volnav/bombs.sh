#!/usr/bin/env bash
# Hostile inputs for volnav build-db, each run under a limit of 1 GiB of address space: every one
# must end with exit status 2 and its message, not with an abort or a file of millions of lines.
#
#   bash tests/volnav/bombs.sh VOLNAV WORKDIR
#
# The gzip files are made of one compressed block of 64 MiB repeated (gzip members join), so
# that they are quick to make and inflate to more than 1 GiB. With /usr/bin/time the peak
# memory of each run is printed as well.
set -euo pipefail
volnav=$1
work=$2
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
rm -rf "$work"
mkdir -p "$work"

python3 - "$work" "$src/data/xplane-pnw" <<'PY'
import gzip, os, shutil, sys
work, pnw = sys.argv[1], sys.argv[2]

def repeated(path, head, line, members=17):
    block = gzip.compress(line * ((64 << 20) // len(line)), 9)
    with open(path, "wb") as f:
        f.write(gzip.compress(head))
        for _ in range(members):
            f.write(block)

def folder(name):
    d = os.path.join(work, name)
    os.makedirs(d)
    for base in ("nav", "fix", "apt"):
        shutil.copy(os.path.join(pnw, base + ".dat"), d)
    return d

d = folder("same-fix")
os.remove(os.path.join(d, "fix.dat"))
repeated(os.path.join(d, "fix.dat.gz"), b"I\n600 Version\n", b" 47.500000 -122.300000 TOBIS\n")

d = folder("inflated")
os.remove(os.path.join(d, "apt.dat"))
repeated(os.path.join(d, "apt.dat.gz"), b"I\n1000 Version\n", b"110 1 0.25 0.00 taxiway\n")

d = folder("many-fixes")
os.remove(os.path.join(d, "fix.dat"))
rows = b"".join(b" %.6f %.6f %d\n" % (40 + (i % 1000) / 100, -120 - i // 1000 / 100, i)
                for i in range(1000001))
with open(os.path.join(d, "fix.dat.gz"), "wb") as f:
    f.write(gzip.compress(b"I\n600 Version\n" + rows, 1))

d = folder("same-segment")
repeated(os.path.join(d, "awy.dat.gz"), b"I\n640 Version\n",
         b"MCKEN  46.867694 -122.562617 SEA    47.435378 -122.309622 1 030 180 V23\n")

d = os.path.join(work, "open-quote")
os.makedirs(d)
repeated(os.path.join(d, "airports.csv"),
         b'id,ident,type,name,latitude_deg,longitude_deg\n1,KSEA,large_airport,"Seattle\n', b"Tacoma International\n")
for name, head in (("runways.csv", b"airport_ident\n"), ("navaids.csv", b"ident\n")):
    with open(os.path.join(d, name), "wb") as f:
        f.write(head)
PY

run() {  # NAME SOURCE-OPTION EXPECTED-MESSAGE
  local name=$1 option=$2 want=$3 status=0 peak=""
  local out=$work/$name.out
  if [ -x /usr/bin/time ]; then
    (ulimit -v 1048576; /usr/bin/time -f "peak %M" -o "$work/$name.time" \
      "$volnav" build-db "$option" "$work/$name" --out "$work/$name-DATA") >"$out" 2>&1 || status=$?
    peak=$(sed -n 's/^peak //p' "$work/$name.time")
  else
    (ulimit -v 1048576; "$volnav" build-db "$option" "$work/$name" --out "$work/$name-DATA") \
      >"$out" 2>&1 || status=$?
  fi
  # /usr/bin/time reports the program's own status as "Command exited with non-zero status N".
  if [ -n "$peak" ]; then
    echo "bomb $name: exit $status, peak $((peak / 1024)) MB"
  else
    echo "bomb $name: exit $status"
  fi
  if [ "$status" != 2 ] || ! grep -qF "$want" "$out"; then
    echo "bomb $name: wanted exit 2 and \"$want\"; got:"
    head -c 2000 "$out"
    return 1
  fi
  if [ -e "$work/$name-DATA/fix.txt" ] || [ -e "$work/$name-DATA/apt.txt" ] ||
     [ -e "$work/$name-DATA/awy.txt" ]; then
    echo "bomb $name: files were written"
    return 1
  fi
}

fail=0
run same-fix --xplane "more than 10000 repeated fixes" || fail=1
run inflated --xplane "inflates to more than 1024 MiB" || fail=1
run many-fixes --xplane "more than 1000000 fixes" || fail=1
run same-segment --xplane "more than 10000 repeated airway segments" || fail=1
run open-quote --ourairports "a quoted field opened on line 2 is longer than 65536" || fail=1
exit $fail
