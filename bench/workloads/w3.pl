# W3 lookup translation: "Name: John Smith; Age: 42; City: Springfield; Code: A17" becomes the
# name, a tab and the description of the code in the lookup file (codes it does not hold pass
# through). perl w3.pl LufCodes.txt w1.txt
use strict;
use warnings;

my %desc;
open(my $luf, '<:raw', $ARGV[0]) or die "w3.pl: $ARGV[0]: $!\n";
while (my $line = <$luf>) {
    chomp $line;
    next if $line eq '' || $line =~ /^;/;
    my ($key, $data) = split /,/, $line, 2;
    $data =~ s/^"(.*)"$/$1/;
    $desc{$key} = $data;
}
close $luf;

open(my $in, '<:raw', $ARGV[1]) or die "w3.pl: $ARGV[1]: $!\n";
binmode STDOUT;
while (my $line = <$in>) {
    chomp $line;
    my @f = split /; /, $line;
    my $code = substr($f[3], 6);
    print substr($f[0], 6), "\t", $desc{$code} // $code, "\n";
}
