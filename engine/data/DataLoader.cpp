/*
 * Turns JSON text into detached game objects or into one record struct, gathering problem lines as
 * it goes. A scene or template passes size, nesting and syntax checks; then a FileReader makes the
 * objects, links parents, reads component fields, resolves template references and runs the types'
 * own rules, in that order, as later passes rely on what earlier ones stored. The passes share the
 * reader's tables and the caller's problem list, whose growth decides whether the file is refused.
 * Records use the same field reading without a world. CheckFile picks the route by the file's
 * kind.
 */
#include "engine/data/DataLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/core/WholeFile.h"
#include "engine/data/JsonParser.h"
#include "engine/data/ProjectFile.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueKind.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using json::Document;
using Value = json::Document::Value;

// The limit itself is allowed: 128 levels pass and 129 are refused.
constexpr std::size_t MaxNesting = 128;

using json::Path;

// Deepest nesting of [ and { outside strings; checked before parsing so that no input, however
// deep, can exhaust the stack of anything that walks the parsed tree.
std::size_t NestingDepth(std::string_view text) {
    // For {"a":[1,"[["]} the result is 2, because the brackets inside the string are skipped.
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        // `depth` is unsigned, so a stray closing bracket at depth 0 is passed over; subtracting
        // there would wrap round to a huge number. Whether the brackets match is left to the
        // parser.
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

// A key or a name from the file may hold a line break or another control character; a problem
// stays one line.
void KeepOnOneLine(std::string& line) {
    // A line with nothing to escape is left untouched. The cast keeps bytes from 0x80 up, as in
    // UTF-8 text, from counting as negative, and so as control characters, where char is signed.
    if (std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) return;
    std::string out;
    for (const char c : line) {
        if (static_cast<unsigned char>(c) >= 0x20) {
            out += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += escaped;
    }
    line = std::move(out);
}

// The shift by 20 turns bytes into whole MiB: 3145728 would be shown as 3.
std::string TooLarge(const std::string& file) {
    return file + ": $: at most " + std::to_string(DataLoader::MaxFileBytes >> 20) + " MiB expected";
}

// Parses text as JSON; on failure says where, in the words of a content author.
bool ParseJson(std::string_view text, const std::string& file, Document& out, std::vector<std::string>& problems) {
    // The limit of files holds for text handed in as well: a Document's offsets are 32 bits.
    if (text.size() > DataLoader::MaxFileBytes) {
        problems.push_back(TooLarge(file));
        return false;
    }
    if (NestingDepth(text) > MaxNesting) {
        problems.push_back(file + ": $: nested deeper than " + std::to_string(MaxNesting) + " levels");
        return false;
    }
    // When the parser fills `at`, that is the place named in the problem. Otherwise the place is
    // the root, `$`, and the parser's message is trimmed below.
    std::string what, at;
    if (json::Parse(text, out, what, &at)) return true;
    if (!at.empty()) {
        problems.push_back(file + ": " + at + ": " + what);
        return false;
    }
    // Drops everything up to the first "] ", so a message such as "[x] y" is shown as "y"; one
    // without that mark is kept whole.
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    problems.push_back(file + ": $: valid JSON expected (" + what + ")");
    return false;
}

// Turns what ReadWholeFile expected into a problem line at the root of the file. `text` is fit for
// use only when this returns true.
bool ReadDataFile(const std::string& path, std::string& text, std::vector<std::string>& problems) {
    const std::string expected = ReadWholeFile(path, DataLoader::MaxFileBytes, text);
    if (!expected.empty()) problems.push_back(path + ": $: " + expected);
    return expected.empty();
}

// Checks and builds one file. Problems accumulate; nothing is thrown. The value of each field is
// read by its kind (engine/scene/kinds/), which asks this reader for what only the file knows:
// its objects, its templates and where to put a problem.
class FileReader final : public ValueReader {
public:
    // `problems` is held by reference, so it must outlive the reader, and it may already hold
    // lines from elsewhere.
    FileReader(World* world, std::string file, std::vector<std::string>& problems)
        : world_(world), file_(std::move(file)), problems_(problems), registry_(TypeRegistry::Get()) {}

    std::optional<LoadedFile> Read(const Value& root, std::optional<FileKind> expected);
    bool ReadRecord(const Value& root, std::string_view kind, const FieldType& type, void* out);

private:
    // One element of the file's "objects", at the same index as there. `object` stays null when
    // the element is no JSON object, so code that follows the pointer must go by the id and name
    // tables or know that there was no problem.
    struct Entry {
        Value json;
        GameObject* object = nullptr;
        bool placed = false;  // the root of a copy of a template ("template" key)
    };
    // One component of the file with its JSON; in file order. A placed template's component that
    // the file changes ("set") is one too, with only the fields given.
    struct ComponentEntry {
        // Index in entries_, from which the path for a problem line is rebuilt.
        std::size_t entry = 0;
        std::size_t index = 0;  // in its object's "components", or "set"
        Value json;
        // Belongs to its object, which objects_ keeps alive while the passes run.
        Component* component = nullptr;
        bool placed = false;
    };
    // A reference to a template, resolved once the rest of the file has passed.
    struct TemplateRef {
        Value json;
        // Where the resolved pointer is written. The address must still be good when
        // ResolveTemplateRefs runs, after all fields have been read.
        void* value = nullptr;
        const FieldType* type = nullptr;
        // Kept as text; ResolveTemplateRefs builds a Path from it again.
        std::string path;
        std::string what;  // the component and object, for its first problem
    };
    // The objects of the file that have a name, by name: the first of them and how many.
    struct NameUse {
        // Two objects named "Crate" at indices 2 and 5 give `first` 2 and `count` 2: the second
        // finds the entry there and only raises the count.
        std::size_t first = 0;
        // Above 1 the name is ambiguous and cannot be used to refer to an object; FindIndex then
        // asks for an id.
        std::size_t count = 0;
    };

    void Problem(const Path& path, const std::string& what) override { problems_.push_back(file_ + ": " + path.Text() + ": " + what); }
    void ReadReference(const Value& j, void* value, const FieldType& type, const Path& path) override;
    GameObject* FindObject(std::string_view key, const Path& path) override;
    // Without a world there are no layer names, so each name counts as unknown.
    int LayerIndex(std::string_view name) const override { return world_ ? world_->settings().LayerIndex(name) : -1; }
    // Counts only lines added since this reader was built, including those of templates loaded on
    // the way, since they go to the same list. Lines the caller had before do not refuse this
    // file.
    std::size_t ProblemCount() const { return problems_.size() - firstProblem_; }

    void ReadObject(std::size_t index, const Value& j);
    void ReadComponents(std::size_t index, const Value& components, const Path& path);
    GameObject* PlaceTemplate(std::size_t index, const Value& j, const Path& path);
    void ReadSettings(std::size_t index, const Value& set, const Path& path);
    // Sets `placedPath` once the head of the key names a placed template. Null with `placedPath`
    // set means the problem has been added; null without it means the key is no such path.
    GameObject* FindPlaced(std::string_view key, const Path& path, bool& placedPath);
    void ReadTransform(const Path& path, const Value& j, Transform& t);
    void ReadValue(const Value& j, void* value, const FieldType& type, const Path& path, bool optional) {
        type.values->Read(type, j, value, path, optional, *this);
    }
    void CheckDefault(void* value, const FieldType& type, const Path& path, std::string_view field) {
        type.values->CheckLeftOut(type, value, path, field, *this);
    }
    void LinkParents(FileKind kind);
    void ReadFields(const ComponentEntry& c);
    void RunChecks(const ComponentEntry& c);
    void ResolveTemplateRefs();
    void Annotate(std::size_t firstProblem, const std::string& what);
    Object* ResolveRef(const Value& j, const FieldType& type, const Path& path);
    GameObject* RefTarget(const Value& j, const Path& path);
    Object* PickComponent(GameObject& target, const Value& j, const FieldType& type, const Path& path);
    // Gives an index in entries_, or -1 once a problem has been added.
    long FindIndex(std::string_view key, const Path& path);
    // " (Type.field on 'Name')"; " (Type on 'Name')" for the component as a whole. Appended piece by
    // piece: g++ 12 warns of an overlapping copy in `"." + std::string(field)`.
    std::string FieldAndOwner(const ComponentEntry& c, std::string_view field) const {
        std::string out = " (" + c.component->type()->name;
        if (!field.empty()) {
            out += '.';
            out += field;
        }
        return out + " on '" + c.component->gameObject().name() + "')";
    }

    World* world_;  // null for records, which hold no references
    std::string file_;
    std::vector<std::string>& problems_;
    // Reads problems_, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::size_t firstProblem_ = problems_.size();
    const TypeRegistry& registry_;
    const Path root_{"$"};
    // Built from root_, which therefore has to be declared first.
    const Path objectsPath_ = root_.Key("objects");
    FileKind kind_ = FileKind::Scene;
    std::vector<Entry> entries_;
    std::vector<ComponentEntry> components_;
    // Owns the objects made so far, and destroys them if the file is refused. A placed template
    // adds its whole hierarchy, so indices here do not match those of entries_.
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Keys point into the file's Document, which outlives the reader.
    std::unordered_map<std::string_view, std::size_t> ids_;
    // The keys are views of the objects' own names, so a name must not change once it is entered
    // here.
    std::unordered_map<std::string_view, NameUse> names_;
    std::vector<TemplateRef> templateRefs_;
};

std::optional<LoadedFile> FileReader::Read(const Value& root, std::optional<FileKind> expected) {
    if (!root.is_object()) {
        Problem(root_, std::string("an object with \"kind\" and \"objects\" expected, not ") + root.type_name());
        return std::nullopt;
    }
    // An unknown key is reported without stopping, so the objects are still read and their
    // problems listed too.
    for (const auto& [key, value] : root.items())
        if (key != "kind" && key != "objects") Problem(root_.Key(key), "no such key (a file has \"kind\" and \"objects\")");

    // A missing kind becomes an empty name, which the test below refuses like a wrong one.
    const auto kindValue = root.find("kind");
    const std::string_view kindName = kindValue ? kindValue->get_string() : std::string_view();
    if (kindName != "scene" && kindName != "template") {
        Problem(root_.Key("kind"), "\"scene\" or \"template\" expected");
        return std::nullopt;
    }
    const FileKind kind = kindName == "scene" ? FileKind::Scene : FileKind::Template;
    // Set before any object is read, because PlaceTemplate asks it whether placing is allowed.
    kind_ = kind;
    if (expected && *expected != kind) {
        Problem(root_.Key("kind"), std::string("a ") + (*expected == FileKind::Scene ? "scene" : "template") + " expected here");
        return std::nullopt;
    }
    const auto objects = root.find("objects");
    if (!objects || !objects->is_array()) {
        Problem(objectsPath_, "a list of objects expected");
        return std::nullopt;
    }

    entries_.reserve(objects->size());
    // Placed templates can take objects_ past this size. Growing moves only the owners, so the
    // plain pointers to the objects stay valid.
    objects_.reserve(objects->size());
    ids_.reserve(objects->size());
    names_.reserve(objects->size());
    // All objects and components are made before any component field is read, so a reference may
    // name an object further down the file.
    for (std::size_t i = 0; i < objects->size(); ++i) ReadObject(i, (*objects)[i]);
    // Every pass runs, so an author sees all of a file's problems at once; only the hierarchy
    // and the templates wait for a file with none so far.
    LinkParents(kind);
    for (const ComponentEntry& c : components_) ReadFields(c);
    if (ProblemCount() == 0) ResolveTemplateRefs();
    // Asked again because resolving the templates can itself add problems. The rules then run only
    // over values that were read and references that were set.
    if (ProblemCount() == 0)
        for (const ComponentEntry& c : components_) RunChecks(c);
    if (ProblemCount() != 0) return std::nullopt;

    LoadedFile file;
    file.kind = kind;
    file.path = file_;
    // Moving the owners leaves the objects where they are, so the pointers in entries_ still hold
    // for the loop below.
    file.objects = std::move(objects_);
    // One pointer for each element of "objects", in file order. A placed template appears here by
    // its root alone, while file.objects holds the whole copy.
    for (const Entry& e : entries_) file.entries.push_back(e.object);
    return file;
}

void FileReader::ReadObject(std::size_t index, const Value& j) {
    // Entered before any check, so that entries_ keeps the file's numbering even when the element
    // is refused.
    entries_.push_back({j, nullptr});
    const Path path = objectsPath_.At(index);
    if (!j.is_object()) {
        Problem(path, std::string("an object expected, not ") + j.type_name());
        return;
    }
    static constexpr std::string_view keys[] = {"name", "id", "tag", "layer", "active", "parent", "transform", "components", "template", "set"};
    for (const auto& [key, value] : j.items())
        if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
            Problem(path.Key(key), "no such key (an object has name, id, tag, layer, active, parent, transform, components; "
                                   "or template and set)");

    const auto nameValue = j.find("name");
    const bool placed = j.contains("template");
    // A name is required unless a template is placed, which brings its own. One that is given has
    // to be a string in either case.
    if (nameValue ? !nameValue->is_string() : !placed) Problem(path.Key("name"), "a name (string) expected");
    GameObject* made = placed ? PlaceTemplate(index, j, path) : nullptr;
    // Also reached when placing failed. An object is made all the same, so the remaining keys can
    // be checked and later passes have something to point at; the problem already added refuses
    // the file.
    if (!made) {
        auto go = world_->MakeDetached(std::string(nameValue ? nameValue->get_string() : std::string_view()));
        made = go.get();
        objects_.push_back(std::move(go));
    }
    GameObject& object = *made;
    // Renames a placed copy. This has to come before the name is entered in names_, whose key is a
    // view of it.
    if (nameValue && nameValue->is_string()) object.SetName(nameValue->get_std_string());
    entries_.back().object = made;
    // The object's own name outlives the reader's maps (a placed copy may keep its template's).
    names_.try_emplace(std::string_view(object.name()), NameUse{index, 0}).first->second.count++;

    if (const auto id = j.find("id")) {
        // When an id is used twice, the first object keeps it and the second is reported.
        if (id->get_string().empty()) Problem(path.Key("id"), "a non-empty string expected");
        else if (!ids_.emplace(id->get_string(), index).second)
            Problem(path.Key("id"), "an id not used by another object of this file expected");
    }
    if (const auto tag = j.find("tag")) {
        if (!tag->is_string() || world_->settings().TagId(tag->get_string()) < 0)
            Problem(path.Key("tag"), "a tag of the project expected (project.json lists them)");
        else
            object.SetTag(tag->get_string());
    }
    if (const auto layerValue = j.find("layer")) {
        // Stays negative for an unknown name, a number outside 0-31 or a value of another kind, so
        // the one test below covers them all: 31 is taken, 32 is not.
        int layer = -1;
        const auto number = layerValue->get_integer();
        if (layerValue->is_string()) layer = world_->settings().LayerIndex(layerValue->get_string());
        else if (number && *number >= 0 && *number <= 31) layer = static_cast<int>(*number);
        if (layer < 0) Problem(path.Key("layer"), "a layer name of the project or a number 0-31 expected");
        else object.SetLayer(layer);
    }
    if (const auto active = j.find("active")) {
        if (!active->is_boolean()) Problem(path.Key("active"), "true or false expected");
        else object.SetActive(active->get_bool());
    }
    if (const auto transform = j.find("transform")) ReadTransform(path.Key("transform"), *transform, object.transform());
    // Only the kind of value is checked here; LinkParents looks the parent up once all objects are
    // known.
    if (const auto parent = j.find("parent"); parent && !parent->is_string())
        Problem(path.Key("parent"), "the id or name of another object of this file expected");
    // ReadComponents and ReadSettings reach the object through entries_[index], so both must come
    // after it has been stored there.
    if (const auto components = j.find("components")) ReadComponents(index, *components, path.Key("components"));
    if (const auto set = j.find("set")) ReadSettings(index, *set, path.Key("set"));
}

// An object that places a template is a copy of the template's whole hierarchy, read with the
// file: the template is loaded for good on the way (as a template reference would load it).
GameObject* FileReader::PlaceTemplate(std::size_t index, const Value& j, const Path& path) {
    const Path at = path.Key("template");
    const Value templateValue = *j.find("template");
    // A template file can still refer to another template in a field; it just cannot place one.
    if (kind_ != FileKind::Scene) {
        Problem(at, "a template placed in a scene expected; a template file holds its own objects");
        return nullptr;
    }
    // Reported without returning, so the template is still placed and the entries of "set" are
    // checked as well.
    if (j.contains("components"))
        Problem(path.Key("components"), "no components on an object that places a template (\"set\" changes the template's)");
    const std::string name = templateValue.is_string() ? templateValue.get_std_string() : std::string();
    if (!TemplateStore::IsValidName(name)) {
        Problem(at, "a template name expected (letters, digits, '_', '-', '.', ' ', folders with '/')");
        return nullptr;
    }
    // Problems found in the template's own file go into the same list, ahead of the one added
    // here, and so count against this file too.
    const GameObject* source = world_->templates().Find(name, problems_);
    if (!source) {
        Problem(at, "a template that loads expected; '" + name + "' does not");
        return nullptr;
    }
    std::vector<std::unique_ptr<GameObject>> copy = world_->CopyDetached(*source);
    // The first object of the copy is taken for its root. The others get no entry of their own and
    // are reached by a path below it.
    GameObject* root = copy.front().get();
    for (auto& o : copy) objects_.push_back(std::move(o));
    // Lets ReadSettings and FindPlaced follow paths below this object. It stays false when any
    // step above has failed.
    entries_[index].placed = true;
    return root;
}

// "set": [{"object": "Center/Feet", "component": "Checker", "index": 0, "fields": {...}}, ...]:
// fields of the placed copy's components, by the path below its root ("" or left out: the root).
void FileReader::ReadSettings(std::size_t index, const Value& set, const Path& path) {
    // A placing that failed was reported already, so only an object without a "template" key gets
    // a problem here.
    if (!entries_[index].placed) {
        if (!entries_[index].json.contains("template")) Problem(path, "\"set\" only on an object that places a template");
        return;
    }
    if (!set.is_array()) {
        Problem(path, "a list of {\"object\": PATH, \"component\": TYPE, \"fields\": {...}} expected");
        return;
    }
    GameObject& root = *entries_[index].object;
    // A refused setting is skipped with its problem and the rest of the list is still checked.
    for (std::size_t k = 0; k < set.size(); ++k) {
        const Value sj = set[k];
        const Path at = path.At(k);
        if (!sj.is_object()) {
            Problem(at, std::string("an object with \"component\" and \"fields\" expected, not ") + sj.type_name());
            continue;
        }
        for (const auto& [key, value] : sj.items())
            if (key != "object" && key != "component" && key != "index" && key != "fields")
                Problem(at.Key(key), "no such key (a setting has object, component, index and fields)");
        GameObject* target = &root;
        if (const auto objectValue = sj.find("object")) {
            // A value that is not a string is replaced by a line break, since an empty path would
            // mean the root and be accepted.
            const std::string_view below = objectValue->is_string() ? objectValue->get_string() : std::string_view("\n");
            Transform* found = below.empty() ? &root.transform() : root.transform().Find(below);
            if (!found) {
                Problem(at.Key("object"), "the path of an object below the template's root expected; '" + root.name() +
                                              "' has no '" + std::string(objectValue->is_string() ? below : "") + "'");
                continue;
            }
            target = &found->gameObject();
        }
        const auto componentValue = sj.find("component");
        const TypeInfo* type = componentValue && componentValue->is_string() ? registry_.Find(componentValue->get_string()) : nullptr;
        if (!type) {
            Problem(at.Key("component"), "a known component type expected");
            continue;
        }
        long wanted = 0;
        if (const auto indexValue = sj.find("index")) {
            const auto number = indexValue->get_integer();
            if (!number || *number < 0 || *number > 1000) {
                Problem(at.Key("index"), "a number 0-1000 expected");
                continue;
            }
            wanted = static_cast<long>(*number);
        }
        Component* component = nullptr;
        long seen = 0;
        // `seen` grows only for components that match, as && stops before it otherwise. With
        // components A, B, A and a wanted index of 1, the first A raises `seen` to 1, B is passed
        // over and the last A is chosen.
        for (std::size_t i = 0; i < target->componentCount() && !component; ++i)
            if (type->isInstance(target->componentAt(i)) && seen++ == wanted) component = &target->componentAt(i);
        // A component without a TypeInfo is refused too, because ReadFields follows type() to find
        // the fields.
        if (!component || !component->type()) {
            Problem(at.Key("component"), "'" + target->name() + "' has no " + type->name + (wanted ? " number " + std::to_string(wanted) : ""));
            continue;
        }
        const auto fields = sj.find("fields");
        if (!fields || !fields->is_object()) {
            Problem(at.Key("fields"), "an object of the component's fields expected");
            continue;
        }
        // Queued like a component of the file, but with its "fields" object as the JSON. The last
        // value, `placed`, makes ReadFields build paths under "set" and leave out the check of
        // fields that are not given.
        components_.push_back({index, k, *fields, component, true});
    }
}

void FileReader::ReadComponents(std::size_t index, const Value& components, const Path& path) {
    if (!components.is_array()) {
        Problem(path, "a list of components expected");
        return;
    }
    GameObject& object = *entries_[index].object;
    // Each `continue` below drops one component after adding its problem, so a single pass reports
    // the bad ones together.
    for (std::size_t c = 0; c < components.size(); ++c) {
        const Value cj = components[c];
        const Path at = path.At(c);
        if (!cj.is_object()) {
            Problem(at, std::string("an object with a \"type\" expected, not ") + cj.type_name());
            continue;
        }
        const auto typeValue = cj.find("type");
        if (!typeValue || !typeValue->is_string()) {
            Problem(at.Key("type"), "the name of a component type expected");
            continue;
        }
        const std::string_view typeName = typeValue->get_string();
        const TypeInfo* type = registry_.Find(typeName);
        if (!type) {
            Problem(at.Key("type"), "a known component type expected; there is no '" + std::string(typeName) + "'");
            continue;
        }
        if (type->cppType == std::type_index(typeid(Transform))) {
            Problem(at.Key("type"), "an object's transform is set by its \"transform\" key, not as a component");
            continue;
        }
        // A type without a create function can be looked up and referred to, but no component can
        // be made from it.
        if (!type->create) {
            Problem(at.Key("type"), "a concrete component type expected; '" + std::string(typeName) + "' is only a base");
            continue;
        }
        // The component is added now while its fields wait for ReadFields, so that a reference
        // from any object of the file can find it. Adding in file order also settles what an
        // "index" in a reference counts.
        components_.push_back({index, c, cj, object.AddComponent(*type)});
    }
}

// The transform's fields, as Transform declares them; only its own message for a key it lacks.
void FileReader::ReadTransform(const Path& path, const Value& j, Transform& t) {
    if (!j.is_object()) {
        Problem(path, "an object with position, rotation and scale expected");
        return;
    }
    // Transform has to be registered before a file is read, as its TypeInfo supplies the fields.
    const TypeInfo& type = *registry_.Of<Transform>();
    // Keys that are left out keep the transform's present values, which for a placed copy are the
    // template's.
    for (const auto& [key, value] : j.items()) {
        const FieldInfo* field = type.FindField(key);
        if (!field) Problem(path.Key(key), "no such key (a transform has position, rotation and scale)");
        else ReadValue(value, field->AddressIn(&t), *field->type, path.Key(key), field->optional);
    }
}

// Tries the key as a path into a placed template first, then as an id or name. A null result means
// that a problem has been added.
GameObject* FileReader::FindObject(std::string_view key, const Path& path) {
    bool placedPath = false;
    if (GameObject* inside = FindPlaced(key, path, placedPath)) return inside;
    // FindPlaced has reported the missing part; going on would add a second problem for the same
    // key.
    if (placedPath) return nullptr;
    const long index = FindIndex(key, path);
    return index < 0 ? nullptr : entries_[static_cast<std::size_t>(index)].object;
}

// "hero/Center/Feet": an object below the root of the placed template with the id (or unique
// name) "hero". Only when no object of the file is called the whole key.
GameObject* FileReader::FindPlaced(std::string_view key, const Path& path, bool& placedPath) {
    const std::size_t slash = key.find('/');
    if (slash == std::string_view::npos || ids_.count(key) || names_.count(key)) return nullptr;
    // For "hero/Center/Feet" the head is "hero", and "Center/Feet" is looked up below that
    // object's transform.
    const std::string_view head = key.substr(0, slash);
    std::size_t entry = 0;
    // The head may be an id, or a name that only one object has. A name shared by several gives up
    // without setting `placedPath`, so FindIndex reports the whole key.
    if (auto it = ids_.find(head); it != ids_.end()) entry = it->second;
    else if (auto named = names_.find(head); named != names_.end() && named->second.count == 1) entry = named->second.first;
    else return nullptr;
    if (!entries_[entry].placed) return nullptr;
    placedPath = true;
    if (Transform* found = entries_[entry].object->transform().Find(key.substr(slash + 1))) return &found->gameObject();
    Problem(path, "an object of this file expected; '" + std::string(head) + "' places a template with no '" +
                      std::string(key.substr(slash + 1)) + "' below its root");
    return nullptr;
}

long FileReader::FindIndex(std::string_view key, const Path& path) {
    // Ids come before names, so an id finds its object even when another object has the same text
    // as its name.
    if (auto it = ids_.find(key); it != ids_.end()) return static_cast<long>(it->second);
    const auto it = names_.find(key);
    if (it == names_.end()) {
        Problem(path, "the id or name of an object of this file expected; there is no '" + std::string(key) + "'");
        return -1;
    }
    if (it->second.count > 1) {
        Problem(path, "'" + std::string(key) + "' names " + std::to_string(it->second.count) +
                          " objects; give the one meant an \"id\" and refer to that");
        return -1;
    }
    return static_cast<long>(it->second.first);
}

// Works on indices first and touches the objects only at the end. Parents are looked up with
// FindIndex rather than FindObject, so a path into a placed template is not accepted as a parent.
void FileReader::LinkParents(FileKind kind) {
    // -1 means no parent, or one that could not be resolved.
    std::vector<long> parentOf(entries_.size(), -1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto parentValue = entries_[i].json.find("parent");
        if (!parentValue || !parentValue->is_string()) continue;  // a wrong kind is reported with the object
        const Path object = objectsPath_.At(i);
        const Path path = object.Key("parent");
        const long parent = FindIndex(parentValue->get_string(), path);
        if (parent < 0) continue;
        if (parent == static_cast<long>(i)) {
            Problem(path, "another object expected; an object cannot be its own parent");
            continue;
        }
        parentOf[i] = parent;
    }
    // Loops and depth are checked on the links alone, before any hierarchy is built.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        int depth = 0;
        // Counts the ancestors and stops one past MaxDepth, so the walk ends even in a loop. With
        // A under B and B under A the count climbs until it exceeds the limit, and both objects
        // are reported.
        for (long p = parentOf[i]; p >= 0 && depth <= DataLoader::MaxDepth; p = parentOf[static_cast<std::size_t>(p)]) ++depth;
        if (depth > DataLoader::MaxDepth)
            Problem(objectsPath_.At(i).Key("parent"), "a parent chain of at most " + std::to_string(DataLoader::MaxDepth) +
                                                          " objects, without loops, expected");
    }
    if (kind == FileKind::Template) {
        // Parents of -1, 0, 0 give one root and pass; -1, -1, 0 give two and are refused, as is an
        // empty list, which gives none.
        const auto roots = std::count(parentOf.begin(), parentOf.end(), -1L);
        if (roots != 1) Problem(objectsPath_, "a template with exactly one root object expected, not " + std::to_string(roots));
    }
    // A refused file is never built into a hierarchy (an object that failed may not even exist).
    if (ProblemCount() != 0) return;
    // A parent may stand later in the file than its child, since all objects exist by now.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (parentOf[i] >= 0)
            entries_[i].object->transform().SetParent(&entries_[static_cast<std::size_t>(parentOf[i])].object->transform(), false);
}

// Reads the keys the file gives, then checks the fields it leaves out. Both steps label a new
// problem with the field and its object.
void FileReader::ReadFields(const ComponentEntry& c) {
    const TypeInfo& type = *c.component->type();
    const Path object = objectsPath_.At(c.entry);
    // Rebuilds the place in the file. The fields lie directly in an item of "components", but one
    // level deeper, under "fields", in an item of "set".
    const Path components = object.Key(c.placed ? "set" : "components");
    const Path item = components.At(c.index);
    const Path path = c.placed ? item.Key("fields") : item;
    for (const auto& [key, value] : c.json.items()) {
        // ReadComponents has already used this key to choose the type.
        if (key == "type") continue;
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            Problem(path.Key(key), "a field of " + type.name + " expected; it has no '" + std::string(key) + "'" + " (on '" +
                                       c.component->gameObject().name() + "')");
            continue;
        }
        // The two sizes show what this one field adds: problem lines, which are labelled at once,
        // and waiting template references, which carry the label until they are resolved.
        const std::size_t before = problems_.size();
        const std::size_t refsBefore = templateRefs_.size();
        ReadValue(value, field->AddressIn(c.component), *field->type, path.Key(key), field->optional);
        if (problems_.size() == before && templateRefs_.size() == refsBefore) continue;
        const std::string what = FieldAndOwner(c, key);
        Annotate(before, what);
        for (std::size_t i = refsBefore; i < templateRefs_.size(); ++i) templateRefs_[i].what = what;
    }
    // A placed template's components hold the template's values, which passed with it.
    for (const FieldInfo& field : type.fields) {
        if (c.placed || field.optional || c.json.contains(field.name)) continue;
        const std::size_t before = problems_.size();
        // The value checked is the one the component already holds, as the file gave none.
        CheckDefault(field.AddressIn(c.component), *field.type, path.Key(field.name), field.name);
        if (problems_.size() > before) Annotate(before, FieldAndOwner(c, field.name));
    }
}

