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
        j["transform"] = FieldValues(go.transform());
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
        Json j = FieldValues(c);
        j["type"] = c.type()->name;
        return j;
    }

private:
    Json FieldValues(const Component& c) const {
        Json j = Json::object();
        for (const FieldInfo& f : c.type()->fields) {
            Printer out(*this);
            f.type->values->Print(*f.type, f.AddressIn(&c), out);
            j[f.name] = out.Take();
        }
        return j;
    }

    // Builds one value from the pieces a field's kind prints.
    class Printer final : public ValuePrinter {
    public:
        explicit Printer(const Writer& writer) : writer_(writer) {}
        Json Take() { return std::move(root_); }

        void Null() override { Put(nullptr); }
        void Bool(bool value) override { Put(value); }
        void Int(long long value) override { Put(value); }
        void Float(float value) override { Put(FloatJson(value)); }
        void String(std::string_view value) override { Put(std::string(value)); }
        void BeginList() override { Open(Json::array()); }
        void EndList() override { open_.pop_back(); }
        void BeginObject() override { Open(Json::object()); }
        void Key(std::string_view key) override { key_ = key; }
        void EndObject() override { open_.pop_back(); }
        void Reference(const engine::Object* target) override { Put(writer_.Reference(target)); }
        void ObjectName(const GameObject& object) override {
            const auto it = writer_.ids_.find(&object);
            Put(it != writer_.ids_.end() ? it->second : object.name());
        }

    private:
        // Where the next value goes: the root, the end of the open list, or the open object's key.
        Json& Put(Json value) {
            if (open_.empty()) return root_ = std::move(value);
            Json& container = *open_.back();
            if (container.is_array()) {
                container.push_back(std::move(value));
                return container.back();
            }
            return container[key_] = std::move(value);
        }
        void Open(Json container) { open_.push_back(&Put(std::move(container))); }

        const Writer& writer_;
        Json root_;
        std::vector<Json*> open_;
        std::string key_;
    };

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
