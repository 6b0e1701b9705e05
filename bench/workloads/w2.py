"""W2 CSV rebuild: 1017,"Smith, John",3,12.50,2007-03-05 becomes "Smith, John",1017,37.50.
python3 w2.py w2.csv (the csv module; Latin-1 keeps every byte as it is)"""
import csv
import sys


def main():
    out = open(sys.stdout.fileno(), "w", encoding="latin-1", newline="", buffering=1 << 16, closefd=False)
    write = out.write
    with open(sys.argv[1], newline="", encoding="latin-1") as data:
        for row in csv.reader(data):
            name = row[1].replace('"', '""')
            write(f'"{name}",{row[0]},{float(row[2]) * float(row[3]):.2f}\n')
    out.flush()


main()
