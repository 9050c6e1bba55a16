#!/usr/bin/env python3
"""Checks that every translation in translations/*.ts is finished for the
sources as they are now: each .ts is brought up to date with lupdate in a
scratch copy (so a text added since the last update_translations counts too)
and every entry still unfinished is listed with where its text is used; a
translation that drops or adds a %1-style place holder is listed as well.
Exit status 1 when any is found.

usage: check-translations.py LUPDATE PROJECT.json TS..."""
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACE = re.compile(r"%(?:L?[1-9][0-9]?|n)")


def holders(text):
    return sorted(set(PLACE.findall(text or "")))


ROOT = pathlib.Path(__file__).resolve().parent.parent


def place(ts, filename):
    """A location as lupdate wrote it (relative to the .ts), from the top of the tree."""
    path = pathlib.Path(os.path.normpath(pathlib.Path(ts).parent / filename))
    return os.path.relpath(path, ROOT) if path.is_absolute() else filename


def faults(ts):
    root = ET.parse(ts).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type")
            if kind in ("vanished", "obsolete"):
                continue
            source = message.findtext("source")
            where = ", ".join(f"{place(ts, l.get('filename'))}:{l.get('line')}" for l in message.iter("location")
                              if l.get("filename"))
            forms = [f.text for f in translation.iter("numerusform")] or [translation.text]
            if kind == "unfinished" or not all(forms):
                yield f"{name}: unfinished: {source!r} ({where})"
            elif any(holders(f) != holders(source) for f in forms if message.get("numerus") != "yes"):
                yield f"{name}: place holders differ: {source!r} -> {forms[0]!r} ({where})"


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    lupdate, project, files = argv[1], argv[2], argv[3:]
    found = 0
    with tempfile.TemporaryDirectory() as scratch:
        for ts in files:
            copy = pathlib.Path(scratch) / pathlib.Path(ts).name
            copy.write_bytes(pathlib.Path(ts).read_bytes())
            # Absolute locations: the report names the source file and line.
            run = subprocess.run([lupdate, "-project", project, "-source-language", "zh_CN", "-locations", "absolute",
                                  "-silent", "-ts", str(copy)], capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stdout + run.stderr, file=sys.stderr)
                return 2
            for fault in faults(copy):
                print(f"{pathlib.Path(ts).name}: {fault}")
                found += 1
    if found:
        print(f"{found} entries to translate: run `cmake --build build --target update_translations`, "
              "then translate them in the .ts (Qt Linguist or by hand)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
