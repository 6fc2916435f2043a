// {"target": ID, "operation": NAME, "argument": VALUE}: checked against what the target's
// components declare, so that a click or an animation event never calls into nothing.
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/OperationCall.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueKinds.h"
#include "engine/scene/kinds/Numbers.h"

namespace engine {

namespace {

using Value = json::Document::Value;

// The operations an object's components declare, for a problem: "it declares Hit, Heal".
std::string Declared(const GameObject& target) {
    std::string declared;
    for (std::size_t i = 0; i < target.componentCount(); ++i) {
        // A component without type information declares nothing that could be listed, so it is
        // passed over.
        const TypeInfo* t = target.componentAt(i).type();
        if (!t) continue;
        for (const OperationInfo& o : t->operations) declared += (declared.empty() ? "" : ", ") + o.name;
    }
    return declared.empty() ? "it declares none" : "it declares " + declared;
}

// The argument as the operation takes it; a whole number serves where a float is wanted.
bool ReadArgument(const std::optional<Value>& in, ArgKind wanted, OperationArg& out, const json::Path& at, ValueReader& reader) {
    // True does not mean the argument fits. When it is left out, null, a list or a whole number
    // beyond int such as 3000000000 for an int operation, `out` stays as it was and the caller's
    // comparison of kinds reports it. False is kept for a float that ReadFloat has already
    // reported, so that it is not reported twice.
    if (in) {
        const Value& a = *in;
        if (a.is_boolean()) out = a.get_bool();
        else if (a.is_string()) out = a.get_std_string();
        else if (wanted == ArgKind::Float && a.is_number()) {
            // A wanted float is tried before the whole-number branch, so 3 is stored as 3.0f; for
            // an operation that takes an int, the same 3 stays an int.
            float f = 0;
            if (!kinds::ReadFloat(a, f, at, reader)) return false;
            out = f;
        } else if (const auto whole = a.get_integer();
                   whole && *whole >= std::numeric_limits<int>::min() && *whole <= std::numeric_limits<int>::max())
            out = static_cast<int>(*whole);
    }
    return true;
}

// Read goes from target to operation to argument, because each step needs the one before: the
// target's components supply the operation, and the operation supplies the argument's kind. The
// first of these to fail ends the reading.
class OperationCalls final : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override { return type.name; }
    void Read(const FieldType&, const Value& in, void* value, const json::Path& at, bool, ValueReader& reader) const override {
        if (!in.is_object()) {
            reader.Problem(at, "{\"target\": ID, \"operation\": NAME} expected, not " + std::string(in.type_name()));
            return;
        }
        // An unknown key is reported without ending the reading, so a misspelt "argument" shows up
        // beside the problem it causes further down.
        for (const auto& [key, v] : in.items())
            if (key != "target" && key != "operation" && key != "argument")
                reader.Problem(at.Key(key), "no such key (an operation call has target, operation and argument)");
        const auto targetValue = in.find("target");
        if (!targetValue || !targetValue->is_string()) {
            reader.Problem(at.Key("target"), "the id or name of an object of this file expected");
            return;
        }
        // The lookup gets the path of "target" along with the reader's problem list, so a null
        // result is simply left here without a second message.
        GameObject* target = reader.FindObject(targetValue->get_string(), at.Key("target"));
        if (!target) return;
        const auto operationValue = in.find("operation");
        if (!operationValue || !operationValue->is_string() || operationValue->get_string().empty()) {
            reader.Problem(at.Key("operation"), "the name of an operation expected");
            return;
        }
        const std::string name = operationValue->get_std_string();
        const OperationInfo* op = target->FindOperation(name);
        if (!op) {
            reader.Problem(at.Key("operation"), "an operation declared by a component of '" + target->name() + "' expected; it has no '" +
                                                    name + "' (" + Declared(*target) + ")");
            return;
        }
        const auto argumentValue = in.find("argument");
        const json::Path argumentAt = at.Key("argument");
        OperationArg argument;
        if (!ReadArgument(argumentValue, op->arg, argument, argumentAt, reader)) return;
        // Catches both directions: a missing or wrong argument, and one given to an operation that
        // takes none.
        if (ArgKindOf(argument) != op->arg) {
            // With no argument in the file there is no key to point at, so the problem is placed
            // on the whole call.
            reader.Problem(argumentValue ? argumentAt : at, std::string(ArgKindName(op->arg)) + " expected: " + name + " takes " + ArgKindName(op->arg));
            return;
        }
        // Written only after all checks have passed, so a refused call leaves the field's earlier
        // target, operation and argument together and unmixed.
        auto& call = *static_cast<OperationCall*>(value);
        call.target = Handle<GameObject>(target);
        call.operation = name;
        call.argument = std::move(argument);
    }
    bool HoldsReferences(const FieldType&) const override { return true; }
    void Repoint(const FieldType&, void* value, const CopyMap& copies) const override {
        auto& call = *static_cast<OperationCall*>(value);
        // An empty handle is left alone. The cast back from Object holds because the handle being
        // replaced is one to a GameObject, and its copy is of the same type.
        if (Object* target = call.target.object()) call.target = Handle<GameObject>(static_cast<GameObject*>(copies.CopyOf(target)));
    }
    void Print(const FieldType&, const void* value, ValuePrinter& out) const override {
        const auto& call = *static_cast<const OperationCall*>(value);
        out.BeginObject();
        out.Key("target");
        // A target that is unset or has gone prints as null, while the operation and argument are
        // still shown.
        if (const GameObject* target = call.target.Get()) out.ObjectName(*target);
        else out.Null();
        out.Key("operation");
        out.String(call.operation);
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                // No argument means no "argument" key at all, matching how Read treats a call to
                // an operation that takes none.
                if constexpr (std::is_same_v<A, std::monostate>) return;
                else {
                    out.Key("argument");
                    if constexpr (std::is_same_v<A, bool>) out.Bool(a);
                    else if constexpr (std::is_same_v<A, int>) out.Int(a);
                    else if constexpr (std::is_same_v<A, float>) out.Float(a);
                    else out.String(a);
                }
            },
            call.argument);
        out.EndObject();
    }
};

} // namespace

const ValueKind& OperationCallValues() {
    static const OperationCalls kind;
    return kind;
}

} // namespace engine
