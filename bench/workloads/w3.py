"""W3 lookup translation: "Name: John Smith; Age: 42; City: Springfield; Code: A17" becomes the
name, a tab and the description of the code in the lookup file (codes it does not hold pass
through). python3 w3.py LufCodes.txt w1.txt"""
import sys


def main():
    desc = {}
    with open(sys.argv[1], "rb") as luf:
        for line in luf:
            line = line.rstrip(b"\n")
            if not line or line.startswith(b";"):
                continue
            key, _, data = line.partition(b",")
            if data.startswith(b'"') and data.endswith(b'"'):
                data = data[1:-1]
            desc[key] = data
    out = open(sys.stdout.fileno(), "wb", buffering=1 << 16, closefd=False)
    with open(sys.argv[2], "rb") as data:
        for line in data:
            fields = line.rstrip(b"\n").split(b"; ")
            code = fields[3][6:]
            out.write(b"%s\t%s\n" % (fields[0][6:], desc.get(code, code)))
    out.flush()


main()
