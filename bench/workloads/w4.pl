# W4 fixed-width binary: records of 64 bytes become the little-endian signed 32-bit number at
# offset 0, a tab, and bytes 5 to 24 without leading and trailing blanks. perl w4.pl w4.bin
use strict;
use warnings;

open(my $in, '<:raw', $ARGV[0]) or die "w4.pl: $ARGV[0]: $!\n";
binmode STDOUT;
local $/ = \64;
while (my $record = <$in>) {
    my ($number, $text) = unpack('l< a20', $record);
    $text =~ s/^ +//;
    $text =~ s/ +$//;
    print $number, "\t", $text, "\n";
}
