#include "engine/data/DataLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/TemplateStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

using Json = nlohmann::json;

namespace {

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "something else";
    }
}

// Deepest nesting of [ and { outside strings; checked before parsing so that no input, however
// deep, can exhaust the stack of anything that walks the parsed tree.
std::size_t NestingDepth(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

constexpr std::size_t MaxNesting = 128;

// A rotation from four parts, normalised in double: each part fits a float, but the sum of their
// squares may not, and a float length would then turn the rotation into zeros.
bool ToRotation(const float (&v)[4], Quaternion& out) {
    const double x = v[0], y = v[1], z = v[2], w = v[3];
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length < 1e-6) return false;
    out = Quaternion(static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length),
                     static_cast<float>(w / length));
    return true;
}

// A key or a name from the file may hold a line break or another control character; a problem
// stays one line.
void KeepOnOneLine(std::string& line) {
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

// Parses text as JSON; on failure says where, in the words of a content author.
bool ParseJson(std::string_view text, const std::string& file, Json& out, std::vector<std::string>& problems) {
    if (NestingDepth(text) > MaxNesting) {
        problems.push_back(file + ": $: nested deeper than " + std::to_string(MaxNesting) + " levels");
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        problems.push_back(file + ": $: valid JSON expected (" + what + ")");
        return false;
    }
}

bool ReadWholeFile(const std::string& path, std::string& text, std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path + ": $: a readable file expected (it is missing or cannot be opened)");
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        problems.push_back(path + ": $: a regular file expected");
        return false;
    }
    if (static_cast<std::size_t>(size) > DataLoader::MaxFileBytes) {
        problems.push_back(path + ": $: at most " + std::to_string(DataLoader::MaxFileBytes >> 20) + " MiB expected");
        return false;
    }
    in.seekg(0);
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    if (!in) {
        problems.push_back(path + ": $: the file could not be read to the end");
        return false;
    }
    return true;
}

// Checks and builds one file. Problems accumulate; nothing is thrown.
class FileReader {
public:
    FileReader(World& world, std::string file, std::vector<std::string>& problems)
        : world_(world), file_(std::move(file)), problems_(problems), registry_(TypeRegistry::Get()) {}

    std::optional<LoadedFile> Read(const Json& root, std::optional<FileKind> expected);

private:
    struct Entry {
        const Json* json = nullptr;
        std::string path;
        GameObject* object = nullptr;
        std::vector<std::pair<const Json*, Component*>> components;  // with each one's JSON
    };
    // A reference to a template, resolved once the rest of the file has passed.
    struct TemplateRef {
        const Json* json = nullptr;
        void* value = nullptr;
        const FieldType* type = nullptr;
        std::string path;
        std::string what;  // the component and object, for its first problem
    };

    void Problem(const std::string& path, const std::string& what) { problems_.push_back(file_ + ": " + path + ": " + what); }
    std::size_t ProblemCount() const { return problems_.size() - firstProblem_; }

    void ReadObject(std::size_t index, const Json& j);
    void ReadTransform(const std::string& path, const Json& j, Transform& t);
    void LinkParents(FileKind kind);
    void ReadFields(const Entry& entry, const Json& json, Component& component, const std::string& path);
    void ReadValue(const Json& j, void* value, const FieldType& type, const std::string& path, bool optional);
    void CheckDefault(void* value, const FieldType& type, const std::string& path, const std::string& field);
    void ResolveTemplateRefs();
    void Annotate(std::size_t firstProblem, const std::string& what);
    Object* ResolveRef(const Json& j, const FieldType& type, const std::string& path);
    GameObject* FindObject(const std::string& key, const std::string& path);
    long FindIndex(const std::string& key, const std::string& path);
    bool ReadFloat(const Json& j, float& out, const std::string& path);
    bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& count,
                    const std::string& path);
    std::string What(const Entry& entry, const Component& c, const std::string& field) const {
        return " (" + c.type()->name + "." + field + " on '" + entry.object->name() + "')";
    }

    World& world_;
    std::string file_;
    std::vector<std::string>& problems_;
    std::size_t firstProblem_ = problems_.size();
    const TypeRegistry& registry_;
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::map<std::string, std::size_t, std::less<>> ids_;
    std::map<std::string, std::vector<std::size_t>, std::less<>> names_;
    std::vector<TemplateRef> templateRefs_;
};

