#include "engine/scene/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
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

#if defined(__GLIBCXX__)
namespace {
// Every class `type` derives from, read from the C++ library's own record of each class's bases.
void AddAncestors(const std::type_info& type, std::vector<const std::type_info*>& out) {
    if (const auto* single = dynamic_cast<const __cxxabiv1::__si_class_type_info*>(&type)) {
        out.push_back(single->__base_type);
        AddAncestors(*single->__base_type, out);
    } else if (const auto* multiple = dynamic_cast<const __cxxabiv1::__vmi_class_type_info*>(&type)) {
        for (unsigned i = 0; i < multiple->__base_count; ++i) {
            out.push_back(multiple->__base_info[i].__base_type);
            AddAncestors(*multiple->__base_info[i].__base_type, out);
        }
    }
}
} // namespace
#endif

// A type's bases are few and the registered types many (about two hundred): where the C++
// library says which classes a type derives from (libstdc++), each is looked up once, instead of
// a cast to every registered type, which cost each start a millisecond.
std::vector<const TypeInfo*> TypeRegistry::RegisteredBases(const TypeInfo& type) const {
    std::vector<const TypeInfo*> bases;
#if defined(__GLIBCXX__)
    std::vector<const std::type_info*> ancestors;
    AddAncestors(*type.cppInfo, ancestors);
    for (const std::type_info* ancestor : ancestors)
        if (auto it = byCpp_.find(std::type_index(*ancestor)); it != byCpp_.end() && it->second != &type &&
                                                                std::find(bases.begin(), bases.end(), it->second) == bases.end())
            bases.push_back(it->second);
    std::sort(bases.begin(), bases.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->index < b->index; });
#else
    for (const auto& registered : types_)
        if (registered.get() != &type && type.prototype && registered->isInstance(*type.prototype)) bases.push_back(registered.get());
#endif
    return bases;
}

TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    TypeInfo& ref = *info;
    // Two types under one name would make data files ambiguous: the first keeps the name.
    assert(!byName_.count(ref.name) && "two component types registered under one name");
    // A base must come before the types derived from it, or it would be missing from their
    // fields: tests/engine/scene/TypeRegistryTest checks the whole registration once, as asking
    // it of every type here would cost each start a millisecond.
    if (ref.prototype) {
        // Bases register before the types derived from them, so registration order declares each
        // base before the types that build on it.
        TypeDecl decl(ref, ref.prototype.get());
        for (const TypeInfo* base : RegisteredBases(ref)) {
            ref.base = base;
            if (base->reflect) base->reflect(decl);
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
