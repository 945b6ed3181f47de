#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails on an include or a link between the project's folders that docs/architecture.md
does not allow, and on an operating-system header outside the folders allowed one."""

import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
# Headers of an operating system rather than of the language or of Qt.
SYSTEM_HEADER = re.compile(
    r"^(unistd|fcntl|dlfcn|windows|winbase|winnt|io|direct|pwd|grp|poll|termios|signal|"
    r"spawn|dirent|libgen|sys/.*|mach-o/.*|linux/.*)\.h$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def read_table(architecture):
    text = architecture.read_text(encoding="utf-8")
    block = re.search(r"<!-- layers -->(.*?)<!-- /layers -->", text, re.S)
    if not block:
        sys.exit(f"{architecture}: no table between <!-- layers --> and <!-- /layers -->")
    rules = {}
    for line in block.group(1).splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 3 or not cells[0].startswith("`"):
            continue
        folder = cells[0].strip("`/")
        allowed = {name.strip("`/") for name in cells[1].split()}
        rules[folder] = (allowed | {folder}, cells[2] == "yes")
    return rules


def folder_of(root, path):
    parts = path.relative_to(root).parts
    return parts[0] if len(parts) > 1 else None


def check(root, rules):
    faults = []
    targets = {}  # target -> folder that defines it
    links = []    # (folder, file, target linked)
    for cmake in sorted(root.rglob("CMakeLists.txt")):
        folder = folder_of(root, cmake)
        if folder is None or folder not in rules:
            continue
        text = cmake.read_text(encoding="utf-8")
        for name in re.findall(r"add_(?:library|executable)\(\s*([\w-]+)", text):
            targets[name] = folder
        for body in re.findall(r"target_link_libraries\(([^)]*)\)", text):
            words = body.split()
            links += [(folder, cmake, word) for word in words[1:]]
    for folder, cmake, target in links:
        if target in targets and targets[target] not in rules[folder][0]:
            faults.append(f"{cmake.relative_to(root)}: {folder}/ links {target} of {targets[target]}/")

    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        folder = folder_of(root, path)
        if folder not in rules:
            continue
        allowed, system = rules[folder]
        for kind, header in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            shown = f'"{header}"' if kind == '"' else f"<{header}>"
            where = f"{path.relative_to(root)}: #include {shown}"
            first = header.split("/")[0]
            if kind == '"' and "/" in header and first in rules and first not in allowed:
                faults.append(f"{where}: {folder}/ may not use {first}/")
            if kind == "<" and SYSTEM_HEADER.match(header) and not system:
                faults.append(f"{where}: an operating-system header outside platform/")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    rules = read_table(root / "docs" / "architecture.md")
    faults = check(root, rules)
    for fault in faults:
        print(fault)
    print(f"layers: {len(rules)} folders, {len(faults)} arrows against the table")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
