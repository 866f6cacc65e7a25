#!/usr/bin/env python3
"""Copies the Phosphor icons that src/platform/SymbolTable.cpp names into this folder.

Usage: npm install --prefix /tmp/phosphor @phosphor-icons/core
       resources/icons/copy-phosphor-icons.py /tmp/phosphor/node_modules/@phosphor-icons/core
Outline entries get the regular and the bold file, filled entries the fill file.
"""
import pathlib
import re
import shutil
import sys

here = pathlib.Path(__file__).resolve().parent
table = here.parents[1] / "src/platform/SymbolTable.cpp"
package = pathlib.Path(sys.argv[1])
entry = re.compile(r'^\s*\{"([^"]+)", "([^"]+)"(?:, (\w+))?(?:, true)?\},\s*$')

wanted = set()
for line in table.read_text().splitlines():
    match = entry.match(line)
    if not match:
        continue
    name, icon, style = match.groups()
    filled = style == "fill" or (style is None and
                                 any(part in ("fill", "filled") for part in name.split(".")))
    if filled:
        wanted.add(("fill", f"{icon}-fill.svg"))
    else:
        wanted.add(("regular", f"{icon}.svg"))
        wanted.add(("bold", f"{icon}-bold.svg"))

for old in here.glob("*.svg"):
    old.unlink()
for weight, file in sorted(wanted):
    shutil.copyfile(package / "assets" / weight / file, here / file)
shutil.copyfile(package / "LICENSE", here / "LICENSE-phosphor.txt")
print(f"{len(wanted)} icons copied")