std::optional<LoadedFile> FileReader::Read(const Json& root, std::optional<FileKind> expected) {
    if (!root.is_object()) {
        Problem("$", std::string("an object with \"kind\" and \"objects\" expected, not ") + JsonTypeName(root));
        return std::nullopt;
    }
    for (const auto& [key, value] : root.items())
        if (key != "kind" && key != "objects") Problem("$." + key, "no such key (a file has \"kind\" and \"objects\")");

    FileKind kind = FileKind::Scene;
    const auto kindIt = root.find("kind");
    if (kindIt == root.end() || !kindIt->is_string() || (*kindIt != "scene" && *kindIt != "template")) {
        Problem("$.kind", "\"scene\" or \"template\" expected");
        return std::nullopt;
    }
    kind = *kindIt == "scene" ? FileKind::Scene : FileKind::Template;
    if (expected && *expected != kind) {
        Problem("$.kind", std::string("a ") + (*expected == FileKind::Scene ? "scene" : "template") + " expected here");
        return std::nullopt;
    }
    const auto objectsIt = root.find("objects");
    if (objectsIt == root.end() || !objectsIt->is_array()) {
        Problem("$.objects", "a list of objects expected");
        return std::nullopt;
    }
    const Json& objects = *objectsIt;
    if (kind == FileKind::Template && objects.empty()) Problem("$.objects", "a template needs one root object");

    entries_.resize(objects.size());
    objects_.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) ReadObject(i, objects[i]);
    if (ProblemCount() == 0) LinkParents(kind);
    if (ProblemCount() == 0)
        for (const Entry& e : entries_)
            for (std::size_t c = 0; c < e.components.size(); ++c)
                ReadFields(e, *e.components[c].first, *e.components[c].second,
                           e.path + ".components[" + std::to_string(c) + "]");
    if (ProblemCount() == 0) ResolveTemplateRefs();
    if (ProblemCount() != 0) return std::nullopt;

    LoadedFile file;
    file.kind = kind;
    file.path = file_;
    file.objects = std::move(objects_);
    return file;
}

