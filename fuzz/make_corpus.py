#!/usr/bin/env python3
"""Builds the seed corpora in fuzz/corpus/<target>/ from the real cases: the scripts, inputs and
arguments of tests/cases/ and samples/, with a few hand-written files where no case has one
(lookup files, settings files, patterns), and the dictionaries in fuzz/dict/. Run it again after
adding cases (then scripts/fuzz --merge); files are named by their content, so nothing is
duplicated. With --dict-only it writes the dictionaries alone."""
import hashlib
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
SEP = b"\x1f"
MAX_SEED = 4096


def write(target, data):
    if len(data) > MAX_SEED:
        return
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()[:16]), "wb") as out:
        out.write(data)


def fields(*texts):
    return SEP.join(t if isinstance(t, bytes) else t.encode("latin-1") for t in texts)


def case_folders():
    base = os.path.join(ROOT, "tests", "cases")
    for name in sorted(os.listdir(base)):
        path = os.path.join(base, name)
        if os.path.isdir(path):
            yield path


def scripts():
    for folder in list(case_folders()) + [os.path.join(ROOT, "samples")]:
        for name in sorted(os.listdir(folder)):
            if name.lower().startswith("scr") and name.lower().endswith(".txt"):
                with open(os.path.join(folder, name), "rb") as f:
                    yield folder, f.read()


TOKEN = re.compile(rb"'((?:[^']|'')*)'|(\S+)")


def tokens(line):
    """The items of a script line: literals without their quotes, other words as written."""
    line = line.split(b";", 1)[0] if not line.lstrip().startswith(b"'") else line
    result = []
    for literal, word in TOKEN.findall(line):
        result.append(literal.replace(b"''", b"'") if word == b"" else word)
    return result


def script_calls(text):
    """(command, arguments, assigned values) for every line, arguments with known variables
    replaced by the literal last assigned to them."""
    values = {}
    for raw in re.split(rb"\r\n|\n|\r", text):
        items = tokens(raw.strip())
        if not items:
            continue
        if len(items) == 3 and items[1] == b"=":
            values[items[0].upper()] = items[2]
            continue
        start = 2 if len(items) > 2 and items[1] == b"=" else 0
        if start >= len(items):
            continue
        command = items[start].upper()
        args = [values.get(a.upper(), a) for a in items[start + 1:]]
        yield command, args, values


def dictionary(target, words):
    """A libFuzzer dictionary: the words that the target's reader looks for."""
    folder = os.path.join(ROOT, "fuzz", "dict")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, target + ".dict"), "w", encoding="latin-1") as out:
        out.write("# Words of the %s target's input; made by fuzz/make_corpus.py.\n" % target)
        if target not in ("script_compiler", "record_reader"):
            words = list(words) + ["\x1f"]  # the separator of the input's texts
        for word in sorted(set(words)):
            escaped = "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "\\x%02X" % ord(c) for c in word)
            out.write('"%s"\n' % escaped)


def source_words(path, pattern):
    with open(os.path.join(ROOT, path), encoding="latin-1") as f:
        return re.findall(pattern, f.read())


def write_dictionaries():
    commands = source_words("src/engine/command_table.cpp", r'"([A-Za-z]+)"')
    specials = ["$" + w for w in source_words("src/script/special_variables.cpp", r'reg\("([A-Za-z]+)"')]
    options = [w for words in source_words("src/engine/options.h", r'"([A-Za-z]+(?: [A-Za-z]+)+)"')
               for w in words.split()]
    dictionary("script_compiler", commands + specials + options +
               ["If", "Otherwise", "=", "<>", "<=", ">=", "<", ">", "'", ">>", "; ", "\r\n", "[1 3]", "#",
                "~DLSC~1.00"])
    dictionary("task", commands + specials + options +
               ["If", "Otherwise", "=", "<>", "<=", ">=", "<", ">", "'", ">>", "; ", "\r\n", "[1 3]", "#",
                "Config", "TaskInit", "FileInit", "Main", "FileDone", "TaskDone", "Begin", "End", "Again",
                "$CfgInpFileType", "$CfgOutFileType", "$CfgRecLen", "$CfgDelimiter", "$Data", "$OptionX"])
    dictionary("parse_core", ["Include", "Exclude", "IgnoreCase", "MatchCase", "Cut", "Relaxed", "*", "@*",
                              ">*", "<", "2*", "-1", "0x0A", "$1F"])
    dictionary("out_csv", ["Init", "Done", "Quoted", "Unquoted", "Nulls", "Stop", "Control", "...", "+", "-",
                           "Separator ", "MaxWidth ", "MinWidth ", "SetWidth ", "QuoteChar ", "CRLF", "LFCR",
                           "TAB", "SPACE", "NONE", "NULL"])
    dictionary("date_format", ["?", "Y", "y", "N", "n", "D", "d", "H", "h", "I", "i", "S", "s", "A", "a",
                               "M", "m", "T", "t", "'", "0x", "$"])
    dictionary("command_line", ["/I", "/O", "/S", "/U", "/X", "/Y", "/Z", "/R", "/CS", "/CA", "/AY", "/AN",
                                "/EY", "/EN", "/T", "/?", "/_"])
    dictionary("profile", ["[", "]", "=", ";", "\r\n", "\"", "\xEF\xBB\xBF"])
    dictionary("lookup_file", ["#", "$", "\"", ",", ";", "\r\n", "Decode", "NoDecode"])
    dictionary("regex", ["[", "]", "[^", "*", ".", "^", "$", "\\", "\\t", "a-z", "0-9"])


