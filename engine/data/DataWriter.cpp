#include "engine/data/DataWriter.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/scene/TemplateStore.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// The shortest decimal that reads back as the same float, so 0.1f prints as 0.1.
Json FloatJson(float v) {
    char buffer[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buffer, nullptr) == v) break;
    }
    return std::strtod(buffer, nullptr);
}

class Writer {
public:
    explicit Writer(const GameObject* root) {
        if (!root) return;
        std::vector<const Transform*> stack{&root->transform()};
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            order_.push_back(&t->gameObject());
            ids_[&t->gameObject()] = std::string("o").append(std::to_string(order_.size() - 1));
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
        }
    }

    const std::vector<const GameObject*>& Order() const { return order_; }

    Json Object(const GameObject& go) const {
        Json j;
        j["id"] = ids_.at(&go);
        j["name"] = go.name();
        if (go.tag() != "Untagged") j["tag"] = go.tag();
        if (go.layer() != 0) j["layer"] = go.layer();
        if (!go.activeSelf()) j["active"] = false;
        if (const Transform* p = go.transform().parent(); p && ids_.count(&p->gameObject())) j["parent"] = ids_.at(&p->gameObject());
        const Transform& t = go.transform();
        const Quaternion q = t.localRotation();
        j["transform"] = {{"position", Vector(t.localPosition())},
                          {"rotation", {FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)}},
                          {"scale", Vector(t.localScale())}};
        Json components = Json::array();
        for (std::size_t i = 0; i < go.componentCount(); ++i) {
            const Component& c = go.componentAt(i);
            if (!c.type() || !c.type()->create) continue;  // the transform, written above
            components.push_back(Fields(c));
        }
        if (!components.empty()) j["components"] = components;
        return j;
    }

    Json Fields(const Component& c) const {
        Json j;
        j["type"] = c.type()->name;
        for (const FieldInfo& f : c.type()->fields) j[f.name] = Value(f.AddressIn(&c), *f.type);
        return j;
    }

private:
    static Json Vector(const Vector3& v) { return {FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}; }

    Json Value(const void* value, const FieldType& type) const {
        switch (type.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(value);
        case FieldKind::Int: return *static_cast<const int*>(value);
        case FieldKind::Float: return FloatJson(*static_cast<const float*>(value));
        case FieldKind::String: return *static_cast<const std::string*>(value);
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(value);
            return {FloatJson(v.x), FloatJson(v.y)};
        }
        case FieldKind::Vector3: return Vector(*static_cast<const Vector3*>(value));
        case FieldKind::Quaternion: {
            const auto& q = *static_cast<const Quaternion*>(value);
            return {FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)};
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<const Color*>(value);
            return {FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)};
        }
        case FieldKind::Enum: {
            const int v = type.enumGet(value);
            for (const auto& [name, number] : type.enumInfo->values)
                if (number == v) return name;
            return v;
        }
        case FieldKind::Ref: return Reference(type.refGet(value));
        case FieldKind::LayerMask: {
            Json list = Json::array();
            const auto mask = *static_cast<const LayerMask*>(value);
            for (int layer = 0; layer < 32; ++layer)
                if (mask.Contains(layer)) list.push_back(layer);
            return list;
        }
        case FieldKind::Asset: {
            const std::string& name = type.assetName(value);
            return name.empty() ? Json(nullptr) : Json(name);
        }
        case FieldKind::OperationCall: {
            const auto& call = *static_cast<const OperationCall*>(value);
            const GameObject* target = call.target.Get();
            Json j;
            j["target"] = !target ? Json(nullptr) : ids_.count(target) ? Json(ids_.at(target)) : Json(target->name());
            j["operation"] = call.operation;
            std::visit(
                [&](const auto& a) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) j["argument"] = a;
                },
                call.argument);
            return j;
        }
        case FieldKind::List: {
            Json list = Json::array();
            for (std::size_t i = 0, n = type.listSize(value); i < n; ++i)
                list.push_back(Value(type.listAt(const_cast<void*>(value), i), *type.element));
            return list;
        }
        case FieldKind::Struct: {
            Json s = Json::object();
            for (const FieldInfo& f : type.structInfo->fields) s[f.name] = Value(f.AddressIn(value), *f.type);
            return s;
        }
        }
        return nullptr;
    }

    Json Reference(const engine::Object* target) const {
        if (!target) return nullptr;
        const auto* component = dynamic_cast<const Component*>(target);
        const GameObject* go = component ? &component->gameObject() : dynamic_cast<const GameObject*>(target);
        Json j;
        if (auto it = ids_.find(go); it != ids_.end()) {
            j["object"] = it->second;
        } else if (go->isTemplate()) {
            for (const auto& [name, root] : go->world().templates().Loaded())
                if (root == go) j["template"] = name;
            if (!j.contains("template")) j["object"] = go->name();
        } else {
            j["object"] = go->name();
        }
        if (component && !dynamic_cast<const Transform*>(component)) {
            j["component"] = component->type()->name;
            int index = 0;
            for (std::size_t i = 0; i < go->componentCount() && &go->componentAt(i) != component; ++i)
                index += component->type()->isInstance(go->componentAt(i));
            if (index) j["index"] = index;
        }
        return j;
    }

    std::vector<const GameObject*> order_;
    std::unordered_map<const GameObject*, std::string> ids_;
};

void DescribeInto(const Writer& w, const GameObject& go, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "'" + go.name() + "'";
    if (go.tag() != "Untagged") out += " tag " + go.tag();
    if (!go.activeSelf()) out += " (inactive)";
    out += "\n";
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        const Component& c = go.componentAt(i);
        if (!c.type() || !c.type()->create) continue;
        out += std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') + w.Fields(c).dump() + "\n";
    }
    for (const Transform* child : go.transform().children()) DescribeInto(w, child->gameObject(), depth + 1, out);
}

} // namespace

std::string WriteFile(const GameObject& root, FileKind kind) {
    Writer w(&root);
    Json objects = Json::array();
    for (const GameObject* go : w.Order()) objects.push_back(w.Object(*go));
    Json file;
    file["kind"] = kind == FileKind::Scene ? "scene" : "template";
    file["objects"] = objects;
    return file.dump(2);
}

std::string Describe(const Component& component) {
    if (!component.type() || !component.type()->create) return "Transform";
    return Writer(&component.gameObject()).Fields(component).dump();
}

std::string Describe(const GameObject& object) {
    std::string out;
    DescribeInto(Writer(&object), object, 0, out);
    return out;
}

} // namespace engine
