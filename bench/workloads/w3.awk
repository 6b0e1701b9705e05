# W3 lookup translation: "Name: John Smith; Age: 42; City: Springfield; Code: A17" becomes the
# name, a tab and the description of the code in the lookup file (codes it does not hold pass
# through). For mawk and gawk: awk -v luf=LufCodes.txt -f w3.awk w1.txt
BEGIN {
	FS = "; "
	# Lookup lines: CODE,"description"; lines starting with ";" are comments.
	while ((status = (getline line < luf)) > 0) {
		if (line == "" || substr(line, 1, 1) == ";") continue
		c = index(line, ",")
		data = substr(line, c + 1)
		if (substr(data, 1, 1) == "\"") data = substr(data, 2, length(data) - 2)
		desc[substr(line, 1, c - 1)] = data
	}
	if (status < 0) {
		print "w3.awk: cannot read the lookup file " luf > "/dev/stderr"
		exit 2
	}
	close(luf)
}
{
	code = substr($4, 7)
	print substr($1, 7) "\t" ((code in desc) ? desc[code] : code)
}
