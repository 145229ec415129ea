#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lattisim {

// Number-to-text conversions of the displays. All of them write "." as the decimal separator,
// whatever the C or C++ locale says, and write non-finite values as "NaN", "Inf" and "-Inf".
// What the user reads takes the decimal mark of the user's language afterwards
// (WithDecimalMark); files, the history and the runner keep the point.

// The mark between a number's whole part and its fraction as the user's language writes it: a
// point in English, a comma in Hungarian (0,2 ms). The catalogue says which (DecimalMarkOf in
// MessageText.h), never the C or C++ locale, so that tests and the runner stay the same
// everywhere.
enum class DecimalMark : char { Point = '.', Comma = ',' };

// The mark a catalogue entry names: "," is the comma; anything else, a missing entry included,
// the point.
DecimalMark DecimalMarkFromText(std::string_view text);

// A number's text, as the functions below write it, with its decimal point written as the mark
// ("0.2" becomes "0,2"). Their texts hold no other point.
std::string WithDecimalMark(std::string text, DecimalMark mark);

// A blank a typed number may have around it: a space or a tab.
bool IsTypedBlank(char c);

// A number the user typed: blanks around it, an optional sign, digits with an optional fraction
// and exponent. The point always separates the fraction; where the mark is the comma, a comma
// does too ("1,5" and "1.5" are both one and a half), but a point that could group thousands
// ("1.000", "12.500") is refused there, as a reader may mean a thousand by it. Where the mark is
// the point a comma is refused, as English uses it to group thousands ("1,000"). Texts that
// give no finite double ("nan", "inf", 1e999, "1,000.5") are refused.
std::optional<double> ParseTypedNumber(std::string_view text, DecimalMark mark);

// The general form of the tick labels: up to 15 significant digits without trailing zeros,
// fixed notation unless the magnitude is below 0.00001 or has more than 15 integer digits, then
// mantissa, "E" and exponent (1.23456789012345E-5, 1E20).
std::string GeneralText(double v);

// The mouse read-out of the plot window: GeneralText shortened to about four significant
// characters (1.23E-5, 0.001234), or to two truncated decimals from 1 upward (123.45).
std::string FormatReadout(double v);

// Fixed notation with exactly `decimals` decimals (a negative count counts as 0).
std::string FixedText(double v, int decimals);

// Fixed notation as the main window's power displays use it: v rounded to `precision`
// significant digits, then written with `decimals` decimals; a number with more integer
// digits than `precision` is written in the general form.
std::string FixedPrecisionText(double v, int precision, int decimals);

// v rounded to the nearest integer, halves to even, written without decimals.
std::string IntegerText(double v);

// The fewest significant digits that read back as exactly v, in printf's %g form
// (5e+300, 1.2345678901234567e+20, 0.1); non-finite values as "inf", "-inf" and "nan".
std::string RoundTripText(double v);

} // namespace lattisim
