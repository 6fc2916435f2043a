/*
 * Turns live objects back into JSON text by two separate routes. The first walks a tree of
 * objects, numbers them and prints every component's fields, as a complete file or as a readable
 * description. The second keeps an existing file's text and changes only the values that differ
 * from an earlier snapshot. It needs CaptureState before the objects are altered and WriteChanges
 * after, with the same entries in the order of the file's "objects" list. On both routes a field's
 * own type drives the printing, by calling a ValuePrinter piece by piece. What the second route
 * cannot express in the file is left out and reported as a note.
 */
#include "engine/data/DataWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/data/JsonSpans.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// The shortest decimal that reads back as the same float, so 0.1f prints as 0.1.
Json FloatJson(float v) {
    // Nine significant digits are enough to tell any two floats apart, so the loop ends with an
    // exact match for every finite value. The text is then parsed as a double because the JSON
    // library prints doubles: casting 0.1f directly would print 0.10000000149011612, while "0.1"
    // already matches at precision 1 and comes back as the double 0.1.
    char buffer[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buffer, nullptr) == v) break;
    }
    return std::strtod(buffer, nullptr);
}

// Numbers a tree of objects once, in its constructor, and then prints any of them. References
// inside the tree use these ids; references to objects outside it fall back to a template or
// object name.
class Writer {
public:
    // Visits the tree depth first with an explicit stack. Children are pushed in reverse so that
    // the first child is popped first, which keeps siblings in order and puts each parent before
    // its children. A root with children A and B, where A has child C, gives root o0, A o1, C o2,
    // B o3. A null root leaves the writer without ids.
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

    // Members at their default value (tag "Untagged", layer 0, active) are left out to keep the
    // file short. The transform is written in full under its own key.
    Json Object(const GameObject& go) const {
        Json j;
        j["id"] = ids_.at(&go);
        j["name"] = go.name();
        if (go.tag() != "Untagged") j["tag"] = go.tag();
        if (go.layer() != 0) j["layer"] = go.layer();
        if (!go.activeSelf()) j["active"] = false;
        // The root may itself hang under an object that is not being written. That parent has no
        // id, so no "parent" is printed and the root becomes a top-level object of the file.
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

    // The values and the "type" name share one flat object, which is the form WriteComponent later
    // looks for in an entry's "components".
    Json Fields(const Component& c) const {
        Json j = FieldValues(c);
        j["type"] = c.type()->name;
        return j;
    }

private:
    Json FieldValues(const Component& c) const {
        Json j = Json::object();
        for (const FieldInfo& f : c.type()->fields) {
            // Each field gets a fresh printer, since a printer builds exactly one root value and
            // Take moves it out.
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
            // Inside the written tree the id is used, as it is unique there; any other object can
            // only be given by its name.
            const auto it = writer_.ids_.find(&object);
            Put(it != writer_.ids_.end() ? it->second : object.name());
        }

    private:
        // Where the next value goes: the root, the end of the open list, or the open object's key.
        Json& Put(Json value) {
            // With no list or object open, the value is the root itself. Otherwise it goes into
            // the innermost open container, and the returned reference is where it now lives,
            // which Open needs.
            if (open_.empty()) return root_ = std::move(value);
            Json& container = *open_.back();
            if (container.is_array()) {
                container.push_back(std::move(value));
                return container.back();
            }
            return container[key_] = std::move(value);
        }
        // Stores the empty container first and then remembers its address, so later pieces are
        // written in place. The addresses stay valid because a parent receives no new element
        // while one of its children is open: for [[1, 2], 3] the inner list is closed before 3 is
        // appended to the outer one.
        void Open(Json container) { open_.push_back(&Put(std::move(container))); }

        const Writer& writer_;
        Json root_;
        // The containers begun and not yet ended, outermost first. They point into root_, so Take
        // may be called only when all of them are closed.
        std::vector<Json*> open_;
        std::string key_;
    };

    // Picks the most exact way to name the target: its id in this tree, then the name of a loaded
    // template, then the plain object name. A null target becomes JSON null.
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
            // Only the root of a template is found in the loaded list. An object deeper inside one
            // has no template name of its own and is given by its object name.
            if (!j.contains("template")) j["object"] = go->name();
        } else {
            j["object"] = go->name();
        }
        // A reference to a transform is written like one to its object, without "component".
        if (component && !dynamic_cast<const Transform*>(component)) {
            j["component"] = component->type()->name;
            // Counts the matching components that stand before the target on the same object. The
            // first one gives 0 and "index" is left out; the third gives "index": 2.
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

// Each level indents by two spaces and components sit one step deeper than their object: at depth
// 1 the name starts after two spaces and its components after four. Children follow their parent's
// components.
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
    // Order() lists parents first, so the id in an object's "parent" has already appeared in an
    // earlier entry.
    for (const GameObject* go : w.Order()) objects.push_back(w.Object(*go));
    Json file;
    file["kind"] = kind == FileKind::Scene ? "scene" : "template";
    file["objects"] = objects;
    return file.dump(2);
}

std::string Describe(const Component& component) {
    if (!component.type() || !component.type()->create) return "Transform";
    // The writer is built on the component's own object, so references to that object or anything
    // below it print as ids such as "o0", and others by name.
    return Writer(&component.gameObject()).Fields(component).dump();
}

std::string Describe(const GameObject& object) {
    std::string out;
    DescribeInto(Writer(&object), object, 0, out);
    return out;
}

} // namespace engine

