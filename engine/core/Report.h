#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct ReportEntry;
// A named group of values for the run report: a JSON object, in the order given.
using ReportSection = std::vector<ReportEntry>;

// One value of the run report: a number, a text, a flag, a list, a nested group or a list of
// groups (JSON null is `Nothing`).
struct ReportNothing {};
using ReportVariant = std::variant<int, long long, float, std::string, bool, std::vector<float>, std::vector<std::string>, ReportSection,
                                   std::vector<ReportSection>, ReportNothing>;
// The constructors are defined below ReportEntry: a constructor's body destroys the variant when
// it throws, and clang with libstdc++ wants the sections' entries complete for that.
struct ReportValue : ReportVariant {
    using ReportVariant::ReportVariant;
    ReportValue(const char* text);
    ReportValue(std::size_t v);
    ReportValue(unsigned long long v);
    ReportValue(double v);
};

struct ReportEntry {
    ReportEntry(std::string k, ReportValue v) : key(std::move(k)), value(std::move(v)) {}
    std::string key;
    ReportValue value;
};

inline ReportValue::ReportValue(const char* text) : ReportVariant(std::string(text)) {}
inline ReportValue::ReportValue(std::size_t v) : ReportVariant(static_cast<long long>(v)) {}
inline ReportValue::ReportValue(unsigned long long v) : ReportVariant(static_cast<long long>(v)) {}
inline ReportValue::ReportValue(double v) : ReportVariant(static_cast<float>(v)) {}

} // namespace engine
