#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/OperationCall.h"
#include "engine/scene/ValueKinds.h"

namespace engine {

class GameObject;

// The one description of a component type's data: its fields (name, member, default) and its
// public operations. The data loader, the cloner and the debug printer all work from it, so a
// field declared here is loaded, copied and printed, and nothing else is.
//
// Defaults are the member initialisers: the registry keeps one default-constructed instance of
// each type (its prototype) and reads them from there.

struct StructInfo;
struct EnumInfo {
    std::vector<std::pair<std::string, int>> values;
};

// How one value type is stored, copied and (for references and lists) walked.
struct FieldType {
    // What reads, checks, re-points and prints values of this type (see ValueKind.h).
    const ValueKind* values = nullptr;
    std::string name;  // for messages; references and lists are named by Describe()
    void (*copy)(void* dst, const void* src) = nullptr;
    // Ref: a Handle<T>.
    Object* (*refGet)(const void* field) = nullptr;
    // Stores `target` converted to the handle's type; false (and nothing stored) when it is not one.
    bool (*refSet)(void* field, Object* target) = nullptr;
    // What an object reference without a named component means: the object itself, its
    // transform, or its first component that refAccepts.
    enum class RefTarget { Object, Transform, Component } refTarget = RefTarget::Component;
    bool (*refAccepts)(const Object* target) = nullptr;
    std::type_index refType{typeid(void)};
    // List: a std::vector of `element`.
    const FieldType* element = nullptr;
    std::size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, std::size_t size) = nullptr;
    void* (*listAt)(void* list, std::size_t index) = nullptr;
    // Struct: a plain struct with its own declaration.
    const StructInfo* structInfo = nullptr;
    // Enum: stored as its enum type, named by `enumInfo`.
    const EnumInfo* enumInfo = nullptr;
    int (*enumGet)(const void* field) = nullptr;
    void (*enumSet)(void* field, int value) = nullptr;
    // Asset: an AssetRef of `assetType`. assetSet resolves a name through the AssetRegistry
    // (false, and nothing stored, when it has no such asset); "" empties the reference.
    std::type_index assetType{typeid(void)};
    const std::string& (*assetName)(const void* field) = nullptr;
    bool (*assetSet)(void* field, std::string_view name) = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::ptrdiff_t offset = 0;  // from the component (or struct) start
    // References are required unless declared optional: the loader refuses a file that leaves a
    // required one empty, so game code may use it without a test.
    bool optional = false;

    // Where the field sits in `owner` (the component, or the struct, that declares it).
    void* AddressIn(void* owner) const { return static_cast<char*>(owner) + offset; }
    const void* AddressIn(const void* owner) const { return static_cast<const char*>(owner) + offset; }
    FieldInfo& Optional() {
        optional = true;
        return *this;
    }
};

struct StructInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::shared_ptr<const void> prototype;
    const FieldInfo* Find(std::string_view field) const;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OperationArg&)> call;
};

class TypeDecl;

