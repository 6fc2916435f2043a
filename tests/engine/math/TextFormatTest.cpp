/*
 * Checks how numbers become text and how text patterns are filled in, as a single table of results
 * and expected strings. The rows cover ToText for the shortest usual form, ToFixed for a set
 * number of decimals, and FormatText for numbered placeholders, which uses the same number forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/TextFormat.h"

namespace engine {
namespace {

TEST(MathTextFormatTest, NumbersAndPatterns) {
    struct Row {
        std::string got;
        std::string want;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::string name = "Ork";
    // ToText keeps up to seven significant digits and drops trailing zeros; it changes to an
    // exponent from 1e7 upward and for the rows below 0.0001. ToFixed rounds halves away from
    // zero, so 2.5 gives 3 and -2.5 gives -3, but it works on the stored value, which may lie just
    // under a half. A result that rounds to zero loses its minus sign, and a negative number of
    // decimals counts as none. FormatText leaves a placeholder as written when its index has no
    // argument or its format is not understood.
    const std::vector<Row> rows = {
        {ToText(2.5f), "2.5"},
        {ToText(246.0f), "246"},
        {ToText(1.5699999f), "1.57"},
        {ToText(0.1f), "0.1"},
        {ToText(0.0f), "0"},
        {ToText(-0.0f), "0"},
        {ToText(-3.25f), "-3.25"},
        {ToText(1234567.0f), "1234567"},
        {ToText(9999999.0f), "9999999"},
        {ToText(0.01f), "0.01"},  // 0.00999999977...: the carry moves the exponent
        {ToText(1.99999988f), "2"},
        {ToText(1e7f), "1E+07"},
        {ToText(12345678.0f), "1.234568E+07"},
        {ToText(0.0001f), "0.0001"},
        {ToText(1.234568e-05f), "1.234568E-05"},
        {ToText(1e-5f), "1E-05"},
        {ToText(3.4028235e38f), "3.402823E+38"},
        {ToText(1.4e-45f), "1.401298E-45"},
        {ToText(std::nanf("")), "NaN"},
        {ToText(inf), "Infinity"},
        {ToText(-inf), "-Infinity"},
        {ToText(-42), "-42"},
        {ToText(std::numeric_limits<int>::min()), "-2147483648"},
        {ToFixed(2.5f, 0), "3"},
        {ToFixed(-2.5f, 0), "-3"},
        {ToFixed(3.5f, 0), "4"},
        {ToFixed(0.25f, 1), "0.3"},
        {ToFixed(0.35f, 1), "0.3"},  // 0.35f is 0.3499999940...
        {ToFixed(1.0f, 1), "1.0"},
        {ToFixed(-0.4f, 0), "0"},
        {ToFixed(-0.04f, 1), "0.0"},
        {ToFixed(9.96f, 1), "10.0"},
        {ToFixed(-3.0f, 0), "-3"},
        {ToFixed(1e10f, 0), "10000000000"},
        {ToFixed(1.5f, -2), "2"},
        {ToFixed(inf, 1), "Infinity"},
        {FormatText("{0} of {1}", 3, 10), "3 of 10"},
        {FormatText("{1}{0}{1}", "a", name), "OrkaOrk"},
        {FormatText("speed {0}", 1.5699999f), "speed 1.57"},
        {FormatText("{0}|{1}", true, false), "True|False"},
        {FormatText("{0:F1} s", 2.25f), "2.3 s"},
        {FormatText("{0:F0}%", 49.5f), "50%"},
        {FormatText("{0:F2}", 7), "7.00"},
        {FormatText("{0:F}", 1.0f), "1.00"},
        {FormatText("{{0}} is {0}", 1), "{0} is 1"},
        {FormatText("{0} and {1}", 1), "1 and {1}"},
        {FormatText("{}", 1), "{}"},
        {FormatText("{x}{0}", 1), "{x}1"},
        {FormatText("{0:X4}", 1), "{0:X4}"},
        {FormatText("{0", 1), "{0"},
        {FormatText("{-1}", 1), "{-1}"},
        {FormatText("{99999999999999999999}", 1), "{99999999999999999999}"},
        {FormatText("no args {0}"), "no args {0}"},
        {FormatText("lone } brace", 1), "lone } brace"},
    };
    // The rows need no labels, since a failure prints both strings.
    for (const Row& row : rows) EXPECT_EQ(row.got, row.want);
}

} // namespace
} // namespace engine