// The type's own rules, over values that have all read cleanly (template references included).
void FileReader::RunChecks(const ComponentEntry& c) {
    const Path object = objectsPath_.At(c.entry);
    const Path components = object.Key(c.placed ? "set" : "components");
    const Path item = components.At(c.index);
    const Path path = c.placed ? item.Key("fields") : item;
    DataCheck check;
    for (const auto& rule : c.component->type()->checks) rule(*c.component, check);
    for (const DataCheck::Problem& p : check.problems()) {
        // A rule may speak of the component as a whole (empty field), of one field, or of one
        // element in it. For the field "points" with index 2 the path leads to element 2 of
        // "points"; a negative index leaves it at the field.
        const Path field = p.field.empty() ? path : path.Key(p.field);
        const std::string at = p.index < 0 ? field.Text() : field.At(static_cast<std::size_t>(p.index)).Text();
        // The label is added here directly, so these lines do not go through Annotate.
        problems_.push_back(file_ + ": " + at + ": " + p.expected + FieldAndOwner(c, p.field));
    }
}

// Names the component and object once, on the first problem of a field that is this file's own
// (a template it names may have added its own problems first).
void FileReader::Annotate(std::size_t firstProblem, const std::string& what) {
    // Lines that start with another file's name are passed over. When one field has added several
    // lines for this file, only the first gets the label.
    for (std::size_t i = firstProblem; i < problems_.size(); ++i)
        if (problems_[i].starts_with(file_ + ": ")) {
            problems_[i] += what;
            return;
        }
}

