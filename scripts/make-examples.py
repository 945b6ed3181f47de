#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes examples/*.tvr from the published climate normals (CSV with place, station,
country, wmo_id, T01..T12, P01..P12).

    scripts/make-examples.py NORMALS.csv examples/

Each chart is captioned with the place name and holds the values as the source gives them,
with one decimal and the decimal comma a Slovenian teacher types; values given with two
decimals are rounded, halves up. Slovenian stations take the extreme preset (2) when a
month falls below 0 degrees or above 200 mm, the normal one (1) otherwise; the world
stations take preset 3.
"""
import csv
import decimal
import pathlib
import sys

WORLD = ["Manaus", "Singapore", "Yangon", "Cairo", "Yakutsk"]


def one_decimal(text):
    value = decimal.Decimal(text).quantize(decimal.Decimal("0.1"), rounding=decimal.ROUND_HALF_UP)
    if value == 0:
        value = abs(value)  # never "-0,0"
    return str(value).replace(".", ",")


def file_name(place):
    ascii_name = place.translate(str.maketrans("čćšžČĆŠŽ", "ccszCCSZ"))
    return ascii_name.replace(" ", "-") + ".tvr"


def preset(row, temperatures, precipitation):
    if row["country"] != "Slovenia":
        return 3
    extreme = any(decimal.Decimal(t) < 0 for t in temperatures) or any(
        decimal.Decimal(p) > 200 for p in precipitation)
    return 2 if extreme else 1


def main(csv_path, out_dir):
    out = pathlib.Path(out_dir)
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    for row in rows:
        if row["country"] != "Slovenia" and row["place"] not in WORLD:
            continue
        temperatures = [row["T%02d" % m] for m in range(1, 13)]
        precipitation = [row["P%02d" % m] for m in range(1, 13)]
        lines = [row["place"], str(preset(row, temperatures, precipitation))]
        lines += [one_decimal(v) for v in temperatures + precipitation]
        (out / file_name(row["place"])).write_bytes("".join(l + "\r\n" for l in lines).encode("cp1250"))
        print(file_name(row["place"]), lines[1])


if __name__ == "__main__":
    main(*sys.argv[1:3])
