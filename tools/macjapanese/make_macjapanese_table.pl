#!/usr/bin/perl
# Writes the MacJapanese byte-to-text table of src/Classes/Exchange
# (KTMacJapaneseTable.cpp) from the MacJapanese mapping of Perl's Encode:
# every single byte and every two-byte code that the encoding defines, with
# the one to five UTF-16 units it reads as, and whether writing those units
# gives that code back. Run from the source root:
#   perl tools/macjapanese/make_macjapanese_table.pl > src/Classes/Exchange/KTMacJapaneseTable.cpp
use strict;
use warnings;
use Encode;

my @rows;
sub add {
    my ($code, $bytes) = @_;
    my $text = decode('MacJapanese', $bytes, sub { '' });
    return unless length $text;
    my @units = map { ord } split //, $text;
    die sprintf("code %X reads outside the BMP\n", $code) if grep { $_ > 0xFFFF } @units;
    # The code that writing the text gives back is the one the encoder uses.
    my $back = encode('MacJapanese', $text, sub { '' });
    my $canonical = $back eq $bytes ? 1 : 0;
    push @rows, sprintf('    {0x%04X, %d, %d, {%s}},', $code, $canonical, scalar @units,
                        join(', ', map { sprintf '0x%04X', $_ } @units));
}
for my $b (0x00 .. 0xFF) {
    next if ($b >= 0x81 && $b <= 0x9F) || ($b >= 0xE0 && $b <= 0xFC);
    add($b, chr($b));
}
for my $h ((0x81 .. 0x9F), (0xE0 .. 0xFC)) {
    for my $l ((0x40 .. 0x7E), (0x80 .. 0xFC)) {
        add(($h << 8) | $l, chr($h) . chr($l));
    }
}
print <<'HEAD';
// The MacJapanese table: each byte or two-byte code and the UTF-16 units it
// reads as, in code order. Written by tools/macjapanese/make_macjapanese_table.pl;
// do not edit by hand.
#include "KTMacJapaneseTable.h"

const KTMacJapaneseMapping kMacJapaneseTable[] = {
HEAD
print join("\n", @rows), "\n};\n\n";
print "const int kMacJapaneseTableSize = int(sizeof(kMacJapaneseTable) / sizeof(kMacJapaneseTable[0]));\n";
