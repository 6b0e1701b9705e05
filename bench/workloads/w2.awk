# W2 CSV rebuild: 1017,"Smith, John",3,12.50,2007-03-05 becomes "Smith, John",1017,37.50.
# For mawk and gawk (no FPAT, so a small CSV reader): awk -f w2.awk w2.csv

# Splits a CSV line into f[1..n] and returns n. A quoted field may hold commas and doubled
# quotes.
function csv_split(s, f,    n, q, p) {
	n = 0
	while (1) {
		n++
		if (substr(s, 1, 1) == "\"") {
			f[n] = ""
			s = substr(s, 2)
			while ((q = index(s, "\"")) > 0) {
				if (substr(s, q + 1, 1) == "\"") {
					f[n] = f[n] substr(s, 1, q)
					s = substr(s, q + 2)
				} else {
					f[n] = f[n] substr(s, 1, q - 1)
					s = substr(s, q + 1)
					break
				}
			}
			if (s == "") return n
			s = substr(s, 2)
		} else {
			p = index(s, ",")
			if (p == 0) {
				f[n] = s
				return n
			}
			f[n] = substr(s, 1, p - 1)
			s = substr(s, p + 1)
		}
	}
}

{
	csv_split($0, f)
	name = f[2]
	gsub(/"/, "\"\"", name)
	printf "\"%s\",%s,%.2f\n", name, f[1], f[3] * f[4]
}