void FileReader::ReadObject(std::size_t index, const Json& j) {
    Entry& e = entries_[index];
    e.json = &j;
    e.path = "$.objects[" + std::to_string(index) + "]";
    if (!j.is_object()) {
        Problem(e.path, std::string("an object expected, not ") + JsonTypeName(j));
        return;
    }
    static const char* const keys[] = {"name", "id", "tag", "layer", "active", "parent", "transform", "components"};
    for (const auto& [key, value] : j.items())
        if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
            Problem(e.path + "." + key, "no such key (an object has name, id, tag, layer, active, parent, transform, components)");

    std::string name;
    if (auto it = j.find("name"); it == j.end() || !it->is_string())
        Problem(e.path + ".name", "a name (string) expected");
    else
        name = it->get<std::string>();
    auto go = world_.MakeDetached(name);
    e.object = go.get();
    objects_.push_back(std::move(go));
    names_[name].push_back(index);

    if (auto it = j.find("id"); it != j.end()) {
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            Problem(e.path + ".id", "a non-empty string expected");
        else if (!ids_.emplace(it->get<std::string>(), index).second)
            Problem(e.path + ".id", "an id not used by another object of this file expected");
    }
    if (auto it = j.find("tag"); it != j.end()) {
        const int tag = it->is_string() ? world_.settings().TagId(it->get<std::string>()) : -1;
        if (tag < 0)
            Problem(e.path + ".tag", "a tag of the project expected (project.json lists them)");
        else
            e.object->SetTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = -1;
        if (it->is_string()) layer = world_.settings().LayerIndex(it->get<std::string>());
        else if (it->is_number_integer() && *it >= 0 && *it <= 31) layer = it->get<int>();
        if (layer < 0)
            Problem(e.path + ".layer", "a layer name of the project or a number 0-31 expected");
        else
            e.object->SetLayer(layer);
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) Problem(e.path + ".active", "true or false expected");
        else e.object->SetActive(it->get<bool>());
    }
    if (auto it = j.find("transform"); it != j.end()) ReadTransform(e.path + ".transform", *it, e.object->transform());
    if (auto it = j.find("parent"); it != j.end() && !it->is_string())
        Problem(e.path + ".parent", "the id or name of another object of this file expected");

    auto componentsIt = j.find("components");
    if (componentsIt == j.end()) return;
    if (!componentsIt->is_array()) {
        Problem(e.path + ".components", "a list of components expected");
        return;
    }
    for (std::size_t c = 0; c < componentsIt->size(); ++c) {
        const Json& cj = (*componentsIt)[c];
        const std::string path = e.path + ".components[" + std::to_string(c) + "]";
        if (!cj.is_object()) {
            Problem(path, std::string("an object with a \"type\" expected, not ") + JsonTypeName(cj));
            continue;
        }
        auto typeIt = cj.find("type");
        if (typeIt == cj.end() || !typeIt->is_string()) {
            Problem(path + ".type", "the name of a component type expected");
            continue;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = registry_.Find(typeName);
        if (!type) {
            Problem(path + ".type", "a known component type expected; there is no '" + typeName + "'");
            continue;
        }
        if (type->cppType == std::type_index(typeid(Transform))) {
            Problem(path + ".type", "an object's transform is set by its \"transform\" key, not as a component");
            continue;
        }
        if (!type->create) {
            Problem(path + ".type", "a concrete component type expected; '" + typeName + "' is only a base");
            continue;
        }
        e.components.emplace_back(&cj, e.object->AddComponent(*type));
    }
}

bool FileReader::ReadFloat(const Json& j, float& out, const std::string& path) {
    if (!j.is_number()) {
        Problem(path, std::string("a number expected, not ") + JsonTypeName(j));
        return false;
    }
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        Problem(path, "a number within the range of a float expected");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool FileReader::ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& count,
                            const std::string& path) {
    const std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " or " + std::to_string(maxCount);
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        Problem(path, "a list of " + want + " numbers expected");
        return false;
    }
    count = j.size();
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i) ok = ReadFloat(j[i], out[i], path + "[" + std::to_string(i) + "]") && ok;
    return ok;
}

void FileReader::ReadTransform(const std::string& path, const Json& j, Transform& t) {
    if (!j.is_object()) {
        Problem(path, "an object with position, rotation and scale expected");
        return;
    }
    float v[4] = {0, 0, 0, 0};
    std::size_t n = 0;
    for (const auto& [key, value] : j.items()) {
        const std::string at = path + "." + key;
        if (key == "position") {
            if (ReadFloats(value, v, 3, 3, n, at)) t.SetLocalPosition({v[0], v[1], v[2]});
        } else if (key == "scale") {
            if (ReadFloats(value, v, 3, 3, n, at)) t.SetLocalScale({v[0], v[1], v[2]});
        } else if (key == "rotation") {
            if (!ReadFloats(value, v, 3, 4, n, at)) continue;
            Quaternion q;
            if (n == 3) t.SetLocalRotation(Quaternion::Euler(v[0], v[1], v[2]));
            else if (!ToRotation(v, q)) Problem(at, "a quaternion of non-zero length expected");
            else t.SetLocalRotation(q);
        } else {
            Problem(at, "no such key (a transform has position, rotation and scale)");
        }
    }
}

GameObject* FileReader::FindObject(const std::string& key, const std::string& path) {
    const long index = FindIndex(key, path);
    return index < 0 ? nullptr : entries_[static_cast<std::size_t>(index)].object;
}

