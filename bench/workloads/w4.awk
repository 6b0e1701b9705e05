# W4 fixed-width binary: records of 64 bytes become the little-endian signed 32-bit number at
# offset 0, a tab, and bytes 5 to 24 without leading and trailing blanks.
# For mawk and gawk, in the C locale: LC_ALL=C awk -f w4.awk w4.bin
# awk has no fixed-length records: the lines are joined again with the newlines that split
# them and cut into pieces of 64 bytes.
BEGIN {
	for (i = 0; i < 256; i++) code[sprintf("%c", i)] = i
}

function emit(rec,    n, text) {
	n = code[substr(rec, 1, 1)] + 256 * code[substr(rec, 2, 1)] + 65536 * code[substr(rec, 3, 1)] \
	    + 16777216 * code[substr(rec, 4, 1)]
	if (n >= 2147483648) n -= 4294967296
	text = substr(rec, 5, 20)
	sub(/^ +/, "", text)
	sub(/ +$/, "", text)
	printf "%d\t%s\n", n, text
}

{
	buf = buf $0 "\n"
	while (length(buf) >= 64) {
		emit(substr(buf, 1, 64))
		buf = substr(buf, 65)
	}
}
