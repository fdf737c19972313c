"""Each translation keeps the accelerator after the tab exactly (the toolkit
reads it from the label), the printf placeholders in their order, one mnemonic
where the English has one, and a list such as the desktop entry's keywords
ends with ';'."""
import pathlib
import re
import sys

PLACEHOLDER = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?[a-zA-Z]")


def entries(path):
    """(msgid, msgstr) pairs of a catalogue, the header left out."""
    found, current, field = [], {}, None
    for line in path.read_text(encoding="utf-8").splitlines() + [""]:
        if not line.strip():
            if current.get("msgid"):
                found.append((current["msgid"], current.get("msgstr", "")))
            current, field = {}, None
        elif line.startswith(("msgid ", "msgstr ")):
            field, rest = line.split(" ", 1)
            current[field] = decode(rest)
        elif line.startswith('"') and field:
            current[field] += decode(line)
    return found


def decode(quoted):
    text = quoted.strip()[1:-1]
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def mnemonics(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def problems(msgid, msgstr):
    if msgid.partition("\t")[2] != msgstr.partition("\t")[2]:
        yield "accelerator"
    if PLACEHOLDER.findall(msgid) != PLACEHOLDER.findall(msgstr):
        yield "placeholders"
    if mnemonics(msgid) == 1 and mnemonics(msgstr) != 1:
        yield "mnemonic"
    if msgid.count(";") > 1 and not msgstr.endswith(";"):
        yield "list ending"


folder = pathlib.Path(sys.argv[1])
failed = False
for language in (folder / "LINGUAS").read_text().split():
    for msgid, msgstr in entries(folder / f"{language}.po"):
        for problem in problems(msgid, msgstr):
            print(f"{language}: {problem} differs in {msgstr!r} for {msgid!r}", file=sys.stderr)
            failed = True
sys.exit(1 if failed else 0)
