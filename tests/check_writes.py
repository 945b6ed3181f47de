#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists every place in the program's sources that opens a file for writing, and fails on
one outside the one write path of platform/ (WriteFileSafely / GatheredWrites)."""

import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
# The program's own folders; tests, benchmarks and fuzz targets write what they like.
PROGRAM_FOLDERS = {"app", "base", "chart", "chart_file", "cli", "document", "lesson", "pictures", "platform", "window"}
# The gate itself: the only sources that may open a file for writing.
GATE = {"platform/posix/system_file.cpp", "platform/windows/system_file.cpp"}
# The one print dialog: what it would print to a file is drawn in memory and handed to the gate.
PRINT_DIALOG = ("window/chart_printer.cpp", "a printer or a print dialog that may print to a file")

WRITE_MODES = r"(?:WriteOnly|ReadWrite|Append|Truncate|NewOnly)"
# (what, pattern over one statement); a statement is the text between ; { and }.
WRITERS = [
    ("a QIODevice opened for writing", re.compile(r"(\w+)\s*(?:\.|->)\s*open\s*\([^;]*\b" + WRITE_MODES + r"\b")),
    ("QSaveFile", re.compile(r"\bQSaveFile\b")),
    ("QTemporaryFile", re.compile(r"\bQTemporaryFile\b")),
    ("QSettings, which writes its file back", re.compile(r"\bQSettings\s*(?:\w+\s*)?[({]")),
    ("QPdfWriter on a file name", re.compile(r"\bQPdfWriter\s+\w+\s*[({]\s*(?!&)")),
    ("a printer or a print dialog that may print to a file",
     re.compile(r"\bsetOutputFileName\s*\(|\bQPrint(?:Preview)?Dialog\s+\w+\s*[({]")),
    ("QImageWriter on a file name", re.compile(r"\bQImageWriter\s+\w+\s*[({]\s*(?!&)")),
    ("a picture saved to a path", re.compile(r"\.\s*save\s*\(\s*(?![)&])")),
    ("std::ofstream or std::fstream", re.compile(r"\bstd::(?:w?ofstream|w?fstream|basic_ofstream)\b")),
    ("fopen for writing", re.compile(r"\b(?:_w)?f(?:re)?open\s*\([^;]*[\"'L]+[^\"']*[wa+][^\"']*[\"']")),
    ("open or openat with write flags", re.compile(r"\b(?:open|openat|open64|creat)\s*\([^;]*\b(?:O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND)\b")),
    ("CreateFileW with write access", re.compile(r"\bCreateFile[AW]?\s*\([^;]*\b(?:GENERIC_WRITE|GENERIC_ALL|FILE_WRITE_DATA|FILE_APPEND_DATA)\b")),
    ("a file copied, moved or made", re.compile(r"\b(?:QFile::copy|CopyFileW?|MoveFileExW?|ReplaceFileW?)\s*\(")),
]
BUFFER = re.compile(r"\bQBuffer\s+(\w+)")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\])*"')


def statements(text):
    """(line, statement) of the text with comments blanked, lines kept."""
    text = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    start = 0
    for match in re.finditer(r"[;{}]", text):
        yield text.count("\n", 0, start) + 1, text[start:match.end()]
        start = match.end()


def write_sites(root):
    sites = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        if relative.split("/")[0] not in PROGRAM_FOLDERS:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        buffers = set(BUFFER.findall(text))  # in memory: no file
        for line, statement in statements(text):
            for what, pattern in WRITERS:
                match = pattern.search(statement)
                if not match:
                    continue
                if what.startswith("a QIODevice") and match.group(1) in buffers:
                    continue
                first = statement[: match.start()].count("\n")
                sites.append((relative, line + first, what))
    return sites


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    outside = []
    for relative, line, what in write_sites(root):
        if relative in GATE:
            where = "the gate"
        elif (relative, what) == PRINT_DIALOG:
            where = "its file through the gate"
        else:
            where = "OUTSIDE THE GATE"
            outside.append(relative)
        print(f"{relative}:{line}: {what} ({where})")
    files = len(set(outside))
    print(f"{len(outside)} write sites outside the gate, in {files} files")
    return 1 if outside else 0


if __name__ == "__main__":
    sys.exit(main())