// Templates join the world for good when first loaded, so they are looked up only once the rest
// of the file has passed: a file refused for anything else loads none.
void FileReader::ResolveTemplateRefs() {
    for (const TemplateRef& ref : templateRefs_) {
        const std::size_t before = problems_.size();
        // On failure the field keeps the value it had, and the problem that ResolveRef added
        // refuses the file.
        if (Object* target = ResolveRef(ref.json, *ref.type, Path(ref.path))) ref.type->refSet(ref.value, target);
        Annotate(before, ref.what);
    }
}

// Fills `out` as it goes, so after a false result some fields may already be written. Fields the
// record does not give are not checked and keep what `out` held before the call.
bool FileReader::ReadRecord(const Value& root, std::string_view kind, const FieldType& type, void* out) {
    if (!root.is_object()) {
        Problem(root_, "an object with \"kind\": \"" + std::string(kind) + "\" expected, not " + root.type_name());
        return false;
    }
    const auto kindValue = root.find("kind");
    if (!kindValue || kindValue->get_string() != kind) {
        Problem(root_.Key("kind"), "\"" + std::string(kind) + "\" expected");
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        if (key == "kind") continue;
        const FieldInfo* f = type.structInfo->Find(key);
        if (!f) Problem(root_.Key(key), "a " + std::string(kind) + " has no field '" + std::string(key) + "'");
        else ReadValue(value, f->AddressIn(out), *f->type, root_.Key(key), f->optional);
    }
    return ProblemCount() == 0;
}

