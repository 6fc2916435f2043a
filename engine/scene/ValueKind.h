#pragma once
#include <string>
#include <string_view>

#include "engine/core/JsonDocument.h"
#include "engine/core/JsonPath.h"

namespace engine {

struct FieldType;
class GameObject;
class Object;

// What a kind of value asks of the data loader while it reads one.
class ValueReader {
public:
    virtual ~ValueReader() = default;
    // One problem line, "FILE: PATH: what was expected".
    virtual void Problem(const json::Path& at, const std::string& what) = 0;
    // Sets the reference `value` (of `type`) from {"object": ...} or {"template": ...}: now, or
    // for a template once the rest of the file has passed.
    virtual void ReadReference(const json::Document::Value& in, void* value, const FieldType& type, const json::Path& at) = 0;
    // The object of this file with that id or unique name; nullptr, with a problem, when none.
    virtual GameObject* FindObject(std::string_view key, const json::Path& at) = 0;
    // The number of a layer the project names; -1 when it names none (or there is no project).
    virtual int LayerIndex(std::string_view name) const = 0;
};

// What a kind of value asks of the writer while it prints one: a data value built piece by piece.
class ValuePrinter {
public:
    virtual ~ValuePrinter() = default;
    virtual void Null() = 0;
    virtual void Bool(bool value) = 0;
    virtual void Int(long long value) = 0;
    // As the shortest decimal that reads back as the same float.
    virtual void Float(float value) = 0;
    virtual void String(std::string_view value) = 0;
    virtual void BeginList() = 0;
    virtual void EndList() = 0;
    virtual void BeginObject() = 0;
    virtual void Key(std::string_view key) = 0;  // inside an object, before each value
    virtual void EndObject() = 0;
    // A reference as data writes it: {"object": id}, {"template": name} (and the component), null.
    virtual void Reference(const Object* target) = 0;
    // An object as the written file names it: its id there, else its name.
    virtual void ObjectName(const GameObject& object) = 0;
};

// Where Instantiate put the copy of each object of the copied hierarchy.
class CopyMap {
public:
    virtual ~CopyMap() = default;
    // The copy of `original`, or `original` itself when it lies outside the copied hierarchy.
    virtual Object* CopyOf(Object* original) const = 0;
};

// Everything one kind of field value (bool, float, reference, list, ...) does, in one place: the
// loader reads and checks it, Instantiate copies and re-points it, the writer prints it. Copying
// is FieldType::copy (assignment) for every kind. A new kind is one file in engine/scene/kinds/
// plus its line in ValueKinds.h and in detail::MakeFieldType (a PlainKind, for a value kept as it is).
class ValueKind {
public:
    virtual ~ValueKind() = default;
    // What a value holds, for problems: "float", "reference to Rigidbody", "list of int".
    virtual std::string Describe(const FieldType& type) const = 0;
    // Sets `value` from `in`; on a problem (reported through `reader`) the value keeps what it had.
    // `optional`: the field may be left empty (references and assets).
    virtual void Read(const FieldType& type, const json::Document::Value& in, void* value, const json::Path& at, bool optional,
                      ValueReader& reader) const = 0;
    // A value the file leaves out keeps its default; reports it when that default will not do (a
    // required reference is never set by a default). `field` names it.
    virtual void CheckLeftOut(const FieldType& /*type*/, const void* /*value*/, const json::Path& /*at*/,
                              std::string_view /*field*/, ValueReader& /*reader*/) const {}
    // Whether a value of this type may hold references, so that the copier walks only those.
    virtual bool HoldsReferences(const FieldType& /*type*/) const { return false; }
    // Points references into the copied hierarchy at the copy.
    virtual void Repoint(const FieldType& /*type*/, void* /*value*/, const CopyMap& /*copies*/) const {}
    virtual void Print(const FieldType& type, const void* value, ValuePrinter& out) const = 0;
};

} // namespace engine
