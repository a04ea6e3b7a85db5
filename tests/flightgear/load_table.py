#!/usr/bin/env python3
"""The table of load.sh: from the verbose ctest logs of the FlightGear flights under one load,
the runs, the flights passed, skipped (with the reason) and failed, the link's answers a second
and the longest wait for an answer.

    load_table.py LOAD LOG...
"""
import re
import sys


def main():
    kind, logs = sys.argv[1], sys.argv[2:]
    passes = fails = 0
    skips, failed, rates, waits = [], [], [], []
    for log in logs:
        text = open(log, errors="replace").read()
        lines = {}
        for m in re.finditer(r"^(\d+): (.*)$", text, re.M):
            lines.setdefault(m.group(1), []).append(m.group(2))
        for m in re.finditer(r"Test +#(\d+): (flightgear_\w+) \.*\**\s*(\w+)", text):
            number, name, result = m.groups()
            out = lines.get(number, [])
            if result == "Passed":
                passes += 1
            elif result == "Skipped":
                why = [l.strip() for l in out if "does not host" in l or "not installed" in l]
                last = [l.strip() for l in out if re.match(r"\s+x\d+:", l)]
                skips.append(f"{name}: {(why or ['?'])[0]} {last[-1] if last else ''}")
            else:
                fails += 1
                failed.append(f"{name}: {result}")
            for l in out:
                r = re.search(r"link ([\d.]+) answers/s.*longest wait for an answer ([\d.]+) s", l)
                if r:
                    rates.append(float(r.group(1)))
                    waits.append(float(r.group(2)))
    flights = passes + fails + len(skips)
    span = f"{min(rates):.1f} to {max(rates):.1f}" if rates else "-"
    wait = f"{max(waits):.2f} s" if waits else "-"
    print(f"| {kind} | {len(logs)} | {flights} | {passes} | {len(skips)} | {fails} | {span} | {wait} |")
    for s in skips:
        print(f"  skipped: {s}")
    for f in failed:
        print(f"  FAILED: {f}")


if __name__ == "__main__":
    main()
