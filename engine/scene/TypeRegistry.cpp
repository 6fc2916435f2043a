#include "engine/scene/TypeRegistry.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Namespaces mean nothing to a content author.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}
} // namespace

namespace detail {
std::string TypeNameOf(const std::type_info& type) { return Demangle(type.name()); }
} // namespace detail

const FieldInfo* StructInfo::Find(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (const OperationInfo& op : operations)
        if (op.name == operation) return &op;
    return nullptr;
}

FieldInfo& TypeDecl::AddField(std::string name, const FieldType* type, std::ptrdiff_t offset) {
    // A derived type may declare a base field again (to document it); the first one stands.
    for (FieldInfo& existing : info_.fields)
        if (existing.name == name) return existing;
    FieldInfo f;
    f.name = std::move(name);
    f.type = type;
    f.offset = offset;
    info_.fields.push_back(std::move(f));
    return info_.fields.back();
}

void TypeDecl::AddOperation(OperationInfo op) {
    for (auto& existing : info_.operations)
        if (existing.name == op.name) {
            existing = std::move(op);
            return;
        }
    info_.operations.push_back(std::move(op));
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry = [] {
        TypeRegistry r;
        // Every object has one, made with it; data may name it in references but never add one.
        r.AddBuiltIn<Transform>("Transform");
        // Every behaviour's `enabled`, declared once here.
        r.AddAbstract<Behaviour>("Behaviour");
        return r;
    }();
    return registry;
}

TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    TypeInfo& ref = *info;
    // Two types under one name would make data files ambiguous: the first keeps the name.
    assert(!byName_.count(ref.name) && "two component types registered under one name");
    // A base registered after a type derived from it would be missing from that type's fields.
    for (const auto& registered : types_)
        assert(!(registered->prototype && ref.isInstance(*registered->prototype)) && "register a base before the types derived from it");
    if (ref.prototype) {
        // Bases register before the types derived from them, so registration order declares each
        // base before the types that build on it.
        TypeDecl decl(ref, ref.prototype.get());
        for (const auto& registered : types_) {
            if (!registered->isInstance(*ref.prototype)) continue;
            ref.base = registered.get();
            if (registered->reflect) registered->reflect(decl);
        }
        if (ref.reflect) ref.reflect(decl);
    }
    ref.index = types_.size();
    byName_.emplace(ref.name, &ref);
    byCpp_[ref.cppType] = &ref;
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const FieldType* TypeRegistry::KeepEnumType(std::unique_ptr<FieldType> type, std::unique_ptr<EnumInfo> names) {
    type->enumInfo = names.get();
    keptNames_.push_back(std::move(names));
    kept_.push_back(std::move(type));
    return kept_.back().get();
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    auto it = byCpp_.find(type);
    if (it != byCpp_.end()) return it->second->name;
    return Demangle(type.name());
}

std::string TypeRegistry::Describe(const FieldType& type) const { return type.values->Describe(type); }

} // namespace engine
