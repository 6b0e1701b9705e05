# W1 field extraction: "Name: John Smith; Age: 42; City: Springfield; Code: A17" becomes
# "Smith, John|42". perl w1.pl w1.txt
use strict;
use warnings;

open(my $in, '<:raw', $ARGV[0]) or die "w1.pl: $ARGV[0]: $!\n";
binmode STDOUT;
while (my $line = <$in>) {
    chomp $line;
    my ($name, $age) = split /; /, $line, 3;
    $name = substr($name, 6);
    my $first = substr($name, 0, index($name, ' '));
    my $last = substr($name, rindex($name, ' ') + 1);
    print $last, ', ', $first, '|', substr($age, 5), "\n";
}