// What a type's data check found wrong with one component as a file set it: each problem names the
// field (and, for a list, the element; "" for the component as a whole) and says what was expected. The loader turns each into its
// problem line at that field's JSON path, so a check speaks like every other load problem.
class DataCheck {
public:
    struct Problem {
        std::string field;
        std::ptrdiff_t index = -1;  // the list element, -1 for the field as a whole
        std::string expected;
    };
    void Expect(bool holds, std::string field, std::string expected) {
        if (!holds) problems_.push_back({std::move(field), -1, std::move(expected)});
    }
    void ExpectAt(bool holds, std::string field, std::size_t index, std::string expected) {
        if (!holds) problems_.push_back({std::move(field), static_cast<std::ptrdiff_t>(index), std::move(expected)});
    }
    const std::vector<Problem>& problems() const { return problems_; }

private:
    std::vector<Problem> problems_;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType{typeid(void)};
    const std::type_info* cppInfo = &typeid(void);  // the same type, for its list of bases
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    bool (*isInstance)(const Component&) = nullptr;
    // The type's own declarations (its static Reflect), nullptr when it has none.
    void (*reflect)(TypeDecl&) = nullptr;
    // The nearest registered base (Behaviour for most), nullptr when none is registered.
    const TypeInfo* base = nullptr;
    // Every base's fields and operations first, in registration order, then the type's own.
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Rules over several fields that the loader checks once a file has read cleanly (a list that
    // must be as long as another); every base's first.
    std::vector<std::function<void(const Component&, DataCheck&)>> checks;
    std::unique_ptr<Component> prototype;  // null for abstract types
    // Its behaviours also live in a world in edit mode (World::SetEditMode): what places objects
    // while content is made, and what those need (colliders, for probes). Inherited from a base.
    bool runsInEditMode = false;
    // Its place in the registry, 0 upward: an index for per-type tables.
    std::size_t index = 0;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
};

// Filled by each type's static Reflect(TypeDecl&), which declares only the type's own fields and
// operations: the registry runs the Reflect of every registered base first, so a base's fields
// (a behaviour's `enabled`) are declared once, on the base, and no derived type can lose them.
class TypeDecl {
public:
    TypeDecl(TypeInfo& info, Component* prototype) : info_(info), prototype_(prototype) {}

    template <class C, class M>
    FieldInfo& Field(std::string name, M C::*member);
    template <class C, class E>
        requires std::is_enum_v<E>
    FieldInfo& Field(std::string name, E C::*member, std::vector<std::pair<std::string, E>> names);
    template <class C>
    void Operation(std::string name, void (C::*fn)());
    template <class C, class A>
    void Operation(std::string name, void (C::*fn)(A));
    // A rule the loader checks on each component of this type a file sets up, once the whole file
    // has read cleanly (template references included): `check` reports what does not hold
    // through DataCheck::Expect.
    template <class C>
    void Check(void (*check)(const C&, DataCheck&));
    // The same for a rule that carries values of its own (the names it wants).
    template <class C>
    void CheckWith(std::function<void(const C&, DataCheck&)> check);
    // The same for one rule about one field: `rule` returns "" when it holds, else what was
    // expected. d.Check("powIcon", +[](const GameCanvas& c) { return c.powIcon.size() >= 6 ? "" : "six icons"; });
    template <class C>
    void Check(std::string field, std::string (*rule)(const C&));
    // The type (and every type derived from it) runs in a world in edit mode too.
    void RunInEditMode() { info_.runsInEditMode = true; }

private:
    FieldInfo& AddField(std::string name, const FieldType* type, std::ptrdiff_t offset);
    void AddOperation(OperationInfo op);
    TypeInfo& info_;
    Component* prototype_;
};

class StructDecl {
public:
    StructDecl(StructInfo& info, const void* prototype) : info_(info), prototype_(prototype) {}
    template <class S, class M>
    FieldInfo& Field(std::string name, M S::*member);

private:
    StructInfo& info_;
    const void* prototype_;
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using Kind = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
concept ReflectedStruct = requires(StructDecl& d) { T::Reflect(d); };

// The storage description of a C++ value type usable as a field.
template <class T>
const FieldType& FieldTypeOf();

// Every type that data files may name. Types register once at start-up (engine types first).
class TypeRegistry {
public:
    static TypeRegistry& Get();

