#!/usr/bin/env bash
# Fails when code converts between floating-point numbers and text through the
# C library's locale. The plant's host runs under pt_BR.UTF-8 and switches the
# C library to it (decimal ','), so strtod stops at a '.', printf's %f/%e/%g
# write ',' and std::to_string of a double follows: values then go wrong without
# any error. Use std::to_chars / std::from_chars (db/NumberText.h) or Qt's
# C-locale conversions instead. Integer formatting (%d, %02d, to_string of an
# integer) is harmless and allowed.
#
# usage: check-locale.sh [DIR ...]   (default: src apps of the project)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if (($# == 0)); then set -- "$ROOT/src" "$ROOT/apps"; fi

exec perl -e '
use strict;
use warnings;
use File::Find;

my @files;
for my $dir (@ARGV) {
    die "check-locale: no such folder: $dir\n" unless -d $dir;
    find({ no_chdir => 1, wanted => sub {
        push @files, $File::Find::name if -f $_ && /\.(?:c|cc|cpp|cxx|h|hh|hpp)$/;
    } }, $dir);
}

# Comments become blanks (newlines kept, so line numbers stay right); string
# and character literals are kept in one copy and blanked in the other.
sub strip {
    my ($text) = @_;
    my ($code, $bare) = ("", "");
    my $re = qr{ (//[^\n]*) | (/\*.*?\*/) | ("(?:\\.|[^"\\\n])*") | (\x27(?:\\.|[^\x27\\\n])*\x27) | ([^/"\x27]+|.) }xs;
    while ($text =~ /$re/g) {
        if (defined $1 || defined $2) {
            (my $blank = defined $1 ? $1 : $2) =~ s/[^\n]/ /g;
            $code .= $blank; $bare .= $blank;
        } elsif (defined $3 || defined $4) {
            my $lit = defined $3 ? $3 : $4;
            $code .= $lit;
            $bare .= substr($lit, 0, 1) . (" " x (length($lit) - 2)) . substr($lit, -1);
        } else {
            $code .= $5; $bare .= $5;
        }
    }
    return ($code, $bare);
}

# The text of the call whose "(" is at $open, up to its matching ")".
sub call_args {
    my ($text, $open) = @_;
    my $depth = 0;
    for (my $i = $open; $i < length $text; ++$i) {
        my $c = substr($text, $i, 1);
        ++$depth if $c eq "(";
        --$depth if $c eq ")";
        return substr($text, $open + 1, $i - $open - 1) if $depth == 0;
    }
    return substr($text, $open + 1);
}

sub line_of { my ($text, $pos) = @_; return 1 + (substr($text, 0, $pos) =~ tr/\n//); }

my $float_conversion = qr{%[-+ #0\x27]*(?:\d+|\*)?(?:\.(?:\d*|\*))?(?:hh|h|ll|l|L|q|j|z|t)?[fFeEgGaA]};
my $float_literal = qr{(?<![\w.])(?:\d+\.\d*|\.\d+|\d+[eE][-+]?\d+)(?:[eE][-+]?\d+)?[fFlL]?(?![\w.])};
my $float_call = qr{\b(?:asDouble|asFloat|toDouble|toFloat|sqrt|pow|floor|ceil|fabs|trunc|fmod|exp|log|log10)\s*\(};

# A floating value made whole before it is written: harmless.
my $integer_cast = qr{^\s*(?:static_cast\s*<\s*(?:(?:unsigned\s+)?(?:int|long(?:\s+long)?|short)|u?int(?:8|16|32|64)_t|size_t)\s*>|(?:int|long|u?int(?:8|16|32|64)_t|size_t)\s*\(|std::l?lround\s*\()};

my @found;
for my $file (sort @files) {
    open(my $fh, "<", $file) or die "check-locale: cannot read $file: $!\n";
    my $text = do { local $/; <$fh> };
    close $fh;
    my ($code, $bare) = strip($text);
    my %floats = map { $_ => 1 } ($bare =~ /\b(?:long\s+double|double|float)\s*[&*]?\s*(\w+)\s*[=;,)({\[]/g);

    while ($bare =~ /\b(strtod|strtof|strtold|atof|stod|stof|stold|wcstod|wcstof|wcstold)\s*\(/g) {
        push @found, "$file:" . line_of($bare, $-[0]) . ": $1 reads the decimal point of the C locale";
    }
    while ($bare =~ /\blocale\s*::\s*global\s*\(/g) {
        push @found, "$file:" . line_of($bare, $-[0]) . ": std::locale::global makes every stream follow the user\x27s locale";
    }
    while ($bare =~ /\b((?:v?(?:s|sn|f|d|as)?printf)|(?:v?[sf]?scanf))\s*\(/g) {
        my ($name, $open, $line) = ($1, $+[0] - 1, line_of($bare, $-[0]));
        my $args = call_args($code, $open);
        for my $lit ($args =~ /"((?:\\.|[^"\\])*)"/g) {
            (my $format = $lit) =~ s/%%//g;
            if ($format =~ /$float_conversion/) {
                push @found, "$file:$line: $name with \"$&\" follows the C locale";
                last;
            }
        }
    }
    while ($bare =~ /\bto_w?string\s*\(/g) {
        my $args = call_args($code, $+[0] - 1);
        my $line = line_of($bare, $-[0]);
        next if $args =~ $integer_cast;
        my @names = grep { $floats{$_} } ($args =~ /\b([A-Za-z_]\w*)\b(?!\s*\()/g);
        if ($args =~ $float_literal || $args =~ /\b(?:double|float)\b/ || $args =~ $float_call || @names) {
            push @found, "$file:$line: to_string of a floating value follows the C locale";
        }
    }
}

if (@found) {
    print STDERR "$_\n" for @found;
    print STDERR "check-locale: " . scalar(@found) . " locale-dependent number conversion(s); use std::to_chars/std::from_chars (db/NumberText.h) or Qt\x27s C-locale conversions\n";
    exit 1;
}
print "check-locale: no locale-dependent number conversion in " . scalar(@files) . " files\n";
' "$@"