// A reference with a template waits until the rest of the file has passed (see
// ResolveTemplateRefs); one within the file is resolved now.
void FileReader::ReadReference(const Value& j, void* value, const FieldType& type, const Path& path) {
    if (j.is_object() && j.contains("template") && !j.contains("object")) {
        // The label, last here, is still empty; ReadFields fills it in for the references its
        // field has added.
        templateRefs_.push_back({j, value, &type, path.Text(), {}});
        return;
    }
    if (Object* target = ResolveRef(j, type, path)) type.refSet(value, target);
}

// Null means that a problem has been added; the callers then leave the field alone.
Object* FileReader::ResolveRef(const Value& j, const FieldType& type, const Path& path) {
    GameObject* target = RefTarget(j, path);
    return target ? PickComponent(*target, j, type, path) : nullptr;
}

// The object a reference names: {"object": ID} of this file or {"template": NAME}.
GameObject* FileReader::RefTarget(const Value& j, const Path& path) {
    if (!j.is_object()) {
        Problem(path, "null, {\"object\": ID}, or {\"template\": NAME} expected, not " + std::string(j.type_name()));
        return nullptr;
    }
    for (const auto& [key, value] : j.items())
        if (key != "object" && key != "template" && key != "component" && key != "index")
            Problem(path.Key(key), "no such key (a reference has object or template, then component and index)");
    const auto objectValue = j.find("object");
    const auto templateValue = j.find("template");
    // The two are equal when both keys are given or both are missing, and either case is refused.
    if (objectValue.has_value() == templateValue.has_value()) {
        Problem(path, "either \"object\" or \"template\" expected");
        return nullptr;
    }
    if (objectValue) {
        // Goes through FindObject, so a path below a placed template works here as well as an id
        // or a name.
        if (objectValue->is_string()) return FindObject(objectValue->get_string(), path.Key("object"));
        Problem(path.Key("object"), "the id or name of an object of this file expected");
        return nullptr;
    }
    const std::string name = templateValue->get_std_string();
    if (!templateValue->is_string() || !TemplateStore::IsValidName(name)) {
        Problem(path.Key("template"), "a template name expected (letters, digits, '_', '-', '.', ' ', folders with '/')");
        return nullptr;
    }
    if (!world_) {
        Problem(path.Key("template"), "no templates here");
        return nullptr;
    }
    GameObject* target = world_->templates().Find(name, problems_);
    if (!target) Problem(path.Key("template"), "a template that loads expected; '" + name + "' does not");
    return target;
}