    // A concrete component type with a static Reflect(TypeDecl&). Its registered bases must be
    // registered before it; their fields come first. Registering again returns the first
    // registration.
    template <class T>
    TypeInfo& Add(std::string name);
    // A base or interface that data may name in a reference ("Collider"): no factory. Its Reflect,
    // if it has one, declares fields that every type registered after it and derived from it gets.
    template <class T>
    TypeInfo& AddAbstract(std::string name);
    // A component every object is made with (the transform): data names it and sets its fields
    // under its own key, but never adds one.
    template <class T>
    TypeInfo& AddBuiltIn(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    template <class T>
    const TypeInfo* Of() const {
        auto it = byCpp_.find(std::type_index(typeid(T)));
        return it == byCpp_.end() ? nullptr : it->second;
    }
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }
    // The registered name of a C++ type, else its demangled C++ name.
    std::string NameOf(std::type_index type) const;
    // What a field of this type holds, for messages: "float", "reference to Rigidbody", "list of int".
    std::string Describe(const FieldType& type) const;
    // Enum field types live here with their names, one per declared enum field.
    const FieldType* KeepEnumType(std::unique_ptr<FieldType> type, std::unique_ptr<EnumInfo> names);

private:
    template <class T>
    static std::unique_ptr<TypeInfo> NewInfo(std::string name);
    TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
    // The registered types that `type` derives from, in registration order.
    std::vector<const TypeInfo*> RegisteredBases(const TypeInfo& type) const;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byCpp_;
    std::vector<std::unique_ptr<FieldType>> kept_;
    std::vector<std::unique_ptr<EnumInfo>> keptNames_;
};

// ---- implementation ------------------------------------------------------------------------

namespace detail {
template <class T>
void CopyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
template <class T>
FieldType Plain(const ValueKind& values, const char* name) {
    FieldType t;
    t.values = &values;
    t.name = name;
    t.copy = &CopyValue<T>;
    return t;
}
std::string TypeNameOf(const std::type_info& type);
template <class A>
constexpr ArgKind ArgKindOfType() {
    using V = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<V, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<V, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<V, float>) return ArgKind::Float;
    else {
        static_assert(std::is_same_v<V, std::string>, "operations take no argument, or one bool, int, float or string");
        return ArgKind::String;
    }
}
} // namespace detail

namespace detail {
// The plain kinds: stored by value, read and printed by their own ValueKind.
template <class T>
struct PlainKind;
template <>
struct PlainKind<bool> {
    static const ValueKind& Values() { return BoolValues(); }
    static constexpr const char* name = "bool";
};
template <>
struct PlainKind<int> {
    static const ValueKind& Values() { return IntValues(); }
    static constexpr const char* name = "int";
};
template <>
struct PlainKind<float> {
    static const ValueKind& Values() { return FloatValues(); }
    static constexpr const char* name = "float";
};
template <>
struct PlainKind<std::string> {
    static const ValueKind& Values() { return StringValues(); }
    static constexpr const char* name = "string";
};
template <>
struct PlainKind<Vector2> {
    static const ValueKind& Values() { return Vector2Values(); }
    static constexpr const char* name = "Vector2";
};
template <>
struct PlainKind<Vector3> {
    static const ValueKind& Values() { return Vector3Values(); }
    static constexpr const char* name = "Vector3";
};
template <>
struct PlainKind<Quaternion> {
    static const ValueKind& Values() { return RotationValues(); }
    static constexpr const char* name = "rotation";
};
template <>
struct PlainKind<Color> {
    static const ValueKind& Values() { return ColorValues(); }
    static constexpr const char* name = "Color";
};
template <>
struct PlainKind<OperationCall> {
    static const ValueKind& Values() { return OperationCallValues(); }
    static constexpr const char* name = "operation call";
};
template <>
struct PlainKind<LayerMask> {
    static const ValueKind& Values() { return LayerMaskValues(); }
    static constexpr const char* name = "layer mask (a list of layer names)";
};
template <class T>
concept IsPlain = requires { PlainKind<T>::name; };

template <class T>
FieldType AssetType() {
    using Kind = typename IsAssetRef<T>::Kind;
    static_assert(std::is_base_of_v<Asset, Kind>, "an asset kind derives from engine::Asset");
    FieldType f = Plain<T>(AssetValues(), "asset");
    f.assetType = std::type_index(typeid(Kind));
    f.assetName = [](const void* field) -> const std::string& { return static_cast<const T*>(field)->name(); };
    f.assetSet = [](void* field, std::string_view name) {
        if (name.empty()) {
            *static_cast<T*>(field) = T();
            return true;
        }
        auto asset = AssetRegistry::Get().Find<Kind>(name);
        if (!asset) return false;
        *static_cast<T*>(field) = T(std::move(asset), std::string(name));
        return true;
    };
    return f;
}

template <class T>
FieldType HandleType() {
    using Target = typename IsHandle<T>::Target;
    FieldType f = Plain<T>(ReferenceValues(), "");
    f.refType = std::type_index(typeid(Target));
    f.refGet = [](const void* field) { return static_cast<const T*>(field)->object(); };
    f.refSet = [](void* field, Object* target) {
        auto* typed = dynamic_cast<Target*>(target);
        if (target && !typed) return false;
        *static_cast<T*>(field) = T(typed);
        return true;
    };
    f.refAccepts = [](const Object* target) { return dynamic_cast<const Target*>(target) != nullptr; };
    if constexpr (std::is_same_v<Target, GameObject>) f.refTarget = FieldType::RefTarget::Object;
    else if constexpr (std::is_same_v<Target, Transform>) f.refTarget = FieldType::RefTarget::Transform;
    return f;
}

template <class T>
FieldType ListType() {
    using E = typename IsVector<T>::Element;
    static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for a list of flags");
    FieldType f = Plain<T>(ListValues(), "");
    f.element = &FieldTypeOf<E>();
    f.listSize = [](const void* list) { return static_cast<const T*>(list)->size(); };
    f.listResize = [](void* list, std::size_t size) { static_cast<T*>(list)->resize(size); };
    f.listAt = [](void* list, std::size_t i) -> void* { return &(*static_cast<T*>(list))[i]; };
    return f;
}

// A struct's declaration lives as long as the program, beside its field type.
template <class T>
const StructInfo& StructInfoOf() {
    static const StructInfo info = [] {
        StructInfo s;
        s.name = TypeNameOf(typeid(T));
        auto proto = std::make_shared<T>();
        StructDecl decl(s, proto.get());
        T::Reflect(decl);
        s.prototype = proto;
        return s;
    }();
    return info;
}

template <class T>
FieldType StructType() {
    FieldType f = Plain<T>(StructValues(), "");
    f.structInfo = &StructInfoOf<T>();
    f.name = f.structInfo->name;
    return f;
}

template <class T>
FieldType MakeFieldType() {
    if constexpr (IsPlain<T>) return Plain<T>(PlainKind<T>::Values(), PlainKind<T>::name);
    else if constexpr (IsAssetRef<T>::value) return AssetType<T>();
    else if constexpr (IsHandle<T>::value) return HandleType<T>();
    else if constexpr (IsVector<T>::value) return ListType<T>();
    else if constexpr (ReflectedStruct<T>) return StructType<T>();
    else static_assert(sizeof(T) == 0, "this type cannot be a data field");
}
} // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<T>();
    return type;
}