long FileReader::FindIndex(const std::string& key, const std::string& path) {
    if (auto it = ids_.find(key); it != ids_.end()) return static_cast<long>(it->second);
    auto it = names_.find(key);
    if (it == names_.end()) {
        Problem(path, "the id or name of an object of this file expected; there is no '" + key + "'");
        return -1;
    }
    if (it->second.size() > 1) {
        Problem(path, "'" + key + "' names " + std::to_string(it->second.size()) +
                          " objects; give the one meant an \"id\" and refer to that");
        return -1;
    }
    return static_cast<long>(it->second.front());
}

void FileReader::LinkParents(FileKind kind) {
    std::vector<long> parentOf(entries_.size(), -1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        auto it = e.json->find("parent");
        if (it == e.json->end()) continue;
        const long parent = FindIndex(it->get<std::string>(), e.path + ".parent");
        if (parent < 0) continue;
        if (parent == static_cast<long>(i)) {
            Problem(e.path + ".parent", "another object expected; an object cannot be its own parent");
            continue;
        }
        parentOf[i] = parent;
    }
    // Loops and depth are checked on the links alone, before any hierarchy is built.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        int depth = 0;
        for (long p = parentOf[i]; p >= 0 && depth <= DataLoader::MaxDepth; p = parentOf[static_cast<std::size_t>(p)]) ++depth;
        if (depth > DataLoader::MaxDepth)
            Problem(entries_[i].path + ".parent", "a parent chain of at most " + std::to_string(DataLoader::MaxDepth) +
                                                      " objects, without loops, expected");
    }
    if (ProblemCount() != 0) return;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (parentOf[i] >= 0)
            entries_[i].object->transform().SetParent(&entries_[static_cast<std::size_t>(parentOf[i])].object->transform(), false);
    if (kind == FileKind::Template) {
        const auto roots = std::count(parentOf.begin(), parentOf.end(), -1L);
        if (roots != 1) Problem("$.objects", "a template with exactly one root object expected, not " + std::to_string(roots));
    }
}

void FileReader::ReadFields(const Entry& entry, const Json& json, Component& component, const std::string& path) {
    const TypeInfo& type = *component.type();
    for (const auto& [key, value] : json.items()) {
        if (key == "type") continue;
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            Problem(path + "." + key, "a field of " + type.name + " expected; it has no '" + key + "'" + " (on '" + entry.object->name() + "')");
            continue;
        }
        const std::size_t before = problems_.size();
        const std::size_t refsBefore = templateRefs_.size();
        ReadValue(value, field->In(&component), *field->type, path + "." + key, field->optional);
        if (problems_.size() == before && templateRefs_.size() == refsBefore) continue;
        const std::string what = What(entry, component, key);
        Annotate(before, what);
        for (std::size_t i = refsBefore; i < templateRefs_.size(); ++i) templateRefs_[i].what = what;
    }
    for (const FieldInfo& field : type.fields) {
        if (field.optional || json.contains(field.name)) continue;
        const std::size_t before = problems_.size();
        CheckDefault(field.In(&component), *field.type, path + "." + field.name, field.name);
        if (problems_.size() > before) Annotate(before, What(entry, component, field.name));
    }
}

// Names the component and object once, on the first problem of a field that is this file's own
// (a template it names may have added its own problems first).
void FileReader::Annotate(std::size_t firstProblem, const std::string& what) {
    for (std::size_t i = firstProblem; i < problems_.size(); ++i)
        if (problems_[i].starts_with(file_ + ": ")) {
            problems_[i] += what;
            return;
        }
}

// A value the file leaves out keeps its default, and a default never sets a reference: a required
// one left out, directly or inside a struct, refuses the file.
void FileReader::CheckDefault(void* value, const FieldType& type, const std::string& path, const std::string& field) {
    switch (type.kind) {
    case FieldKind::Ref:
        if (!type.refGet(value)) Problem(path, "a required " + registry_.Describe(type) + "; '" + field + "' is not set");
        return;
    case FieldKind::Struct:
        for (const FieldInfo& f : type.structInfo->fields)
            if (!f.optional) CheckDefault(f.In(value), *f.type, path + "." + f.name, f.name);
        return;
    case FieldKind::List:
        for (std::size_t i = 0, n = type.listSize(value); i < n; ++i)
            CheckDefault(type.listAt(value, i), *type.element, path + "[" + std::to_string(i) + "]", field);
        return;
    default: return;
    }
}

