#pragma once

#include <string>

namespace lattisim {

// Number-to-text conversions of the displays. All of them write "." as the decimal separator,
// whatever the C or C++ locale says, and write non-finite values as "NaN", "Inf" and "-Inf".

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
