#pragma once
#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// General format, at most 7 significant digits, no trailing zeros: 2.5 → "2.5", 1e7 → "1E+07",
// 1e-5 → "1E-05" (exponent form below 1e-4 and from 1e7 on); "NaN", "Infinity", "-Infinity";
// -0 → "0". Ties at the 7th digit round away from zero.
std::string ToText(float v);
// As ToText(float) on the value rounded to float.
std::string ToText(double v);
// Plain decimal.
std::string ToText(int v);
// Fixed point with decimals (clamped to [0, 99]) digits after the point, an exact half rounded away
// from zero, judged on the float's exact binary value: 0.25 → "0.3", 2.5 → "3". Never "-0".
std::string ToFixed(float v, int decimals);

// One argument of FormatText: a number, text or flag, stored by value.
class TextArg {
public:
    TextArg(float v) : value_(v) {}
    TextArg(double v) : value_(static_cast<float>(v)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TextArg(T v) : value_(static_cast<long long>(v)) {}
    TextArg(bool v) : value_(v) {}
    // A char is a character, not a number.
    TextArg(char c) : value_(std::string(1, c)) {}
    TextArg(const char* s) : value_(std::string(s != nullptr ? s : "")) {}
    TextArg(std::string_view s) : value_(std::string(s)) {}
    TextArg(const std::string& s) : value_(s) {}

    // As "{n}" writes it: ToText for numbers, "True"/"False", text as is.
    std::string Text() const;
    // As "{n:Fd}" writes it: ToFixed for numbers (integers get d zeros); text and flags as Text().
    std::string Fixed(int decimals) const;

private:
    std::variant<float, long long, bool, std::string> value_;
};

// pattern with "{0}", "{1}", ... replaced by the arguments and "{0:F1}" (F, F0..F99; F alone is F2)
// by their fixed-point text; "{{" and "}}" are literal braces. A placeholder with no argument, or
// one that does not parse, is copied as written.
std::string FormatTextArgs(std::string_view pattern, std::span<const TextArg> args);

template <typename... Args>
std::string FormatText(std::string_view pattern, const Args&... args) {
    const std::array<TextArg, sizeof...(Args)> list{TextArg(args)...};
    return FormatTextArgs(pattern, list);
}

} // namespace engine