// Templates join the world for good when first loaded, so they are looked up only once the rest
// of the file has passed: a file refused for anything else loads none.
void FileReader::ResolveTemplateRefs() {
    for (const TemplateRef& ref : templateRefs_) {
        const std::size_t before = problems_.size();
        if (Object* target = ResolveRef(*ref.json, *ref.type, ref.path)) ref.type->refSet(ref.value, target);
        Annotate(before, ref.what);
    }
}

Object* FileReader::ResolveRef(const Json& j, const FieldType& type, const std::string& path) {
    if (!j.is_object()) {
        Problem(path, "null, {\"object\": ID}, or {\"template\": NAME} expected, not " + std::string(JsonTypeName(j)));
        return nullptr;
    }
    for (const auto& [key, value] : j.items())
        if (key != "object" && key != "template" && key != "component" && key != "index")
            Problem(path + "." + key, "no such key (a reference has object or template, then component and index)");
    const auto objectIt = j.find("object");
    const auto templateIt = j.find("template");
    if ((objectIt == j.end()) == (templateIt == j.end())) {
        Problem(path, "either \"object\" or \"template\" expected");
        return nullptr;
    }
    GameObject* target = nullptr;
    if (objectIt != j.end()) {
        if (!objectIt->is_string()) {
            Problem(path + ".object", "the id or name of an object of this file expected");
            return nullptr;
        }
        target = FindObject(objectIt->get<std::string>(), path + ".object");
    } else {
        if (!templateIt->is_string() || !TemplateStore::IsValidName(templateIt->get<std::string>())) {
            Problem(path + ".template", "a template name expected (letters, digits, '_', '-', '.', ' ', folders with '/')");
            return nullptr;
        }
        target = world_.templates().Find(templateIt->get<std::string>(), problems_);
        if (!target) Problem(path + ".template", "a template that loads expected; '" + templateIt->get<std::string>() + "' does not");
    }
    if (!target) return nullptr;

    int index = 0;
    if (auto it = j.find("index"); it != j.end()) {
        if (!it->is_number_integer() || *it < 0 || *it > 1000) {
            Problem(path + ".index", "a number 0-1000 expected");
            return nullptr;
        }
        index = it->get<int>();
    }
    if (auto it = j.find("component"); it != j.end()) {
        const TypeInfo* wanted = it->is_string() ? registry_.Find(it->get<std::string>()) : nullptr;
        if (!wanted) {
            Problem(path + ".component", "a known component type expected");
            return nullptr;
        }
        int seen = 0;
        for (std::size_t i = 0; i < target->componentCount(); ++i) {
            Component& c = target->componentAt(i);
            if (!wanted->isInstance(c) || seen++ != index) continue;
            if (!type.refAccepts(&c)) {
                Problem(path, "a " + registry_.Describe(type) + " expected; " + wanted->name + " is not one");
                return nullptr;
            }
            return &c;
        }
        Problem(path + ".component", "'" + target->name() + "' has no " + wanted->name + (index ? " number " + std::to_string(index) : ""));
        return nullptr;
    }
    switch (type.refTarget) {
    case FieldType::RefTarget::Object: return target;
    case FieldType::RefTarget::Transform: return &target->transform();
    case FieldType::RefTarget::Component: break;
    }
    int seen = 0;
    for (std::size_t i = 0; i < target->componentCount(); ++i)
        if (type.refAccepts(&target->componentAt(i)) && seen++ == index) return &target->componentAt(i);
    Problem(path, "a " + registry_.Describe(type) + " expected; '" + target->name() + "' has none");
    return nullptr;
}