// What of `target` the reference means: the named component type (and index), else the object,
// its transform or its first component of the field's type, as the field's type says.
Object* FileReader::PickComponent(GameObject& target, const Value& j, const FieldType& type, const Path& path) {
    // Without an "index" the first match is meant.
    int index = 0;
    if (const auto indexValue = j.find("index")) {
        const auto number = indexValue->get_integer();
        if (!number || *number < 0 || *number > 1000) {
            Problem(path.Key("index"), "a number 0-1000 expected");
            return nullptr;
        }
        index = static_cast<int>(*number);
    }
    if (const auto component = j.find("component")) {
        const TypeInfo* wanted = component->is_string() ? registry_.Find(component->get_string()) : nullptr;
        if (!wanted) {
            Problem(path.Key("component"), "a known component type expected");
            return nullptr;
        }
        int seen = 0;
        for (std::size_t i = 0; i < target.componentCount(); ++i) {
            Component& c = target.componentAt(i);
            // The count rises only for components of the named type. With index 1 the first match
            // compares 0 and is passed over; the second compares 1 and goes on to the test below.
            if (!wanted->isInstance(c) || seen++ != index) continue;
            // The component picked must also suit the field. If it does not, that is reported
            // instead of trying a further one.
            if (type.refAccepts(&c)) return &c;
            Problem(path, "a " + registry_.Describe(type) + " expected; " + wanted->name + " is not one");
            return nullptr;
        }
        Problem(path.Key("component"), "'" + target.name() + "' has no " + wanted->name + (index ? " number " + std::to_string(index) : ""));
        return nullptr;
    }
    // Without a component name the field's type decides. A field for an object or a transform is
    // served by the target itself and "index" has no effect; a field for a component goes on to
    // the search below.
    switch (type.refTarget) {
    case FieldType::RefTarget::Object: return &target;
    case FieldType::RefTarget::Transform: return &target.transform();
    case FieldType::RefTarget::Component: break;
    }
    // Counts only components the field accepts, so index 0 gives the first of those, whatever else
    // the object holds before it.
    int seen = 0;
    for (std::size_t i = 0; i < target.componentCount(); ++i)
        if (type.refAccepts(&target.componentAt(i)) && seen++ == index) return &target.componentAt(i);
    Problem(path, "a " + registry_.Describe(type) + " expected; '" + target.name() + "' has none");
    return nullptr;
}

