#!/usr/bin/env python3
"""Writes a page of a million small elements, the shape of the memory figures in the README:
    million_elements.py br OUT.html      a million <br> (about 4 MB)
    million_elements.py input OUT.html   a million <input name=f> (about 14 MB: over the 8 MiB a single page
                                         may have, so only the page model's benchmarks read it whole)
bench/headless/HeadlessRunBench measures a headless run on the first against building its model alone; by
hand, with the add-on registered in $OVRA_ROOT:
    python3 -c 'import resource, subprocess, sys; subprocess.run(sys.argv[1:]);
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, "KiB")' \\
        build/apps/ovra-browser/ovra-browser --headless "file://$PWD/OUT.html"
"""
import sys

ELEMENTS = {"br": "<br>", "input": "<input name=f>"}

if len(sys.argv) != 3 or sys.argv[1] not in ELEMENTS:
    sys.exit(__doc__)
with open(sys.argv[2], "w", encoding="ascii") as out:
    out.write("<html><body>" + ELEMENTS[sys.argv[1]] * 1_000_000 + "</body></html>")