// ---- writing back what tools changed ---------------------------------------------------------

namespace engine {

namespace {

// The shortest decimal that reads back as the same float, with no ".0" on whole ones.
std::string NumberText(float v) {
    char buffer[40];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buffer, nullptr) == v) break;
    }
    // The text is returned as it stands, because going through the JSON library would print 1 as
    // 1.0.
    return buffer;
}

// One value as data text on one line, "[1, 2.5, 0]", {"object": "hero"}. References name objects
// through `nameOf`, so the same printer serves to compare values (every object named apart) and
// to write them (named as the file names them).
class TextPrinter final : public ValuePrinter {
public:
    explicit TextPrinter(std::function<std::string(const GameObject&)> nameOf) : nameOf_(std::move(nameOf)) {}
    std::string Take() { return std::move(out_); }

    void Null() override { Put("null"); }
    void Bool(bool value) override { Put(value ? "true" : "false"); }
    void Int(long long value) override { Put(std::to_string(value)); }
    void Float(float value) override { Put(NumberText(value)); }
    void String(std::string_view value) override { Put(Json(std::string(value)).dump()); }
    void BeginList() override { Open("["); }
    void EndList() override { Close("]"); }
    void BeginObject() override { Open("{"); }
    void Key(std::string_view key) override {
        // The comma belongs before the key, so it is written here, and keyed_ tells the next Put
        // not to write another one between key and value.
        Separate();
        out_ += Json(std::string(key)).dump() + ": ";
        keyed_ = true;
    }
    void EndObject() override { Close("}"); }
    void ObjectName(const GameObject& object) override { Put(Json(nameOf_(object)).dump()); }
    void Reference(const engine::Object* target) override {
        if (!target) return Put("null");
        const auto* component = dynamic_cast<const Component*>(target);
        const GameObject* go = component ? &component->gameObject() : dynamic_cast<const GameObject*>(target);
        std::string text;
        // The text is built without its closing brace, since "component" and "index" may still
        // follow; the final Put adds it. A template object that is not a loaded root leaves the
        // text empty and is named through nameOf_ like any other object.
        if (go->isTemplate()) {
            for (const auto& [name, root] : go->world().templates().Loaded())
                if (root == go) text = "{\"template\": " + Json(name).dump();
        }
        if (text.empty()) text = "{\"object\": " + Json(nameOf_(*go)).dump();
        if (component && !dynamic_cast<const Transform*>(component)) {
            text += ", \"component\": " + Json(component->type()->name).dump();
            int index = 0;
            for (std::size_t i = 0; i < go->componentCount() && &go->componentAt(i) != component; ++i)
                index += component->type()->isInstance(go->componentAt(i));
            if (index) text += ", \"index\": " + std::to_string(index);
        }
        Put(text + "}");
    }

private:
    // Writes a comma before every item but the first of the innermost open list or object. For [1,
    // 2] the flag is true at 1, so no comma is written and the flag is cleared; at 2 it is false
    // and ", " goes first. A value outside any container has no flag and gets no comma.
    void Separate() {
        if (!first_.empty() && !first_.back()) out_ += ", ";
        if (!first_.empty()) first_.back() = false;
    }
    void Put(const std::string& value) {
        if (!keyed_) Separate();
        keyed_ = false;
        out_ += value;
    }
    void Open(const char* bracket) {
        // The bracket must be put before the new flag is pushed, so that the comma check is made
        // against the enclosing container and not the one being opened.
        Put(bracket);
        first_.push_back(true);
    }
    void Close(const char* bracket) {
        first_.pop_back();
        out_ += bracket;
    }

