#!/usr/bin/env python3
"""Writes the deep page of bench/fill/FillBench.cpp (FillDeepPage) to a file, for timing the programs on it.

A form whose fields stand under DEPTH nested elements, each field after its label; for instance 145,000 fields
under 1,000 levels (6.5 MB):

    python3 bench/pages/deep_page.py 145000 1000 /tmp/deep.html
    time build/apps/ovra-browser/ovra-browser --headless file:///tmp/deep.html
    time build/apps/ovra-browser/ovra-browser --headless file:///tmp/deep.html --profile Demo --fill

(the add-on registered and the demo profile made as in scripts/run.sh); the second run less the first is the fill.
"""
import sys

LABELS = ["First name", "Last name", "E-mail address", "Town / City", "Phone",
          "Country", "Expiry month", "Company", "Street address", "Post code"]


def deep_page(fields, depth):
    rows = "".join(f"<label>{LABELS[i % len(LABELS)]}</label><input name=f{i}>\n" for i in range(fields))
    return "<form action=/deep method=post>" + "<div>" * depth + rows + "</div>" * depth + "</form>"


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: deep_page.py FIELDS DEPTH FILE")
    with open(sys.argv[3], "w", encoding="ascii") as out:
        out.write(deep_page(int(sys.argv[1]), int(sys.argv[2])))
