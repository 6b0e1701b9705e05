"""W1 field extraction: "Name: John Smith; Age: 42; City: Springfield; Code: A17" becomes
"Smith, John|42". python3 w1.py w1.txt"""
import sys


def main():
    out = open(sys.stdout.fileno(), "wb", buffering=1 << 16, closefd=False)
    with open(sys.argv[1], "rb") as data:
        for line in data:
            fields = line.rstrip(b"\n").split(b"; ", 2)
            name = fields[0][6:]
            first = name[: name.index(b" ")]
            last = name[name.rindex(b" ") + 1 :]
            out.write(b"%s, %s|%s\n" % (last, first, fields[1][5:]))
    out.flush()


main()