std::optional<LoadedFile> ReadUnguarded(World& world, std::string_view text, const std::string& displayName,
                                        std::optional<FileKind> expected, std::vector<std::string>& problems) {
    // Declared before the reader so that it is destroyed after it; the reader's id table holds
    // views into it.
    Document doc;
    if (!ParseJson(text, displayName, doc, problems)) return std::nullopt;
    FileReader reader(&world, displayName, problems);
    return reader.Read(doc.Root(), expected);
}

// A refused file takes back the templates it loaded, so a refusal changes nothing: the world keeps
// no template that only a refused file asked for.
std::optional<LoadedFile> ReadChecked(World& world, std::string_view text, const std::string& displayName,
                                      std::optional<FileKind> expected, std::vector<std::string>& problems) {
    // Marks how far loading had got, so that a refusal takes back only the templates loaded after
    // this point.
    const std::size_t templatesBefore = world.templates().LoadCount();
    std::optional<LoadedFile> file;
    try {
        file = ReadUnguarded(world, text, displayName, expected, problems);
    } catch (const std::exception& e) {
        // Nothing above is meant to throw; should something (out of memory) do so, the file is
        // refused like any other bad file rather than taking the game down.
        problems.push_back(displayName + ": $: the file could not be read (" + e.what() + ")");
    }
    // Covers an exception as well, since `file` is then still empty. The reader and the copies it
    // made of templates are gone by now, because ReadUnguarded has ended.
    if (!file) world.templates().TakeBackSince(templatesBefore);
    return file;
}

} // namespace

