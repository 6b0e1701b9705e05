# W1 field extraction: "Name: John Smith; Age: 42; City: Springfield; Code: A17" becomes
# "Smith, John|42". For mawk and gawk: awk -f w1.awk w1.txt
BEGIN { FS = "; " }
{
	name = substr($1, 7)
	first = substr(name, 1, index(name, " ") - 1)
	last = name
	sub(/.* /, "", last)
	print last ", " first "|" substr($2, 6)
}