void FileReader::ReadValue(const Json& j, void* value, const FieldType& type, const std::string& path, bool optional) {
    switch (type.kind) {
    case FieldKind::Bool:
        if (!j.is_boolean()) Problem(path, std::string("true or false expected, not ") + JsonTypeName(j));
        else *static_cast<bool*>(value) = j.get<bool>();
        return;
    case FieldKind::Int:
        if (!j.is_number_integer() || j < std::numeric_limits<int>::min() || j > std::numeric_limits<int>::max())
            Problem(path, std::string("a whole number within 32 bits expected, not ") + JsonTypeName(j));
        else *static_cast<int*>(value) = j.get<int>();
        return;
    case FieldKind::Float: ReadFloat(j, *static_cast<float*>(value), path); return;
    case FieldKind::String:
        if (!j.is_string()) Problem(path, std::string("a string expected, not ") + JsonTypeName(j));
        else *static_cast<std::string*>(value) = j.get<std::string>();
        return;
    case FieldKind::Vector2: {
        float v[2];
        std::size_t n = 0;
        if (ReadFloats(j, v, 2, 2, n, path)) *static_cast<Vector2*>(value) = {v[0], v[1]};
        return;
    }
    case FieldKind::Vector3: {
        float v[3];
        std::size_t n = 0;
        if (ReadFloats(j, v, 3, 3, n, path)) *static_cast<Vector3*>(value) = {v[0], v[1], v[2]};
        return;
    }
    case FieldKind::Quaternion: {
        float v[4];
        std::size_t n = 0;
        Quaternion q;
        if (!ReadFloats(j, v, 3, 4, n, path)) return;
        if (n == 3) *static_cast<Quaternion*>(value) = Quaternion::Euler(v[0], v[1], v[2]);
        else if (!ToRotation(v, q)) Problem(path, "a quaternion of non-zero length expected");
        else *static_cast<Quaternion*>(value) = q;
        return;
    }
    case FieldKind::Color: {
        float v[4] = {0, 0, 0, 1};
        std::size_t n = 0;
        if (!ReadFloats(j, v, 3, 4, n, path)) return;
        for (float c : v)
            if (c < 0.0f || c > 1.0f) {
                Problem(path, "colour channels from 0 to 1 expected");
                return;
            }
        *static_cast<Color*>(value) = Color(v[0], v[1], v[2], v[3]);
        return;
    }
    case FieldKind::Enum: {
        if (j.is_string())
            for (const auto& [name, v] : type.enumInfo->values)
                if (name == j.get_ref<const std::string&>()) {
                    type.enumSet(value, v);
                    return;
                }
        Problem(path, type.name + " expected");
        return;
    }
    case FieldKind::Ref:
        if (j.is_null()) {
            type.refSet(value, nullptr);
            if (!optional) Problem(path, "a required " + registry_.Describe(type) + " is null");
            return;
        }
        if (j.is_object() && j.contains("template") && !j.contains("object")) {
            templateRefs_.push_back({&j, value, &type, path, {}});
            return;
        }
        if (Object* target = ResolveRef(j, type, path)) type.refSet(value, target);
        return;
    case FieldKind::List: {
        if (!j.is_array()) {
            Problem(path, "a " + registry_.Describe(type) + " expected, not " + JsonTypeName(j));
            return;
        }
        type.listResize(value, j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            ReadValue(j[i], type.listAt(value, i), *type.element, path + "[" + std::to_string(i) + "]", false);
        return;
    }
    case FieldKind::Struct: {
        if (!j.is_object()) {
            Problem(path, "an object of " + type.name + " fields expected, not " + JsonTypeName(j));
            return;
        }
        for (const auto& [key, v] : j.items()) {
            const FieldInfo* f = type.structInfo->Find(key);
            if (!f) Problem(path + "." + key, type.name + " has no field '" + key + "'");
            else ReadValue(v, f->In(value), *f->type, path + "." + key, f->optional);
        }
        for (const FieldInfo& f : type.structInfo->fields)
            if (!f.optional && !j.contains(f.name)) CheckDefault(f.In(value), *f.type, path + "." + f.name, f.name);
        return;
    }
    }
}

std::optional<LoadedFile> ReadText(World& world, std::string_view text, const std::string& displayName,
                                   std::optional<FileKind> expected, std::vector<std::string>& problems) {
    Json root;
    if (!ParseJson(text, displayName, root, problems)) return std::nullopt;
    try {
        FileReader reader(world, displayName, problems);
        return reader.Read(root, expected);
    } catch (const std::exception& e) {
        // Nothing above is meant to throw; should something (out of memory) do so, the file is
        // refused like any other bad file rather than taking the game down.
        problems.push_back(displayName + ": $: the file could not be read (" + e.what() + ")");
        return std::nullopt;
    }
}

} // namespace

