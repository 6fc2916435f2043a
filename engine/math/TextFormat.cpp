/*
 * Turns numbers and brace patterns into text, rounding on decimal digit strings instead of leaving
 * it to the C library. A float is first printed in full by snprintf; the digits are then cut,
 * rounded half away from zero and laid out in plain, exponent or fixed form. FormatTextArgs scans
 * a pattern, has ParsePlaceholder read what stands between the braces and asks the chosen argument
 * for its general or fixed text, which for floats leads back to ToText and ToFixed. Nothing is
 * shared between calls.
 */
#include "engine/math/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace engine {

namespace {

// Used twice by ToText: as the number of digits kept and as the exponent where exponent form
// begins, so a plain whole part has at most 7 digits.
constexpr int kGeneralDigits = 7;
// Must stay below kExactDecimals, because ToFixed also reads the digit after the last one it
// keeps.
constexpr int kMaxDecimals = 99;
// A float's exact decimal expansion has at most 105 significant digits and 149 decimals, so these
// precisions print it without any rounding by the C library; we round it ourselves.
constexpr int kExactSignificant = 120;
constexpr int kExactDecimals = 150;

std::optional<std::string> NonFinite(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0.0f ? "Infinity" : "-Infinity";
    return std::nullopt;
}

// Adds one unit in the last place of a decimal digit string; true when it carried out of the
// front ("999" → "000").
bool Increment(std::string& digits) {
    // Works from the last digit: a 9 becomes 0 and carries on, the first other digit absorbs the
    // carry ("1299" → "1300"). The length never changes, so on true the caller has to put the
    // leading 1 in front.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// Significant digits d1 d2 d3 ... of a positive finite value, worth d1.d2d3... × 10^exponent.
struct Scientific {
    // No point is stored: 1234.5 is "12345" with exponent 3. For a positive value the first digit
    // is not 0.
    std::string digits;
    int exponent = 0;
};

Scientific ExactScientific(double magnitude) {
    char buffer[256];
    // The output looks like "2.5000...e+00". With 120 decimals it takes well under the 256 bytes
    // of the buffer.
    std::snprintf(buffer, sizeof buffer, "%.*e", kExactSignificant, magnitude);
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    Scientific s;
    // Joins the digit before the point to those after it; the exponent that follows is parsed with
    // its sign.
    s.digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    s.exponent = std::stoi(std::string(text.substr(e + 1)));
    return s;
}

// Needs a positive magnitude and a keep below the number of digits printed. Since the expansion is
// exact, the first dropped digit alone tells whether the rest is at least a half.
Scientific RoundedScientific(double magnitude, std::size_t keep) {
    Scientific s = ExactScientific(magnitude);
    const bool up = s.digits[keep] >= '5';
    s.digits.resize(keep);
    if (up && Increment(s.digits)) {
        // The carry left only zeros, so a 1 in front and one zero less keep the length while the
        // exponent grows. The float 0.0001 is really 9.99999974...e-5: seven nines round up to
        // "1000000" with exponent -4.
        s.digits.insert(s.digits.begin(), '1');
        s.digits.pop_back();
        ++s.exponent;
    }
    // A digit other than 0 is always found, as the first one is never 0 here.
    const std::size_t last = s.digits.find_last_not_of('0');
    s.digits.resize(last + 1);
    return s;
}

std::string ExponentForm(const Scientific& s) {
    std::string out(1, s.digits[0]);
    // In the second append, 1 is the position to start from, not a count: it adds everything after
    // the first digit.
    if (s.digits.size() > 1) out.append(1, '.').append(s.digits, 1);
    const int magnitude = std::abs(s.exponent);
    out += s.exponent < 0 ? "E-" : "E+";
    // The exponent gets at least two digits: "1.5E-05", but "1.5E+10".
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
}

// Three layouts: "123" with exponent -3 gives "0.00123", "12" with exponent 3 is padded to "1200",
// and "12345" with exponent 2 is split into "123.45".
std::string PlainForm(const Scientific& s) {
    if (s.exponent < 0) return std::string("0.").append(static_cast<std::size_t>(-s.exponent - 1), '0').append(s.digits);
    const std::size_t whole = static_cast<std::size_t>(s.exponent) + 1;
    if (s.digits.size() <= whole) return s.digits + std::string(whole - s.digits.size(), '0');
    return s.digits.substr(0, whole) + "." + s.digits.substr(whole);
}

struct Placeholder {
    std::size_t index = 0;
    // Empty means general format; a value, even 0, asks for fixed point.
    std::optional<int> decimals;
};

// The inside of "{...}": an index, optionally ":F" with up to two digits. Anything else is refused.
std::optional<Placeholder> ParsePlaceholder(std::string_view body) {
    const std::size_t colon = body.find(':');
    const std::string_view index = body.substr(0, colon);
    // The limit of six digits keeps stoul from overflowing on a long run of digits.
    if (index.empty() || index.size() > 6) return std::nullopt;
    if (!std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    Placeholder p;
    p.index = std::stoul(std::string(index));
    if (colon == std::string_view::npos) return p;
    const std::string_view format = body.substr(colon + 1);
    // "{0:}" counts as "{0}".
    if (format.empty()) return p;
    if (format[0] != 'F' && format[0] != 'f') return std::nullopt;
    const std::string_view digits = format.substr(1);
    if (digits.size() > 2) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    p.decimals = digits.empty() ? 2 : std::stoi(std::string(digits));
    return p;
}

} // namespace

std::string ToText(float v) {
    if (const auto special = NonFinite(v)) return *special;
    // Zero has no leading non-zero digit for RoundedScientific to work with. This also catches -0,
    // which compares equal to 0.
    if (v == 0.0f) return "0";
    const Scientific s = RoundedScientific(std::fabs(static_cast<double>(v)), kGeneralDigits);
    // Uses the exponent after rounding, so 0.0001, stored slightly below 1e-4, still prints as
    // "0.0001".
    const std::string body = s.exponent < -4 || s.exponent >= kGeneralDigits ? ExponentForm(s) : PlainForm(s);
    return v < 0.0f ? std::string("-").append(body) : body;
}

std::string ToText(double v) { return ToText(static_cast<float>(v)); }

std::string ToText(int v) { return std::to_string(v); }

std::string ToFixed(float v, int decimals) {
    if (const auto special = NonFinite(v)) return *special;
    const std::size_t places = static_cast<std::size_t>(std::clamp(decimals, 0, kMaxDecimals));
    char buffer[256];
    // The largest float has 39 digits before the point, so the text with 150 decimals still fits
    // the buffer.
    std::snprintf(buffer, sizeof buffer, "%.*f", kExactDecimals, std::fabs(static_cast<double>(v)));
    const std::string_view text(buffer);
    const std::size_t point = text.find('.');
    // Dropping the point lets a carry run from the decimals into the whole part: 9.96 to one place
    // is "99", rounds to "100" and is split again as "10.0".
    std::string digits = std::string(text.substr(0, point)) + std::string(text.substr(point + 1, places));
    if (text[point + 1 + places] >= '5' && Increment(digits)) digits.insert(digits.begin(), '1');
    // Tested after rounding, so -0.04 to one place loses its sign and gives "0.0".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    const std::size_t whole = digits.size() - places;
    std::string out = v < 0.0f && !zero ? "-" : "";
    out.append(digits, 0, whole);
    if (places > 0) out.append(1, '.').append(digits, whole);
    return out;
}

std::string TextArg::Text() const {
    if (const float* f = std::get_if<float>(&value_)) return ToText(*f);
    if (const long long* i = std::get_if<long long>(&value_)) return std::to_string(*i);
    if (const bool* b = std::get_if<bool>(&value_)) return *b ? "True" : "False";
    // Only the string alternative is left by now.
    return std::get<std::string>(value_);
}

std::string TextArg::Fixed(int decimals) const {
    if (const float* f = std::get_if<float>(&value_)) return ToFixed(*f, decimals);
    const long long* i = std::get_if<long long>(&value_);
    // Integers never pass through float here, so large ones keep all their digits.
    if (i == nullptr || decimals <= 0) return Text();
    return std::to_string(*i).append(1, '.').append(static_cast<std::size_t>(std::min(decimals, kMaxDecimals)), '0');
}

std::string FormatTextArgs(std::string_view pattern, std::span<const TextArg> args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and is not
        // expanded.
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            i += 2;
            continue;
        }
        // A single '}' is ordinary text too.
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        const auto placeholder = close == std::string_view::npos
                                     ? std::nullopt
                                     : ParsePlaceholder(pattern.substr(i + 1, close - i - 1));
        // Unusable: keep the brace and go on, so the rest of the text is still expanded.
        if (!placeholder || placeholder->index >= args.size()) {
            // Only the brace is consumed: in "{x {0}" the body "x {0" is refused, yet the later
            // "{0}" is still found.
            out += c;
            ++i;
            continue;
        }
        const TextArg& arg = args[placeholder->index];
        // The inserted text goes straight to the output and is not scanned again, so braces inside
        // an argument stay as they are.
        out += placeholder->decimals ? arg.Fixed(*placeholder->decimals) : arg.Text();
        i = close + 1;
    }
    return out;
}

} // namespace engine