template <class C, class M>
FieldInfo& TypeDecl::Field(std::string name, M C::*member) {
    auto* self = dynamic_cast<C*>(prototype_);
    const std::ptrdiff_t offset = reinterpret_cast<const char*>(&(self->*member)) -
                                  reinterpret_cast<const char*>(prototype_);
    return AddField(std::move(name), &FieldTypeOf<M>(), offset);
}

template <class C, class E>
    requires std::is_enum_v<E>
FieldInfo& TypeDecl::Field(std::string name, E C::*member, std::vector<std::pair<std::string, E>> names) {
    auto* self = dynamic_cast<C*>(prototype_);
    const std::ptrdiff_t offset = reinterpret_cast<const char*>(&(self->*member)) -
                                  reinterpret_cast<const char*>(prototype_);
    auto info = std::make_unique<EnumInfo>();
    for (auto& [n, v] : names) info->values.emplace_back(n, static_cast<int>(v));
    auto type = std::make_unique<FieldType>(detail::Plain<E>(EnumValues(), "enum"));
    type->name = "one of";
    for (auto& [n, v] : info->values) type->name += " \"" + n + "\"";
    type->enumGet = [](const void* f) { return static_cast<int>(*static_cast<const E*>(f)); };
    type->enumSet = [](void* f, int v) { *static_cast<E*>(f) = static_cast<E>(v); };
    return AddField(std::move(name), TypeRegistry::Get().KeepEnumType(std::move(type), std::move(info)), offset);
}

