"""W4 fixed-width binary: records of 64 bytes become the little-endian signed 32-bit number at
offset 0, a tab, and bytes 5 to 24 without leading and trailing blanks. python3 w4.py w4.bin"""
import struct
import sys

RECORD = struct.Struct("<i20s40x")


def main():
    out = open(sys.stdout.fileno(), "wb", buffering=1 << 16, closefd=False)
    rest = b""
    with open(sys.argv[1], "rb") as data:
        while True:
            chunk = data.read(RECORD.size * 4096)
            if not chunk:
                break
            chunk = rest + chunk
            usable = len(chunk) - len(chunk) % RECORD.size
            rest = chunk[usable:]
            out.write(b"".join(b"%d\t%s\n" % (number, text.strip(b" "))
                               for number, text in RECORD.iter_unpack(chunk[:usable])))
    out.flush()


main()
