// Number-to-text conversions of the tick labels, the mouse read-out and the main window.

#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace lattisim {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct TextCase {
    double Value;
    const char* Expected;
};

TEST(GeneralText, WritesUpTo15SignificantDigits) {
    const TextCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {123.456, "123.456"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"}, // 0.30000000000000004 at 17 digits
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {-98765.4321, "-98765.4321"},
        {9.999999999999999, "10"}, // the rounding carries into a new digit
        {0.00001, "0.00001"},
        {0.000012345, "0.000012345"},
        {1.23456789012345e-5, "0.0000123456789012345"}, // not below 0.00001
        {9.9999999999999999e-6, "0.00001"},             // rounds up to the fixed form's limit
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(GeneralText(c.Value), c.Expected) << "value " << c.Value;
}

TEST(GeneralText, SmallAndLongNumbersGoScientific) {
    const TextCase cases[] = {
        {0.0000099, "9.9E-6"},
        {1.23456789012345e-6, "1.23456789012345E-6"},
        {-1.5e-7, "-1.5E-7"},
        {1e-300, "1E-300"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {1e15, "1E15"}, // 16 integer digits
        {1234567890123456.0, "1.23456789012346E15"},
        {999999999999999.9, "1E15"}, // 15 nines and a carry
        {1e20, "1E20"},
        {-2.5e100, "-2.5E100"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(GeneralText(c.Value), c.Expected) << "value " << c.Value;
}

TEST(NumberText, NonFiniteValues) {
    EXPECT_EQ(GeneralText(NaN), "NaN");
    EXPECT_EQ(GeneralText(Inf), "Inf");
    EXPECT_EQ(GeneralText(-Inf), "-Inf");
    EXPECT_EQ(FormatReadout(NaN), "NaN");
    EXPECT_EQ(FormatReadout(-Inf), "-Inf");
    EXPECT_EQ(FixedText(Inf, 2), "Inf");
    EXPECT_EQ(IntegerText(-Inf), "-Inf");
    EXPECT_EQ(IntegerText(NaN), "NaN");
}

TEST(FormatReadout, ShortensTheGeneralText) {
    const TextCase cases[] = {
        {1.23456789012345e-6, "1.23E-6"},
        {1e20, "1E20"}, // a mantissa shorter than four characters stays
        {1234567890123456.0, "1.23E15"},
        {123.456789, "123.45"},
        {1.99999, "1.99"}, // truncated, not rounded
        {10.5, "10.5"},
        {0.00123456, "0.001234"},
        {0.000123456789, "0.0001234"},
        {1.23456789012345e-5, "0.00001234"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {42.0, "42"},
        {0.0, "0"},
        // the sign does not count as the first significant character
        {-0.00123456, "-0.001234"},
        {-123.456, "-123.45"},
        {-1.23456e-7, "-1.23E-7"},
        {-7.0, "-7"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(FormatReadout(c.Value), c.Expected) << "value " << c.Value;
}

TEST(FixedText, WritesExactlyTheGivenDecimals) {
    struct Case {
        double Value;
        int Decimals;
        const char* Expected;
    };
    const Case cases[] = {
        {3.14159, 2, "3.14"}, {2.0, 3, "2.000"},
        {-1.5, 1, "-1.5"},    {0.125, 2, "0.12"}, // an exact half goes to the even neighbour
        {1.005, 2, "1.00"},                       // the double lies just below 1.005
        {2.5, 0, "2"},        {1e20, 1, "100000000000000000000.0"},
        {5.0, -1, "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedText(c.Value, c.Decimals), c.Expected)
            << "value " << c.Value << ", " << c.Decimals << " decimals";
}

TEST(IntegerText, RoundsHalvesToEven) {
    const TextCase cases[] = {
        {2.5, "2"},    {3.5, "4"},           {-2.5, "-2"},
        {0.5, "0"},    {-0.4, "0"}, // -0 is written without its sign
        {1.4999, "1"}, {123456.7, "123457"}, {1e20, "100000000000000000000"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(IntegerText(c.Value), c.Expected) << "value " << c.Value;
}

// Restores the "C" locale even when an expectation fails.
class CommaLocale {
public:
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_ALL, name) != nullptr &&
                std::localeconv()->decimal_point[0] == ',') {
                Active = true;
                return;
            }
        std::setlocale(LC_ALL, "C");
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool Active = false;
};

TEST(NumberText, DecimalPointWhateverTheLocale) {
    CommaLocale locale;
    // scripts/install-deps.sh makes one: under CI its absence is a fault, not a reason to skip.
    if (!locale.Active && std::getenv("CI") != nullptr)
        FAIL() << "no locale with a decimal comma is installed";
    if (!locale.Active)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(GeneralText(2.5), "2.5");
    EXPECT_EQ(GeneralText(1.5e-7), "1.5E-7");
    EXPECT_EQ(FormatReadout(123.456789), "123.45");
    EXPECT_EQ(FixedText(1234.5, 2), "1234.50");
    EXPECT_EQ(IntegerText(1234567.0), "1234567");
}

TEST(NumberText, PowerDisplaysRoundToSevenDigitsBeforeTheirThreeDecimals) {
    const std::pair<double, const char*> cases[] = {
        {12345.6789, "12345.680"},  {1.23456789, "1.235"},
        {0.0123456, "0.012"},       {0, "0.000"},
        {-2.5, "-2.500"},           {999999.94, "999999.900"},
        {123456789.0, "123456789"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FixedPrecisionText(value, 7, 3), text) << value;
}

// What the user reads takes the language's mark; every form of the texts above keeps it right.
TEST(DecimalMark, ShownNumbersTakeTheMarkOfTheLanguage) {
    EXPECT_EQ(DecimalMarkFromText(","), DecimalMark::Comma);
    for (const char* other : {".", "", "None", ";", ",,"})
        EXPECT_EQ(DecimalMarkFromText(other), DecimalMark::Point) << other;

    const std::pair<std::string, const char*> comma[] = {
        {FixedText(0.2, 1), "0,2"},
        {FixedText(1, 7), "1,0000000"},
        {FixedPrecisionText(12345.6789, 7, 3), "12345,680"},
        {GeneralText(-1.5e-7), "-1,5E-7"},
        {FormatReadout(123.456789), "123,45"},
        {IntegerText(1234567.0), "1234567"},
        {GeneralText(Inf), "Inf"},
    };
    for (const auto& [text, shown] : comma) {
        EXPECT_EQ(WithDecimalMark(text, DecimalMark::Comma), shown);
        EXPECT_EQ(WithDecimalMark(text, DecimalMark::Point), text);
    }
}

// Typed numbers: the point everywhere, the comma too where the language writes it; a comma in
// English, two marks or a thousands group is refused rather than misread.
TEST(DecimalMark, TypedNumbersTakeThePointAndTheLanguagesMark) {
    const struct {
        const char* Text;
        std::optional<double> Point;
        std::optional<double> Comma;
    } cases[] = {
        {"1.5", 1.5, 1.5},
        {"1,5", std::nullopt, 1.5},
        {" -0,25 ", std::nullopt, -0.25},
        {"+2,5e3", std::nullopt, 2500},
        {"1.000", 1, std::nullopt}, // a thousand or one, in Hungarian: refused there
        {"-12.500", -12.5, std::nullopt},
        {"0.125", 0.125, 0.125},
        {"1.25", 1.25, 1.25},
        {"1.0000", 1, 1},
        {"1.000e2", 100, 100},
        {"1,000.5", std::nullopt, std::nullopt},
        {"1.000,5", std::nullopt, std::nullopt},
        {"1,5,0", std::nullopt, std::nullopt},
        {",", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"1 5", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseTypedNumber(c.Text, DecimalMark::Point), c.Point) << c.Text;
        EXPECT_EQ(ParseTypedNumber(c.Text, DecimalMark::Comma), c.Comma) << c.Text;
    }
}

} // namespace
} // namespace lattisim