template <class C>
void TypeDecl::Operation(std::string name, void (C::*fn)()) {
    OperationInfo op;
    op.name = std::move(name);
    op.call = [fn](Component& c, const OperationArg&) {
        if (auto* self = dynamic_cast<C*>(&c)) (self->*fn)();
    };
    AddOperation(std::move(op));
}

template <class C, class A>
void TypeDecl::Operation(std::string name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    OperationInfo op;
    op.name = std::move(name);
    op.arg = detail::ArgKindOfType<Arg>();
    op.call = [fn](Component& c, const OperationArg& arg) {
        auto* self = dynamic_cast<C*>(&c);
        const Arg* value = std::get_if<Arg>(&arg);
        if (self && value) (self->*fn)(*value);
    };
    AddOperation(std::move(op));
}

template <class C>
void TypeDecl::Check(void (*check)(const C&, DataCheck&)) {
    info_.checks.push_back([check](const Component& c, DataCheck& out) {
        if (const auto* self = dynamic_cast<const C*>(&c)) check(*self, out);
    });
}

template <class C>
void TypeDecl::CheckWith(std::function<void(const C&, DataCheck&)> check) {
    info_.checks.push_back([check = std::move(check)](const Component& c, DataCheck& out) {
        if (const auto* self = dynamic_cast<const C*>(&c)) check(*self, out);
    });
}

template <class C>
void TypeDecl::Check(std::string field, std::string (*rule)(const C&)) {
    info_.checks.push_back([field = std::move(field), rule](const Component& c, DataCheck& out) {
        const auto* self = dynamic_cast<const C*>(&c);
        if (!self) return;
        std::string expected = rule(*self);
        const bool holds = expected.empty();
        out.Expect(holds, field, std::move(expected));
    });
}

template <class S, class M>
FieldInfo& StructDecl::Field(std::string name, M S::*member) {
    const auto* self = static_cast<const S*>(prototype_);
    FieldInfo f;
    f.name = std::move(name);
    f.type = &FieldTypeOf<M>();
    f.offset = reinterpret_cast<const char*>(&(self->*member)) - reinterpret_cast<const char*>(self);
    info_.fields.push_back(std::move(f));
    return info_.fields.back();
}

template <class T>
std::unique_ptr<TypeInfo> TypeRegistry::NewInfo(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = std::type_index(typeid(T));
    info->cppInfo = &typeid(T);
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (requires(TypeDecl& d) { T::Reflect(d); }) info->reflect = [](TypeDecl& d) { T::Reflect(d); };
    return info;
}

template <class T>
TypeInfo& TypeRegistry::Add(std::string name) {
    if (auto* existing = const_cast<TypeInfo*>(Of<T>())) return *existing;
    auto info = NewInfo<T>(std::move(name));
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->prototype = info->create();
    return Insert(std::move(info));
}

template <class T>
TypeInfo& TypeRegistry::AddBuiltIn(std::string name) {
    if (auto* existing = const_cast<TypeInfo*>(Of<T>())) return *existing;
    auto info = NewInfo<T>(std::move(name));
    info->prototype = std::make_unique<T>();
    return Insert(std::move(info));
}

template <class T>
TypeInfo& TypeRegistry::AddAbstract(std::string name) {
    if (auto* existing = const_cast<TypeInfo*>(Of<T>())) return *existing;
    return Insert(NewInfo<T>(std::move(name)));
}

} // namespace engine