std::optional<LoadedFile> DataLoader::LoadText(World& world, std::string_view text, const std::string& displayName,
                                               std::optional<FileKind> expected, std::vector<std::string>& problems) {
    // Lines the caller had before are left as they are; only those added by this load are
    // rewritten below.
    const std::size_t first = problems.size();
    auto file = ReadChecked(world, text, displayName, expected, problems);
    for (std::size_t i = first; i < problems.size(); ++i) KeepOnOneLine(problems[i]);
    return file;
}

std::optional<LoadedFile> DataLoader::LoadFile(World& world, const std::string& path, std::optional<FileKind> expected,
                                               std::vector<std::string>& problems) {
    std::string text;
    if (!ReadDataFile(path, text, problems)) return std::nullopt;
    // The path doubles as the display name, so it begins the problem lines of this file.
    return LoadText(world, text, path, expected, problems);
}

bool DataLoader::LoadRecordText(std::string_view text, const std::string& displayName, std::string_view kind,
                                const FieldType& type, void* out, std::vector<std::string>& problems) {
    const std::size_t first = problems.size();
    bool ok = false;
    // An exception becomes a problem line, as in ReadChecked, but there are no templates to take
    // back here.
    try {
        Document doc;
        if (ParseJson(text, displayName, doc, problems)) {
            // The null world is why only ReadRecord may be called on this reader: Read makes its
            // objects through the world.
            FileReader reader(nullptr, displayName, problems);
            ok = reader.ReadRecord(doc.Root(), kind, type, out);
        }
    } catch (const std::exception& e) {
        problems.push_back(displayName + ": $: the file could not be read (" + e.what() + ")");
        ok = false;
    }
    for (std::size_t i = first; i < problems.size(); ++i) KeepOnOneLine(problems[i]);
    return ok;
}