    std::function<std::string(const GameObject&)> nameOf_;
    std::string out_;
    std::vector<bool> first_;  // per open list or object: nothing in it yet
    bool keyed_ = false;       // a key was just written: the value needs no separator
};

std::string FieldText(const Component& c, const FieldInfo& f, const std::function<std::string(const GameObject&)>& nameOf) {
    TextPrinter out(nameOf);
    f.type->values->Print(*f.type, f.AddressIn(&c), out);
    return out.Take();
}

using EntrySet = std::unordered_set<const GameObject*>;

// The objects whose values an entry holds: its own, and below it those that are no entry of their
// own (the rest of a placed template's copy).
std::vector<const GameObject*> EntryObjects(const GameObject& root, const EntrySet& entries) {
    // The list grows while it is walked, which is why it is indexed and not iterated. A child that
    // is an entry is skipped together with everything below it, as that entry collects its own
    // part. With A holding entry B and non-entry C, the result for A is A, C.
    std::vector<const GameObject*> out{&root};
    for (std::size_t i = 0; i < out.size(); ++i)
        for (const Transform* child : out[i]->transform().children())
            if (!entries.count(&child->gameObject())) out.push_back(&child->gameObject());
    return out;
}

// Names every object apart, for comparing references.
std::string Identity(const GameObject& go) { return std::to_string(go.InstanceId()) + ":" + std::to_string(go.Generation()); }

// Takes one record per component, in EntryObjects order and then component order. Entry walks the
// same way and pairs records by position, so the two loops must stay alike. Transforms are
// included, so movement is noticed too.
std::vector<FileState::Values> Capture(const GameObject& root, const EntrySet& entries) {
    std::vector<FileState::Values> values;
    for (const GameObject* go : EntryObjects(root, entries))
        for (std::size_t i = 0; i < go->componentCount(); ++i) {
            const Component& c = go->componentAt(i);
            if (!c.type()) continue;
            FileState::Values v{&c, {}};
            // Names would not do here: a reference switched from one object to another of the same
            // name would look unchanged.
            for (const FieldInfo& f : c.type()->fields) v.fields.push_back(FieldText(c, f, Identity));
            values.push_back(std::move(v));
        }
    return values;
}

// Edits to the text: replace [begin, end) by `text`; an insertion has begin == end.
struct Edit {
    // Offsets count in the original text, not in a partly edited one; Apply depends on this.
    std::size_t begin, end;
    std::string text;
    std::size_t order;  // of insertions at one place, the earlier comes first
};

class Rewriter {
public:
    // The text is held as a view and the notes by reference, so both must outlive the rewriter.
    // The calls go in order: Scan, NameEntries, Entry for each entry, then Apply.
    Rewriter(std::string_view text, std::string displayName, std::vector<std::string>& notes)
        : text_(text), displayName_(std::move(displayName)), notes_(notes) {}