std::optional<LoadedFile> DataLoader::LoadText(World& world, std::string_view text, const std::string& displayName,
                                               std::optional<FileKind> expected, std::vector<std::string>& problems) {
    const std::size_t first = problems.size();
    auto file = ReadText(world, text, displayName, expected, problems);
    for (std::size_t i = first; i < problems.size(); ++i) KeepOnOneLine(problems[i]);
    return file;
}

std::optional<LoadedFile> DataLoader::LoadFile(World& world, const std::string& path, std::optional<FileKind> expected,
                                               std::vector<std::string>& problems) {
    std::string text;
    if (!ReadWholeFile(path, text, problems)) return std::nullopt;
    return LoadText(world, text, path, expected, problems);
}

bool LoadProjectSettings(const std::string& path, ProjectSettings& settings, std::vector<std::string>& problems) {
    std::string text;
    Json root;
    if (!ReadWholeFile(path, text, problems) || !ParseJson(text, path, root, problems)) return false;
    const std::size_t before = problems.size();
    auto problem = [&](const std::string& at, const std::string& what) { problems.push_back(path + ": " + at + ": " + what); };
    if (!root.is_object()) {
        problem("$", "an object with kind, tags, layers and scenes expected");
        return false;
    }
    ProjectSettings out = settings;
    for (const auto& [key, value] : root.items()) {
        if (key == "kind") {
            if (value != "project") problem("$.kind", "\"project\" expected");
        } else if (key == "tags") {
            if (!value.is_array()) {
                problem("$.tags", "a list of tag names expected");
                continue;
            }
            out.tags = {"Untagged"};
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Json& t = value[i];
                if (!t.is_string() || t.get_ref<const std::string&>().empty())
                    problem("$.tags[" + std::to_string(i) + "]", "a non-empty tag name expected");
                else if (out.TagId(t.get<std::string>()) >= 0)
                    problem("$.tags[" + std::to_string(i) + "]", "a tag not listed before expected");
                else if (out.tags.size() >= 65535)
                    problem("$.tags[" + std::to_string(i) + "]", "at most 65535 tags expected");
                else
                    out.tags.push_back(t.get<std::string>());
            }
        } else if (key == "layers") {
            if (!value.is_array() || value.size() > 32) {
                problem("$.layers", "a list of at most 32 layer names expected (index = layer number)");
                continue;
            }
            out.layers = {};
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_string()) problem("$.layers[" + std::to_string(i) + "]", "a layer name (\"\" for unused) expected");
                else out.layers[i] = value[i].get<std::string>();
            }
            if (out.layers[0].empty()) out.layers[0] = "Default";
        } else if (key == "scenes") {
            if (!value.is_array()) {
                problem("$.scenes", "a list of scene files expected (index = build index)");
                continue;
            }
            out.scenes.clear();
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Json& s = value[i];
                const std::string at = "$.scenes[" + std::to_string(i) + "]";
                if (!s.is_string() || !TemplateStore::IsValidName(s.get<std::string>()))
                    problem(at, "a scene file path inside the assets folder expected");
                else
                    out.scenes.push_back(s.get<std::string>());
            }
        } else {
            problem("$." + key, "no such key (a project has kind, tags, layers and scenes)");
        }
    }
    if (problems.size() != before) return false;
    settings = std::move(out);
    return true;
}

} // namespace engine