def main():
    # The script compiler: every script, plain (mode 0) and scrambled with two code lengths.
    for folder, text in scripts():
        write("script_compiler", b"\x00" + text)
        write("script_compiler", b"\x01" + text)
        write("script_compiler", b"\x0d" + text)

    for folder, text in scripts():
        for command, args, values in script_calls(text):
            if command == b"PARSE" and args:
                source, rest = args[0], (args[1:] + [b"", b"", b""])[:3]
                write("parse_core", fields(b"\x00", source, *rest, b""))
                write("parse_core", fields(b"\x01", source, *rest, b""))
            elif command == b"FINDPOSN" and len(args) >= 2:
                write("parse_core", fields(b"\x02", args[0], args[1], b"", (args[2:] + [b""])[0], b""))
            elif command in (b"INSERT", b"OVERLAY") and len(args) >= 3:
                selector = b"\x03" if command == b"INSERT" else b"\x04"
                write("parse_core", fields(selector, args[0], args[1], b"", (args[3:] + [b""])[0], args[2]))
            elif command == b"OUTCSV":
                pairs = [(args + [b"", b""])[0], (args + [b"", b""])[1]]
                write("out_csv", fields(b"\x01", b"Init", *pairs, b"", b"Done"))
            elif command in (b"TRIMCHAR", b"KEEPCHAR") and len(args) >= 2:
                value = args[0]
                trim = args[1] if command == b"TRIMCHAR" else b"B "
                keep = args[1] if command == b"KEEPCHAR" else b",09,az"
                write("trim_keep", fields(value, trim, keep))
            elif command == b"DATETIMEFORMAT" and len(args) >= 7:
                write("date_format", fields(*args[:7], b"1", b"/Sun/Mon/Tue/Wed/Thu/Fri/Sat"))
            elif command in (b"ADDDAYS", b"ADDWEEKDAYS") and len(args) >= 4:
                write("date_format", fields(*args[:3], b"", b"", b"", b"", args[3], b"/Su/Mo/Tu/We/Th/Fr/Sa"))

        # Whole OutCSV sequences of a script, in order.
        sequence = []
        for command, args, values in script_calls(text):
            if command == b"OUTCSV":
                sequence += [(args + [b""])[0], (args + [b"", b""])[1]]
        if sequence:
            write("out_csv", fields(b"\x01", *sequence[:46]))
            write("out_csv", fields(b"\x00", *sequence[:46]))

    # The record reader: the inputs of the cases under every type, with the delimiters and
    # record lengths the cases use.
    for folder in case_folders():
        for name in sorted(os.listdir(folder)):
            if name in ("args", "stdin", "expected") or name.lower().startswith("scr"):
                continue
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                data = f.read()[:MAX_SEED - 4]
            for kind in range(5):
                write("record_reader", bytes([kind, 0, 0, ord("|")]) + data)
            write("record_reader", bytes([0x80 | 4, 8, 0, 0]) + data)   # BINARY, RecLen 8
            write("record_reader", bytes([0x40 | 4, 0, 0, 0]) + data)   # BINARY, Manual Read Mode
            write("record_reader", bytes([0x88 | 1, 5, 0, 0]) + data)   # TEXT, RecLen 5, seeking
            write("record_reader", bytes([0xF0 | 4, 0, 0, 0]) + data)   # BINARY, largest RecLen

    # Whole tasks: the script and the input of every case that names both in its folder.
    for folder in case_folders():
        path = os.path.join(folder, "args")
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            args = [a for a in f.read().splitlines() if a]
        named = {a[1:2].decode("latin-1").upper(): a[2:].decode("latin-1") for a in args if a[:1] == b"/" and len(a) > 2}
        script = os.path.join(folder, named.get("S", ""))
        data = os.path.join(folder, named.get("I", ""))
        if "S" in named and "I" in named and os.path.isfile(script) and os.path.isfile(data):
            with open(script, "rb") as f1, open(data, "rb") as f2:
                write("task", fields(f1.read(), f2.read()[:MAX_SEED // 2]))

    # The command line: the arguments of every case.
    for folder in case_folders():
        path = os.path.join(folder, "args")
        if os.path.isfile(path):
            with open(path, "rb") as f:
                args = [a for a in f.read().splitlines() if a]
            write("command_line", SEP.join(args))
    for line in (b"/?", b"/Q", b"/CX", b"/AY\x1f/EN\x1f/CS\x1f/T\x1f/_\x1f/R", b"input.txt"):
        write("command_line", line)

    # Lookup files: the shapes the reader knows, and those of the cases.
    lookups = [
        b"NY,New York\r\nCA,California\r\nTX,Texas\r\n",
        b"; states\r\n\"N Y\",\"New \"\"York\"\"\"\r\n$41,#66\r\n",
        b"1,a,x\n2,b,y\n3,c,z\n",
        b"2020 01 01,New Year\r\n???? 12 25,Christmas\r\n",
        b"a,1\r\nA,2\r\n",
        b"key\r\n",
        b"k1,$4g\r\n",
    ]
    for folder in case_folders():
        for name in sorted(os.listdir(folder)):
            if name.lower().startswith("luf"):
                with open(os.path.join(folder, name), "rb") as f:
                    lookups.append(f.read())
    for content in lookups:
        write("lookup_file", fields(b"1", b"2", b"", content))
        write("lookup_file", fields(b"1", b"3", b"NoDecode", content))
        write("lookup_file", fields(b"2", b"1", b"Decode", content))

    # Settings files as the programs write them.
    inis = [
        b"[Settings]\r\ncboDefaultOutDir.Text=/tmp/out/\r\nMySearchPath=2\r\n\r\n[StringLists]\r\n"
        b"MySearchPath.Count=2\r\nMySearchPath.Item0=/data/\r\nMySearchPath.Item1=/scripts/\r\n",
        b"[Window]\nLeft=10\nTop=20\nWidth=640\nHeight=480\n[Information]\nVersion=\"4.03.03\"\n",
        b"\xef\xbb\xbf; comment\r\n[Settings]\r\n  key = value  \r\n[settings]\r\nkey=second\r\n",
        b"",
    ]
    for content in inis:
        write("profile", fields(b"Settings", b"cboDefaultOutDir.Text", b"/home/user/", content))
        write("profile", fields(b"Window", b"Left", b" \"quoted\" ", content))

    # Dates and formats of the date commands (no case uses them yet).
    dates = [
        (b"2007", b"3", b"5", b"14", b"7", b"9", b"Y-?N-?D ?H:?I:?S", b"30"),
        (b"'07", b" 12 ", b"31", b"0", b"0", b"0", b"?d.?n.y h A", b"-400"),
        (b"99", b"2", b"29", b"23", b"59", b"59", b"T t M m a", b"1"),
        (b"9999", b"12", b"31", b"24", b"60", b"60", b"", b"1"),
        (b"1900", b"1", b"1", b"", b"", b"", b"??Y", b"-1"),
        (b"2024", b"0", b"0", b"12", b"0", b"0", b"M/D/Y", b"0x10"),
    ]
    for date in dates:
        write("date_format", fields(*date, b"/Sun/Mon/Tue/Wed/Thu/Fri/Sat"))

    # Patterns of the Que and Scan commands.
    patterns = [b"^ab*c$", b"[a-z]*x", b"[^0-9]", b"a\\tb", b"\\", b"*a", b"a**", b"^*", b"[\\]]x",
                b".*.*a*", b"[z-a]", b"colou*r", b"[", b"[^", b"$", b"^"]
    texts = [b"abbbc", b"xyz", b"Colour and color", b"a\tb", b"", b"\x00\xff\xe9\xc9"]
    for i, pattern in enumerate(patterns):
        write("regex", fields(bytes([i % 16]), pattern, texts[i % len(texts)]))

    write_dictionaries()
    print("corpus written to", CORPUS)


if __name__ == "__main__":
    if sys.argv[1:] == ["--dict-only"]:
        write_dictionaries()
    else:
        sys.exit(main())
