#!/usr/bin/env python3
"""Lists every Chinese string literal in src/ that Qt's translation tools
cannot see: one not passed straight to tr(), QCoreApplication::translate(),
QT_TR_NOOP() or QT_TRANSLATE_NOOP(). A literal that must stay as it is
(a file's own content, a name another program reads) carries the comment
"// untranslated: <why>" on its line. With --lupdate PATH it also runs that
lupdate over src/ and lists what it warns about: a tr() it files under
another context than the one the program looks the text up in (a free
function named tr, a class without Q_OBJECT or Q_DECLARE_TR_FUNCTIONS) is a
translation that would never be used. Exit status 1 when any is found."""
import pathlib
import re
import subprocess
import sys
import tempfile

CJK = re.compile(r"[\u3000-\u303f\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\uff00-\uffef]")
# What may stand right before the literal (after whitespace and earlier
# pieces of the same concatenated literal).
MARKS = re.compile(
    r"(?:\btr|\btranslate\s*\(\s*\"[^\"]*\"\s*,|\bQT_TR_NOOP|\bQT_TRANSLATE_NOOP\s*\(\s*\"[^\"]*\"\s*,"
    r"|\bQT_TR_N_NOOP|\bQT_TRANSLATE_N_NOOP\s*\(\s*\"[^\"]*\"\s*,)\s*\(?\s*$")
# Prefixes that do not change what lupdate reads.
PREFIX = re.compile(r"(?:u8|u|U|L)?$")


def literals(text):
    """(start, end, body) of each string literal outside comments, and the
    text with comments and literal bodies blanked (so a context search never
    runs into them)."""
    out = []
    blank = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                blank[k] = " "
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if blank[k] != "\n":
                    blank[k] = " "
            i = j
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            raw = i > 0 and text[i - 1] == "R"
            if raw:
                m = re.match(r'"([^(]*)\(', text[i:])
                end = text.find(")" + m.group(1) + '"', i)
                j = end + len(m.group(1)) + 1
            else:
                j = i + 1
                while j < n and text[j] != '"':
                    j += 2 if text[j] == "\\" else 1
            out.append((i, j + 1, text[i + 1:j]))
            for k in range(i + 1, j):
                if blank[k] != "\n":
                    blank[k] = " "
            i = j + 1
        else:
            i += 1
    return out, "".join(blank)


def unmarked(path):
    text = path.read_text(encoding="utf-8")
    lines = text.split("\n")
    found, blank = literals(text)
    starts = {s for s, _, _ in found}
    for start, end, body in found:
        if not CJK.search(body):
            continue
        line_no = text.count("\n", 0, start)
        if "// untranslated:" in lines[line_no]:
            continue
        # Walk back over earlier pieces of the same concatenated literal.
        before = start
        while True:
            head = blank[:before].rstrip()
            prev = [s for s, e, _ in found if e == len(head) and s in starts]
            if not prev:
                break
            before = prev[0]
        head = blank[:before].rstrip()
        head = head[: len(head) - len(re.search(r"(?:u8|u|U|L|R|u8R|uR|UR|LR)?$", head).group(0))]
        if MARKS.search(head[-200:]):
            continue
        yield line_no + 1, body


def lupdate_warnings(lupdate, root):
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run(
            [lupdate, "-source-language", "zh_CN", "-I", str(root / "src"), str(root / "src"),
             "-ts", str(pathlib.Path(scratch) / "check.ts")],
            capture_output=True, text=True)
    lines = (run.stdout + run.stderr).splitlines()
    quiet = ("Scanning directory", "Updating ", "Found ", "    Found ")
    return [line for line in lines if line.strip() and not line.startswith(quiet)] + (
        [f"lupdate ended with status {run.returncode}"] if run.returncode else [])


def main():
    args = sys.argv[1:]
    lupdate = None
    if "--lupdate" in args:
        at = args.index("--lupdate")
        lupdate = args[at + 1]
        del args[at:at + 2]
    root = pathlib.Path(args[0] if args else ".").resolve()
    bad = 0
    for path in sorted(root.glob("src/**/*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for line, body in unmarked(path):
            print(f"{path.relative_to(root)}:{line}: \"{body}\" is not marked for translation")
            bad += 1
    if lupdate:
        for line in lupdate_warnings(lupdate, root):
            print(f"lupdate: {line}")
            bad += 1
    if bad:
        print(f"{bad} user texts that lupdate cannot find or files under the wrong context")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