    bool Scan() { return JsonSpans::Scan(text_, root_) && root_.Find("objects") && root_.Find("objects")->kind == JsonSpans::Kind::List; }
    // Valid only after Scan has returned true, because the result of Find is used without a test.
    const JsonSpans& Objects() const { return *root_.Find("objects"); }

    // The key an object of the file goes by: its entry's id or name; below a placed copy's root,
    // the path from that entry.
    void NameEntries(const std::vector<GameObject*>& entries) {
        const auto& items = Objects().items;
        for (std::size_t i = 0; i < entries.size() && i < items.size(); ++i) {
            const JsonSpans* id = items[i].Find("id");
            const JsonSpans* name = items[i].Find("name");
            // The file's own "id" wins over its "name", since references in the file use it. An
            // entry with neither goes by the object's current name.
            const std::string key(id ? id->StringIn(text_) : name ? name->StringIn(text_) : std::string_view(entries[i]->name()));
            keys_[entries[i]] = key;
        }
    }
    std::string KeyOf(const GameObject& go) const {
        std::string path;
        // Climbs until an entry is met, collecting names on the way. For an object barrel under
        // turret under the entry "tank", the path grows from "barrel" to "turret/barrel" and the
        // result is "tank/turret/barrel". With no entry above, only the object's own name is left.
        for (const Transform* t = &go.transform(); t; t = t->parent()) {
            if (const auto it = keys_.find(&t->gameObject()); it != keys_.end())
                return path.empty() ? it->second : it->second + "/" + path;
            path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
        }
        return go.name();
    }

    // Compares each component with its snapshot and queues edits for the fields that differ;
    // nothing in the text changes until Apply. Only component fields are compared.
    void Entry(std::size_t index, const GameObject& root, const EntrySet& entries, const std::vector<FileState::Values>& before) {
        const JsonSpans& entry = Objects().items[index];
        const bool placed = entry.Find("template") != nullptr;
        std::vector<const Component*> now;
        for (const GameObject* go : EntryObjects(root, entries))
            for (std::size_t i = 0; i < go->componentCount(); ++i)
                if (go->componentAt(i).type()) now.push_back(&go->componentAt(i));
        const std::string where = displayName_ + ": $.objects[" + std::to_string(index) + "] '" + root.name() + "'";
        // The counts must agree before the loop below may index `before` by position.
        if (now.size() != before.size()) {
            notes_.push_back(where + ": components were added or removed; that is not written back");
            return;
        }
        for (std::size_t k = 0; k < now.size(); ++k) {
            const Component& c = *now[k];
            // Equal counts do not prove the same components: one removed and another added would
            // pair values of unrelated ones. The stored pointer is only compared, not followed.
            if (&c != before[k].component) {
                notes_.push_back(where + ": components were added or removed; that is not written back");
                return;
            }
            std::vector<std::pair<std::string, std::string>> changed;
            const auto& fields = c.type()->fields;
            for (std::size_t f = 0; f < fields.size(); ++f)
                if (FieldText(c, fields[f], Identity) != before[k].fields[f])
                    changed.emplace_back(fields[f].name, FieldText(c, fields[f], [this](const GameObject& g) { return KeyOf(g); }));
            if (changed.empty()) continue;
            const bool onRoot = &c.gameObject() == &root;
            // A transform has its own member in the entry, unlike other components. Below the
            // entry's root there is no place for it, so a change there becomes a note.
            if (dynamic_cast<const Transform*>(&c)) {
                if (onRoot) SetMembers(entry, "transform", changed, {"name", "id", "template", "tag", "layer", "active", "parent"});
                else notes_.push_back(where + ": '" + KeyOf(c.gameObject()) + "' moved inside the placed template; that is not written back");
            } else if (!placed) {
                WriteComponent(entry, c, changed, where);
            } else {
                WriteSetting(entry, root, c, changed);
            }
        }
    }

