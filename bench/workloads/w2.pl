# W2 CSV rebuild: 1017,"Smith, John",3,12.50,2007-03-05 becomes "Smith, John",1017,37.50.
# perl w2.pl w2.csv (a regular-expression CSV reader: Text::CSV is not in core Perl)
use strict;
use warnings;

open(my $in, '<:raw', $ARGV[0]) or die "w2.pl: $ARGV[0]: $!\n";
binmode STDOUT;
while (my $line = <$in>) {
    chomp $line;
    my @f;
    while (1) {
        if ($line =~ /\G"((?:[^"]|"")*)"/gc) {
            (my $value = $1) =~ s/""/"/g;
            push @f, $value;
        } else {
            $line =~ /\G([^,]*)/gc;
            push @f, $1;
        }
        last unless $line =~ /\G,/gc;
    }
    (my $name = $f[1]) =~ s/"/""/g;
    printf "\"%s\",%s,%.2f\n", $name, $f[0], $f[2] * $f[3];
}
