/*
 * Checks the game's text formatting with tables of input and expected output. FormatValue turns
 * one value into text by a format, and Format fills numbered placeholders in a whole text. Bad
 * formats and placeholders are part of the tables, because they must give readable text instead of
 * an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/shell/BigInteger.h"
#include "game/shell/Format.h"

using namespace game;

namespace {

struct ValueCase {
    FormatArg value;
    const char* format;
    const char* expected;
};

// One value in one format: the standard letters and the custom layouts the game's texts use.
TEST(FormatTest, ValueInFormat) {
    // Far beyond 64 bits, so the digits come out right only if no step passes through a machine
    // integer or a double.
    const BigInteger big = *BigInteger::Parse("123456789012345678901234567890");
    const BigInteger negativeBig = *BigInteger::Parse("-1000");
    // Rounding works on the shortest decimal digits, not on the binary value: 1.005 is stored
    // slightly below that, yet F2 gives 1.01. Halves go away from zero, so -2.5 becomes -3. A
    // negative number that rounds to zero loses its sign, as -0.001 does. X shows negative numbers
    // in 64 bits, hence sixteen F for -1. A format that is unknown or does not fit the value gives
    // the default text.
    const std::vector<ValueCase> cases = {
        // fixed point: shortest digits, halves away from zero
        {2.675, "F2", "2.68"},
        {12.345, "F2", "12.35"},
        {1.005, "F2", "1.01"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {3.14159, "F", "3.14"},
        {1.0, "f2", "1.00"},
        {1e20, "F2", "100000000000000000000.00"},
        {1.23e-5, "F2", "0.00"},
        {-0.001, "F2", "0.00"},
        {9.995, "F2", "10.00"},
        {7, "F2", "7.00"},
        {1.5f, "F4", "1.5000"},
        {0.1f, "F9", "0.100000000"},
        {big, "F1", "123456789012345678901234567890.0"},
        // thousands
        {1234567, "N0", "1,234,567"},
        {-1234567, "N0", "-1,234,567"},
        {999.5, "N0", "1,000"},
        {1234.5, "N2", "1,234.50"},
        {0.5, "N2", "0.50"},
        {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
        {big, "N0", "123,456,789,012,345,678,901,234,567,890"},
        {0.1234, "P1", "12.3 %"},
        {-0.5, "P0", "-50 %"},
        // whole numbers with a minimum of digits
        {7, "D2", "07"},
        {-5, "D3", "-005"},
        {123, "D2", "123"},
        {0, "D3", "000"},
        {negativeBig, "D6", "-001000"},
        {std::uint64_t{42}, "D4", "0042"},
        {1.5, "D2", "1.5"}, // does not fit a float: default text
        // other standard letters
        {12345.0, "E2", "1.23E+004"},
        {0.00012, "e1", "1.2e-004"},
        {0.0, "E2", "0.00E+000"},
        {12345.0, "G3", "1.23E+04"},
        {0.5, "G3", "0.5"},
        {1e15, "R", "1E+15"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFFFFFFFFFF"},
        {2.5, "X", "2.5"},
        {5, "Q2", "5"},
        {5, "F1000", "5"},
        // custom layouts
        {5, "00", "05"},
        {123, "00", "123"},
        {5.5, "00", "06"},
        {-3, "00", "-03"},
        {42, "000000", "000042"},
        {0.05, "0.0", "0.1"},
        {2.25, "0.0", "2.3"},
        {12.345, "0.00", "12.35"},
        {1234567.89, "#,###0.#", "1,234,567.9"},
        {12.04, "#,###0.#", "12"},
        {0.0, "#,###0.#", "0"},
        {0.25, "#,###0.#", "0.3"},
        {0.0, "#,###.#", ""},
        {0.5, "#,###.#", ".5"},
        {1.5, ".00", "1.50"},
        {0.5, ".00", ".50"},
        {1234.56, "#,###.#", "1,234.6"},
        {1234.5, "0,0.0", "1,234.5"},
        {5, "0,0.0", "05.0"},
        {1234567, "#,0.0", "1,234,567.0"},
        {1234567, "#,##0,", "1,235"},
        {0.256, "0%", "26%"},
        {5, "'x'0", "x5"},
        {5, "\\#0", "#5"},
        {5, "abc", "abc"},
        {-0.001, "0.00", "0.00"},
        {-5, "#;(#);zero", "(5)"},
        {0, "#;(#);zero", "zero"},
        {5, "#;(#);zero", "5"},
        {-0.001, "0.0;(0.0)", "0.0"},
        {12345.0, "0.0E+0", "12345"}, // exponent layouts are not used: default text
        // values that ignore formats or have no digits
        {std::nan(""), "F2", "NaN"},
        {std::numeric_limits<double>::infinity(), "N0", "Infinity"},
        {-std::numeric_limits<float>::infinity(), "0.0", "-Infinity"},
        {"abc", "F2", "abc"},
        {true, "D2", "True"},
        {'x', "00", "x"},
    };
    // In the custom layouts, 0 forces a digit and # shows one only if needed, so 0.5 in "#,###.#"
    // is ".5" and 0 is empty. A comma at the end divides by a thousand: 1234567 becomes 1234.567
    // and is shown as 1,235. Semicolons separate positive, negative and zero, so -5 gives "(5)",
    // but -0.001 in "0.0;(0.0)" rounds to zero first and takes the positive part.
    for (const ValueCase& c : cases) {
        // The format goes into the message because several cases expect the same text.
        EXPECT_EQ(FormatValue(c.value, c.format), c.expected) << "format \"" << c.format << "\"";
    }
}

// Default texts: what "{0}" shows for each kind of value.
TEST(FormatTest, DefaultTexts) {
    const BigInteger big = *BigInteger::Parse("-98765432109876543210");
    // A std::string, to cover that type besides the character pointers used elsewhere.
    const std::string text = "text";
    // Doubles stay plain up to fifteen digits, and 1e15 switches to an exponent. A float is
    // written with its own shortest digits, so 0.1f is "0.1" and not the longer text of the same
    // value as a double. Negative zero shows no sign, and a null character pointer gives an empty
    // text.
    const std::vector<ValueCase> cases = {
        {std::numeric_limits<std::uint64_t>::max(), "", "18446744073709551615"},
        {std::int16_t{-12}, "", "-12"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {0.1 + 0.2, "", "0.30000000000000004"},
        {0.1f, "", "0.1"},
        {-0.0, "", "0"},
        {1e-5, "", "1E-05"},
        {false, "", "False"},
        {big, "", "-98765432109876543210"},
        {text, "", "text"},
        {static_cast<const char*>(nullptr), "", ""},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(FormatValue(c.value, c.format), c.expected) << c.expected;
    }
}

// Whole texts: placeholders, alignment, escaped braces and what stays as text.
TEST(FormatTest, CompositeTexts) {
    struct Case {
        // Filled while the table is built, so an exception from Format would end the test before
        // the loop starts.
        std::string got;
        const char* expected;
    };
    // Widths count characters, not bytes: the two Korean syllables take six bytes but get two
    // spaces to fill four places. A width that is too small cuts nothing. A percent sign outside
    // the braces is plain text and does not multiply by a hundred. In "{0:F2{1}}" the outer
    // placeholder is broken and stays as text, while the inner {1} is still filled with 2, which
    // gives "{0:F22}".
    const std::vector<Case> cases = {
        {Format("{0:F2}e{1}", 1.2345, 15), "1.23e15"},
        {Format("{1} / {0}", 3, 10), "10 / 3"},
        {Format("x{0:N0}", 1500), "x1,500"},
        {Format("rank_name_{0:00}", 4), "rank_name_04"},
        {Format("url({0:000000}):{1}", 42, "a"), "url(000042):a"},
        {Format("{0}{1:00000000}", "id", 123), "id00000123"},
        {Format("{0:0.00}%", 45.678), "45.68%"},
        {Format("{0} {0}", "twice"), "twice twice"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{0,6:F1}]", 2.25), "[   2.3]"},
        {Format("[{0 , 3}]", 1), "[  1]"},
        {Format("[{0,4}]", "한글"), "[  한글]"},
        {Format("[{0,2}]", "wide"), "[wide]"},
        {Format("{{0}} {0}", 7), "{0} 7"},
        {Format("}}{{"), "}{"},
        // malformed or unmatched: kept as text, never thrown
        {Format("{3} of {0}", 1), "{3} of 1"},
        {Format("{0", 1), "{0"},
        {Format("{a}{0}", 1), "{a}1"},
        {Format("{-1}", 1), "{-1}"},
        {Format("lone } brace", 1), "lone } brace"},
        {Format("{0:F2{1}}", 1, 2), "{0:F22}"},
        {Format("{9999999}", 1), "{9999999}"},
        {Format("{0,99999}", 1), "{0,99999}"},
        {Format("no placeholders"), "no placeholders"},
        {Format(""), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
}

} // namespace