    std::string Apply() {
        // Edits run from the back of the text to the front, so the offsets of those still to come
        // stay right. At one place the later insertion is applied first and the earlier one then
        // pushes it to the right: ", a" (order 0) and ", b" (order 1) at offset 20 end up as ", a,
        // b".
        std::sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
            return a.begin != b.begin ? a.begin > b.begin : a.order > b.order;
        });
        std::string out(text_);
        for (const Edit& e : edits_) out.replace(e.begin, e.end - e.begin, e.text);
        return out;
    }

private:
    void Replace(const JsonSpans& value, std::string text) { edits_.push_back({value.begin, value.end, std::move(text), edits_.size()}); }
    void Insert(std::size_t at, std::string text) { edits_.push_back({at, at, std::move(text), edits_.size()}); }

    // Into object `object`, each (key, value): replaced where the key stands, else added after
    // the last member; `container` (when not empty) is the key of a member object holding them,
    // made after the last of `after` (or at the end) when the object has none.
    void SetMembers(const JsonSpans& object, const std::string& container, const std::vector<std::pair<std::string, std::string>>& values,
                    std::initializer_list<std::string_view> after = {}) {
        const JsonSpans* inner = container.empty() ? &object : object.Find(container);
        if (inner && inner->kind == JsonSpans::Kind::Object) {
            // Only the changed keys are touched, so the other members keep their text, spacing and
            // order.
            for (const auto& [key, value] : values) {
                if (const JsonSpans* v = inner->Find(key)) Replace(*v, value);
                else AddMember(*inner, Json(key).dump() + ": " + value);
            }
            return;
        }
        std::string made = "{";
        for (std::size_t i = 0; i < values.size(); ++i) made += (i ? ", " : "") + Json(values[i].first).dump() + ": " + values[i].second;
        made += "}";
        const std::string member = Json(container).dump() + ": " + made;
        const JsonSpans* anchor = nullptr;
        // The last matching member in the object's own order wins, whatever the order of `after`.
        // For an entry with "id", "name" and "components", a new "transform" goes right behind the
        // value of "name".
        for (const auto& [key, value] : object.members)
            for (std::string_view a : after)
                if (key == a) anchor = &value;
        if (anchor) Insert(anchor->end, ", " + member);
        else AddMember(object, member);
    }
    void AddMember(const JsonSpans& object, const std::string& member) {
        if (object.members.empty()) Insert(object.begin + 1, member);
        else Insert(object.members.back().value.end, ", " + member);
    }

    // A component the entry lists itself: the k-th of its type in "components".
    void WriteComponent(const JsonSpans& entry, const Component& c, const std::vector<std::pair<std::string, std::string>>& values,
                        const std::string& where) {
        const JsonSpans* list = entry.Find("components");
        const JsonSpans* found = nullptr;
        if (list && list->kind == JsonSpans::Kind::List) {
            // Counts down over the items of this type: for the second one `wanted` starts at 1,
            // the first match lowers it to 0 and the second match is taken. Items of other types
            // do not count.
            int wanted = OrdinalOf(c);
            for (const JsonSpans& item : list->items) {
                const JsonSpans* type = item.Find("type");
                if (!type || type->StringIn(text_) != c.type()->name) continue;
                if (wanted-- == 0) {
                    found = &item;
                    break;
                }
            }
        }
        if (!found) {
            notes_.push_back(where + ": " + c.type()->name + " is not in the entry's \"components\"; it is not written back");
            return;
        }
        // The empty container name means that the fields stand directly in the component's item,
        // next to "type".
        SetMembers(*found, "", values);
    }

    // A component of a placed copy: its "set" entry (object path, component, index), made when
    // the file has none.
    void WriteSetting(const JsonSpans& entry, const GameObject& root, const Component& c,
                      const std::vector<std::pair<std::string, std::string>>& values) {
        // The path starts below the placed root and leaves out the root's own name; it stays empty
        // for a component on the root itself, which matches a setting without "object".
        std::string path;
        for (const Transform* t = &c.transform(); t && t != &root.transform(); t = t->parent())
            path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
        const int ordinal = OrdinalOf(c);
        const JsonSpans* set = entry.Find("set");
        if (set && set->kind == JsonSpans::Kind::List) {
            for (const JsonSpans& item : set->items) {
                const JsonSpans* object = item.Find("object");
                const JsonSpans* component = item.Find("component");
                const JsonSpans* index = item.Find("index");
                const std::string_view itemPath = object ? object->StringIn(text_) : std::string_view();
                // A span holds only offsets, so the number is read from the text between them. A
                // missing "index" counts as 0, just as 0 is left out when a setting is written.
                const int itemIndex = index ? std::atoi(std::string(text_.substr(index->begin, index->end - index->begin)).c_str()) : 0;
                // Path, type name and index must all agree, otherwise the values would land on
                // another component of the copy.
                if (itemPath != path || !component || component->StringIn(text_) != c.type()->name || itemIndex != ordinal) continue;
                SetMembers(item, "fields", values);
                return;
            }
        }
        std::string setting = "{";
        if (!path.empty()) setting += "\"object\": " + Json(path).dump() + ", ";
        setting += "\"component\": " + Json(c.type()->name).dump() + ", ";
        if (ordinal) setting += "\"index\": " + std::to_string(ordinal) + ", ";
        setting += "\"fields\": {";
        for (std::size_t i = 0; i < values.size(); ++i) setting += (i ? ", " : "") + Json(values[i].first).dump() + ": " + values[i].second;
        setting += "}}";
        if (set && set->kind == JsonSpans::Kind::List) {
            if (set->items.empty()) Insert(set->begin + 1, setting);
            else Insert(set->items.back().end, ", " + setting);
        } else {
            AddMember(entry, "\"set\": [" + setting + "]");
        }
    }

    // How many components of its own type come before `c` on its object.
    static int OrdinalOf(const Component& c) {
        const GameObject& go = c.gameObject();
        int n = 0;
        for (std::size_t i = 0; i < go.componentCount() && &go.componentAt(i) != &c; ++i) n += c.type()->isInstance(go.componentAt(i));
        return n;
    }

    std::string_view text_;
    std::string displayName_;
    std::vector<std::string>& notes_;
    JsonSpans root_;
    // Holds entries only; objects below them get their key from KeyOf by climbing to the nearest
    // one.
    std::unordered_map<const GameObject*, std::string> keys_;
    std::vector<Edit> edits_;
};

} // namespace

