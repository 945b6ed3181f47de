#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails on an include or a link between the project's folders that docs/architecture.md
does not allow, on a table whose arrows go round, on units (a header and its source) that
include each other round a circle, and on an operating-system header or test (`Q_OS_…`)
outside the folders allowed them."""

import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
# Headers of an operating system rather than of the language or of Qt.
SYSTEM_HEADER = re.compile(
    r"^(unistd|fcntl|dlfcn|windows|winbase|winnt|io|direct|pwd|grp|poll|termios|signal|"
    r"spawn|dirent|libgen|sys/.*|mach-o/.*|linux/.*)\.h$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SYSTEM_TEST = re.compile(r"\bQ_OS_\w+")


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


def folder_in(rules, relative):
    """The deepest folder of the table that holds the path `relative` (a/b/c.h), or None."""
    parts = pathlib.PurePosixPath(relative).parts[:-1]
    for length in range(len(parts), 0, -1):
        name = "/".join(parts[:length])
        if name in rules:
            return name
    return None


def folder_of(root, path, rules):
    return folder_in(rules, path.relative_to(root).as_posix())


def table_cycles(rules):
    """Folders that the table lets reach themselves through others."""
    faults = []
    for start in rules:
        seen, stack = set(), [other for other in rules[start][0] if other != start]
        while stack:
            folder = stack.pop()
            if folder == start:
                faults.append(f"docs/architecture.md: {start}/ may use itself through other folders")
                break
            if folder in seen or folder not in rules:
                continue
            seen.add(folder)
            stack += [other for other in rules[folder][0] if other != folder]
    return faults


def unit_cycles(edges):
    """The circles of units that include each other (Tarjan's strongly connected parts)."""
    index, low, on_stack, stack, circles = {}, {}, set(), [], []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(edges.get(unit, ())):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            part = []
            while True:
                other = stack.pop()
                on_stack.discard(other)
                part.append(other)
                if other == unit:
                    break
            if len(part) > 1:
                circles.append(sorted(part))

    for unit in sorted(edges):
        if unit not in index:
            visit(unit)
    return circles


def check(root, rules):
    faults = []
    targets = {}  # target -> folder that defines it
    links = []    # (folder, file, target linked)
    unit_edges = {}  # unit (path without suffix) -> the units whose headers it includes
    for cmake in sorted(root.rglob("CMakeLists.txt")):
        folder = folder_of(root, cmake, rules)
        if folder is None:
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
        folder = folder_of(root, path, rules)
        if folder is None:
            continue
        allowed, system = rules[folder]
        relative = path.relative_to(root).as_posix()
        unit = relative.rsplit(".", 1)[0]
        text = path.read_text(encoding="utf-8", errors="replace")
        for kind, header in INCLUDE.findall(text):
            shown = f'"{header}"' if kind == '"' else f"<{header}>"
            where = f"{relative}: #include {shown}"
            used = folder_in(rules, header) if kind == '"' else None
            if used is not None:
                if used not in allowed:
                    faults.append(f"{where}: {folder}/ may not use {used}/")
                if (root / header).is_file() and header.rsplit(".", 1)[0] != unit:
                    unit_edges.setdefault(unit, set()).add(header.rsplit(".", 1)[0])
            if kind == "<" and SYSTEM_HEADER.match(header) and not system:
                faults.append(f"{where}: an operating-system header outside platform/")
        if not system:
            for line, text_line in enumerate(text.splitlines(), 1):
                if SYSTEM_TEST.search(text_line):
                    faults.append(f"{relative}:{line}: {SYSTEM_TEST.search(text_line).group()} outside platform/")
    circles = unit_cycles(unit_edges)
    faults += [f"units that include each other round a circle: {' -> '.join(circle)}" for circle in circles]
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    rules = read_table(root / "docs" / "architecture.md")
    faults = table_cycles(rules) + check(root, rules)
    for fault in faults:
        print(fault)
    print(f"layers: {len(rules)} folders, {len(faults)} faults against the table")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
