#!/usr/bin/env python3
"""Writes the long-name page of bench/common/LongNamesPage.h to a file, for timing the programs on it.

FIELDS labelled fields whose names differ from their first characters on, each LENGTH characters long; for
instance 1,000 names of 4,000 characters (4 MB):

    python3 bench/pages/long_names.py 1000 4000 /tmp/long.html
    /usr/bin/time -f "%e s %M KiB" build/apps/ovra-browser/ovra-browser --headless file:///tmp/long.html
    /usr/bin/time -f "%e s %M KiB" build/apps/ovra-browser/ovra-browser --headless file:///tmp/long.html \\
        --profile Demo --fill

(the add-on registered and the demo profile made as in scripts/run.sh); the second run less the first is the fill.
"""
import sys


def long_names_page(fields, length):
    rows = "".join(f"<label>Field {i}</label><input name={f'f{i}'.ljust(length, 'x')}>\n" for i in range(fields))
    return "<form action=/go>" + rows + "</form>"


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: long_names.py FIELDS LENGTH FILE")
    with open(sys.argv[3], "w", encoding="ascii") as out:
        out.write(long_names_page(int(sys.argv[1]), int(sys.argv[2])))