FileState CaptureState(const std::vector<GameObject*>& entries) {
    // All entries must be known before the first capture, because the set decides where one
    // entry's objects end and the next one's begin.
    const EntrySet set(entries.begin(), entries.end());
    FileState state;
    for (const GameObject* go : entries) state.entries.push_back(Capture(*go, set));
    return state;
}

std::string WriteChanges(std::string_view text, const std::string& displayName, const std::vector<GameObject*>& entries,
                         const FileState& before, std::vector<std::string>& notes) {
    Rewriter rewriter(text, displayName, notes);
    // The order of these tests matters: Objects() may be used only once Scan has succeeded.
    // Entries are matched to the file by position, so differing counts make every pairing
    // unreliable and the text is returned unchanged.
    if (!rewriter.Scan() || rewriter.Objects().items.size() != entries.size() || before.entries.size() != entries.size()) {
        notes.push_back(displayName + ": $: the file does not match the objects it made; nothing is written back");
        return std::string(text);
    }
    // All keys are needed before the first entry is compared, since a changed reference may point
    // to an entry further down the file.
    rewriter.NameEntries(entries);
    const EntrySet set(entries.begin(), entries.end());
    for (std::size_t i = 0; i < entries.size(); ++i) rewriter.Entry(i, *entries[i], set, before.entries[i]);
    // With no changed field there are no edits, and the result equals the given text byte for
    // byte.
    return rewriter.Apply();
}

} // namespace engine
