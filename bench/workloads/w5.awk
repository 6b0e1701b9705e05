# W5 log filter: the lines at level ERROR of a service log, each as its time stamp, path and
# status. For mawk and gawk: cat w5.log | awk -f w5.awk
$4 == "level=ERROR" { print $1, $5, $6 }