bool DataLoader::LoadRecordFile(const std::string& path, std::string_view kind, const FieldType& type, void* out,
                                std::vector<std::string>& problems) {
    std::string text;
    if (!ReadDataFile(path, text, problems)) return false;
    return LoadRecordText(text, path, kind, type, out, problems);
}

namespace {
std::map<std::string, DataLoader::RecordCheck, std::less<>>& RecordChecks() {
    // Made on first use, so a check can be added even while other static objects are still being
    // initialised.
    static std::map<std::string, DataLoader::RecordCheck, std::less<>> checks;
    return checks;
}
} // namespace

// A second check for the same kind replaces the first.
void DataLoader::AddRecordCheck(std::string kind, RecordCheck check) { RecordChecks()[std::move(kind)] = std::move(check); }

namespace {

// Gives an empty string when the text does not parse, is no object or has no string as its kind.
// The problems are dropped here, as CheckFile's full read of the same text reports them again.
std::string KindOfText(const std::string& text, const std::string& path) {
    Document doc;
    std::vector<std::string> ignored;
    if (ParseJson(text, path, doc, ignored) && doc.Root().is_object())
        if (const auto k = doc.Root().find("kind"); k && k->is_string()) return k->get_std_string();
    return {};
}

} // namespace

// An empty result also covers a file that cannot be read, so it does not tell the caller why there
// is no kind.
std::string DataLoader::KindOf(const std::string& path) {
    std::string text;
    std::vector<std::string> ignored;
    return ReadDataFile(path, text, ignored) ? KindOfText(text, path) : std::string();
}

// `loaded` is written only when the file goes to the scene reader: it receives the objects on
// success and becomes empty on a refusal. A file that cannot be read, a record or an unknown kind
// leaves it as it was.
bool DataLoader::CheckFile(World& world, const std::string& path, std::vector<std::string>& problems,
                           std::optional<LoadedFile>* loaded) {
    std::string text;
    if (!ReadDataFile(path, text, problems)) return false;
    // Only the kind is wanted here; a file that is no JSON object goes to the scene reader,
    // whose problem line says what a data file is.
    const std::string kind = KindOfText(text, path);
    // The check gets the path, not the text read above, and its result is returned as it is.
    // `world` plays no part for records.
    if (const auto check = RecordChecks().find(kind); check != RecordChecks().end()) return check->second(path, problems);
    if (!kind.empty() && kind != "scene" && kind != "template") {
        std::string known = "\"scene\", \"template\"";
        // With only "project" added, the list reads "scene", "template", "project"; further kinds
        // follow in the map's sorted order.
        for (const auto& [name, check] : RecordChecks()) known += ", \"" + name + "\"";
        problems.push_back(path + ": $.kind: one of " + known + " expected");
        return false;
    }
    // No kind is demanded, so scenes and templates both pass. The text is parsed a second time
    // here, now with its problems kept.
    std::optional<LoadedFile> file = LoadText(world, text, path, std::nullopt, problems);
    const bool valid = file.has_value();
    if (loaded) *loaded = std::move(file);
    return valid;
}

DataLoader& DataLoader::Shared() {
    // Made on the first call and kept until the program ends, so the address that Install hands to
    // a world does not go stale while the game runs.
    static DataLoader loader;
    return loader;
}

namespace data {
// Has to run before CheckFile meets a project file, whose kind is unknown until the check below is
// added. Calling it for a further world sets that world's source and replaces the check with the
// same one.
void Install(World& world) {
    world.SetSceneSource(&DataLoader::Shared());
    DataLoader::AddRecordCheck("project", [](const std::string& path, std::vector<std::string>& problems) {
        // Read only to find problems; the settings themselves are dropped when the check returns.
        ProjectSettings settings;
        return LoadProjectSettings(path, settings, problems);
    });
}
} // namespace data

} // namespace engine
