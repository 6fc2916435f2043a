// bool, int, float and string: one value of the file each, printed as it is.
#include <limits>
#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueKinds.h"
#include "engine/scene/kinds/Numbers.h"

namespace engine {

namespace {

// Base of the four kinds below: it supplies the shared Describe, while each kind adds its own Read
// and Print. None of them holds state, so a single instance can serve every field of its type.
class PlainValues : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override { return type.name; }
};

class Bools final : public PlainValues {
public:
    // `value` must point to a real bool, since the cast checks nothing. A mismatch such as 1 or
    // "true" is reported and the field keeps what it held before.
    void Read(const FieldType&, const json::Document::Value& in, void* value, const json::Path& at, bool, ValueReader& reader) const override {
        if (!in.is_boolean()) reader.Problem(at, std::string("true or false expected, not ") + in.type_name());
        else *static_cast<bool*>(value) = in.get_bool();
    }
    void Print(const FieldType&, const void* value, ValuePrinter& out) const override { out.Bool(*static_cast<const bool*>(value)); }
};

class Ints final : public PlainValues {
public:
    void Read(const FieldType&, const json::Document::Value& in, void* value, const json::Path& at, bool, ValueReader& reader) const override {
        const auto number = in.get_integer();
        // The emptiness test must come first, as the range tests dereference `number`. The range
        // is checked before narrowing: 2147483648, one above the largest int, is reported instead
        // of wrapping to a negative number.
        if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
            reader.Problem(at, std::string("a whole number within 32 bits expected, not ") + in.type_name());
        else *static_cast<int*>(value) = static_cast<int>(*number);
    }
    void Print(const FieldType&, const void* value, ValuePrinter& out) const override { out.Int(*static_cast<const int*>(value)); }
};

class Floats final : public PlainValues {
public:
    void Read(const FieldType&, const json::Document::Value& in, void* value, const json::Path& at, bool, ValueReader& reader) const override {
        // ReadFloat gets the field itself by reference, so no separate assignment follows here.
        kinds::ReadFloat(in, *static_cast<float*>(value), at, reader);
    }
    void Print(const FieldType&, const void* value, ValuePrinter& out) const override { out.Float(*static_cast<const float*>(value)); }
};

class Strings final : public PlainValues {
public:
    void Read(const FieldType&, const json::Document::Value& in, void* value, const json::Path& at, bool, ValueReader& reader) const override {
        if (!in.is_string()) reader.Problem(at, std::string("a string expected, not ") + in.type_name());
        else *static_cast<std::string*>(value) = in.get_std_string();
    }
    void Print(const FieldType&, const void* value, ValuePrinter& out) const override {
        out.String(*static_cast<const std::string*>(value));
    }
};

} // namespace

const ValueKind& BoolValues() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The other three accessors work the same way.
    static const Bools kind;
    return kind;
}
const ValueKind& IntValues() {
    static const Ints kind;
    return kind;
}
const ValueKind& FloatValues() {
    static const Floats kind;
    return kind;
}
const ValueKind& StringValues() {
    static const Strings kind;
    return kind;
}

} // namespace engine
