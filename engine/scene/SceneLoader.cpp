/*
 * Turns scene and prefab JSON into trees of GameObjects in two passes. build() creates the objects
 * and components and queues each component field in pending_; finish() then reads the queued
 * values, when every object exists, so a reference may name an object that appears later in the
 * file. built_ owns the objects until they go to the caller or, for an instance, to the world.
 * Errors travel as SceneError up to buildFromText() or instantiate(), which drop the partial
 * result, set error_, log a warning and return empty. Both reset the shared lists first, so one
 * builder handles one load at a time.
 */
#include "engine/scene/SceneLoader.h"

#include <stdexcept>

#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
using nlohmann::json;

// Kept apart from FieldError, which knows nothing of the file or object; finish() converts one
// into the other.
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& file, const GameObject* at, const std::string& msg) {
    std::string s = file;
    if (at) s += ": object \"" + at->path() + "\"";
    throw SceneError(s + ": " + msg);
}

// Makes a misspelt key an error that names it, where it would otherwise be ignored without a
// trace.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& file,
               const GameObject* at, const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) fail(file, at, std::string("unknown key \"") + it.key() + "\" in " + what);
    }
}

Vec3 vec3(const json& j, const char* key, const std::string& file, const GameObject* at) {
    Vec3 v;
    if (!j.is_array() || j.size() != 3 || !jsonToFloat(j[0], v.x) || !jsonToFloat(j[1], v.y) ||
        !jsonToFloat(j[2], v.z))
        fail(file, at, std::string("\"") + key + "\" must be [x, y, z] numbers of the float range");
    return v;
}

// The resolver is replaced for each queued field, because the object that relative paths start
// from can differ from one entry to the next.
struct BuilderContext : LoadContext {
    std::function<GameObject*(const std::string&)> resolver;
    GameObject* resolveObject(const std::string& path) override { return resolver(path); }
};
}  // namespace

// The name becomes part of a file path, so dots and slashes are refused and it can't lead out of
// its folder. The cast matters because isalnum is undefined for negative char values.
bool SceneBuilder::isValidName(const std::string& n) {
    if (n.empty() || n.size() > 128) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
    return true;
}

std::optional<BuiltScene> SceneBuilder::buildScene(const std::string& sceneName) {
    if (!isValidName(sceneName)) {
        error_ = "Scene \"" + sceneName + "\" not loaded: not a valid scene name";
        Log::warning(error_);
        return std::nullopt;
    }
    const std::string file = "scenes/" + sceneName + ".json";
    std::string why;
    auto text = Assets::readText(file, &why);
    if (!text) {
        error_ = "Scene \"" + sceneName + "\" not loaded: " + why;
        Log::warning(error_);
        return std::nullopt;
    }
    return buildFromText(*text, file);
}

std::optional<BuiltScene> SceneBuilder::buildFromText(const std::string& text, const std::string& file) {
    built_.clear();
    pending_.clear();
    // Tells resolve() that this scene is not joining the current one, so only kept objects of the
    // world may be referenced.
    intoWorld_ = false;
    BuiltScene out;
    try {
        std::string why;
        auto parsed = parseJson(text, why);
        if (!parsed) fail(file, nullptr, "malformed JSON: " + why);
        const json& doc = *parsed;
        if (!doc.is_object()) fail(file, nullptr, "a scene file holds one JSON object");
        checkKeys(doc, {"settings", "objects"}, file, nullptr, "the scene");
        if (doc.contains("settings")) {
            if (!doc["settings"].is_object()) fail(file, nullptr, "\"settings\" must be an object");
            out.settings = doc["settings"];
        }
        // A scene without "objects" is valid and yields an empty list.
        const json objects = doc.value("objects", json::array());
        if (!objects.is_array()) fail(file, nullptr, "\"objects\" must be a list");
        for (const auto& o : objects) build(o, nullptr, file, nullptr, 0);
        finish();
    } catch (const SceneError& e) {
        // Queued entries hold raw pointers to components that built_ owns, so the two lists are
        // emptied together.
        built_.clear();
        pending_.clear();
        error_ = e.what();
        Log::warning("Scene not loaded: ", error_);
        return std::nullopt;
    } catch (const json::exception& e) {
        built_.clear();
        pending_.clear();
        error_ = file + ": " + e.what();
        Log::warning("Scene not loaded: ", error_);
        return std::nullopt;
    }
    out.objects = std::move(built_);
    return out;
}

// Builds a prefab outside the world and hands it over only once all its fields have been read, so
// a failure leaves the world's object tree as it was. Returns null on failure.
GameObject* SceneBuilder::instantiate(const std::string& prefabName, GameObject* parent) {
    built_.clear();
    pending_.clear();
    intoWorld_ = true;
    GameObject* root = nullptr;
    try {
        // A made-up entry with just a "prefab" key sends the request through the same branch of
        // build() that scene files use.
        json j = {{"prefab", prefabName}};
        root = build(j, nullptr, "(instance)", nullptr, 0);
        finish();
    } catch (const SceneError& e) {
        built_.clear();
        pending_.clear();
        error_ = e.what();
        Log::warning("Prefab not instantiated: ", error_);
        return nullptr;
    } catch (const json::exception& e) {
        built_.clear();
        pending_.clear();
        error_ = "prefab \"" + prefabName + "\": " + e.what();
        Log::warning("Prefab not instantiated: ", error_);
        return nullptr;
    }
    std::vector<std::unique_ptr<GameObject>> rest;
    std::unique_ptr<GameObject> rootPtr;
    // The world takes the root separately from its descendants. root is still valid after finish()
    // has reordered the list, since only the owning pointers move, not the objects. emplace_back
    // runs only for objects other than the root, adding one slot for each.
    for (auto& o : built_) (o.get() == root ? rootPtr : rest.emplace_back()) = std::move(o);
    built_.clear();
    GameObject& r = world_.adopt(std::move(rootPtr), std::move(rest));
    if (parent) r.setParent(parent, false);
    return &r;
}

// Returns the parsed file from the cache, loading it on first use. An entry is stored only after
// it parsed and proved to be an object, so a failed load is tried again next time.
const json& SceneBuilder::prefab(const std::string& name, const std::string& fromFile, const GameObject* at) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    if (!isValidName(name)) fail(fromFile, at, "\"" + name + "\" is not a valid prefab name");
    const std::string file = "prefabs/" + name + ".json";
    std::string why;
    auto text = Assets::readText(file, &why);
    if (!text) {
        // A file that exists but can't be read is reported against itself; a missing one is
        // reported against the file and object that asked for it.
        if (Assets::exists(file)) fail(file, nullptr, why);
        fail(fromFile, at, "prefab \"" + name + "\" not found (" + file + ")");
    }
    auto parsed = parseJson(*text, why);
    if (!parsed) fail(file, nullptr, "malformed JSON: " + why);
    json& doc = *parsed;
    if (!doc.is_object()) fail(file, nullptr, "a prefab file holds one object");
    return prefabs_[name] = std::move(doc);
}

// Creates the object for one JSON entry, with its whole subtree, and returns it. file names the
// source of the entry, both for messages and for deciding later which prefab root its references
// start from. Fields are only queued here, so values and references are not usable until finish()
// has run.
GameObject* SceneBuilder::build(const json& j, GameObject* parent, const std::string& file, GameObject* prefabRoot,
                                int depth) {
    // Child entries and prefab expansions below pass depth + 1, so level 64 is still accepted and
    // level 65 fails.
    if (depth > 64) fail(file, parent, "objects nest too deeply (a prefab that contains itself?)");
    if (!j.is_object()) fail(file, parent, "an object entry must be a JSON object");
    if (built_.size() >= kMaxObjectsPerLoad)
        fail(file, parent,
             "the scene would create more than " + std::to_string(kMaxObjectsPerLoad) +
                 " objects (prefabs that contain each other many times?)");
    auto own = std::make_unique<GameObject>();
    GameObject* o = own.get();
    // Ownership goes to built_ at once; the parent's child list and the callers hold plain
    // pointers.
    built_.push_back(std::move(own));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        GameObject::structureChanged();
    }

    if (j.contains("prefab")) {
        checkKeys(j, {"prefab", "name", "tag", "layer", "active", "keep", "position", "rotation", "scale", "overrides",
                      "children"},
                  file, parent, "a prefab instance");
        if (!j["prefab"].is_string()) fail(file, parent, "\"prefab\" must be a name");
        const std::string name = j["prefab"].get<std::string>();
        const std::string pfile = "prefabs/" + name + ".json";
        const json p = prefab(name, file, parent);  // copy: the cache may grow while building
        // Build the prefab's content into o itself.
        built_.pop_back();
        // The object made above was only a placeholder and is now destroyed, so its link in the
        // parent goes too. The nested build() creates the real root, and o must not be used until
        // it is set to that root.
        if (parent) parent->children_.pop_back();
        // The prefab's root is unknown until the nested build returns, so its fields are queued
        // with a null root and patched afterwards. With 5 entries already waiting and 2 added,
        // only entries 5 and 6 are looked at. The file test leaves out entries written in other
        // files, such as those of a different prefab nested inside.
        const size_t firstPending = pending_.size();
        GameObject* root = build(p, parent, pfile, nullptr, depth + 1);
        // The prefab's own references are relative to its root.
        for (size_t i = firstPending; i < pending_.size(); ++i)
            if (pending_[i].file == pfile && pending_[i].prefabRoot == nullptr)
                pending_[i].prefabRoot = root;
        o = root;
        if (j.contains("name")) {
            if (!j["name"].is_string()) fail(file, o, "\"name\" must be text");
            o->name_ = j["name"].get<std::string>();
        }
        // Runs after the prefab's own placement, so keys given on the instance replace the
        // prefab's values and absent keys keep them.
        applyPlacement(j, *o, file);
        if (j.contains("overrides")) {
            if (!j["overrides"].is_array()) fail(file, o, "\"overrides\" must be a list");
            // Overrides are applied before the instance's own children are built, so their paths
            // can't reach those children.
            for (const auto& ov : j["overrides"]) applyOverride(ov, *o, file);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) fail(file, o, "\"children\" must be a list");
            // These children are written in the file that places the instance, so they keep that
            // file's name and root, not the prefab's.
            for (const auto& c : j["children"]) build(c, o, file, prefabRoot, depth + 1);
        }
        return o;
    }

    checkKeys(j, {"name", "tag", "layer", "active", "keep", "position", "rotation", "scale", "components", "children"},
              file, parent, "an object");
    if (j.contains("name")) {
        if (!j["name"].is_string()) fail(file, parent, "\"name\" must be text");
        o->name_ = j["name"].get<std::string>();
    }
    // Paths use '/' to separate names, so a name containing one could not be found by path.
    if (o->name_.find('/') != std::string::npos) fail(file, o, "object names must not contain '/'");
    applyPlacement(j, *o, file);
    if (j.contains("components")) addComponents(j["components"], *o, file, prefabRoot);
    if (j.contains("children")) {
        if (!j["children"].is_array()) fail(file, o, "\"children\" must be a list");
        for (const auto& c : j["children"]) build(c, o, file, prefabRoot, depth + 1);
    }
    return o;
}

// Shared by plain objects, prefab instances and overrides. A key that is absent leaves the current
// value alone, which is what lets an instance change its position and keep the prefab's scale.
void SceneBuilder::applyPlacement(const json& j, GameObject& o, const std::string& file) {
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) fail(file, &o, "\"tag\" must be text");
        o.tag_ = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
        long long layer = 0;
        // The integer test comes first so that 3.0, which the JSON library holds as a float, is
        // refused like any other fraction.
        if (!j["layer"].is_number_integer() || !jsonToWhole(j["layer"], 0, 31, layer))
            fail(file, &o, "\"layer\" must be a whole number 0..31");
        o.layer_ = static_cast<int>(layer);
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) fail(file, &o, "\"active\" must be true or false");
        o.activeSelf_ = j["active"].get<bool>();
    }
    if (j.contains("keep")) {
        if (!j["keep"].is_boolean()) fail(file, &o, "\"keep\" must be true or false");
        o.keepOnLoad_ = j["keep"].get<bool>();
    }
    if (j.contains("position")) o.transform_.setLocalPosition(vec3(j["position"], "position", file, &o));
    if (j.contains("rotation")) o.transform_.setLocalEulerAngles(vec3(j["rotation"], "rotation", file, &o));
    if (j.contains("scale")) o.transform_.setLocalScale(vec3(j["scale"], "scale", file, &o));
}

// Creates the listed components and links them to the object directly. Unknown classes and field
// names fail here, while the values wait in pending_ because a reference may point to an object
// not yet built.
void SceneBuilder::addComponents(const json& list, GameObject& o, const std::string& file, GameObject* prefabRoot) {
    if (!list.is_array()) fail(file, &o, "\"components\" must be a list");
    for (const auto& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(file, &o, "each component needs a \"type\"");
        const std::string type = c["type"].get<std::string>();
        const ClassInfo* info = Registry::instance().find(type);
        if (!info) fail(file, &o, "unknown component class \"" + type + "\"");
        auto comp = info->create();
        Component* raw = comp.get();
        raw->owner_ = &o;
        raw->hooks_ = info->hooks;
        raw->info_ = info;
        raw->typeId_ = info->typeId;
        o.components_.push_back(std::move(comp));
        GameObject::structureChanged();
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type") continue;
            // "enabled" belongs to every component rather than to its described fields, so it is
            // set at once and never looked up in the ClassInfo.
            if (it.key() == "enabled") {
                if (!it->is_boolean()) fail(file, &o, "field \"" + type + ".enabled\": expected true or false");
                raw->enabled_ = it->get<bool>();
                continue;
            }
            const FieldInfo* f = info->field(it.key());
            if (!f) fail(file, &o, "field \"" + type + "." + it.key() + "\": " + type + " has no such field");
            pending_.push_back(Pending{raw, f, *it, file, prefabRoot});
        }
    }
}

// Changes one object inside a freshly built prefab instance. The path is looked up from the
// instance's root, and a path that finds nothing is an error.
void SceneBuilder::applyOverride(const json& ov, GameObject& root, const std::string& file) {
    if (!ov.is_object() || !ov.contains("path") || !ov["path"].is_string())
        fail(file, &root, "each override needs a \"path\" inside the prefab");
    checkKeys(ov, {"path", "name", "tag", "layer", "active", "position", "rotation", "scale", "set", "components",
                   "children"},
              file, &root, "an override");
    GameObject* target = root.findChild(ov["path"].get<std::string>());
    if (!target) fail(file, &root, "override path \"" + ov["path"].get<std::string>() + "\" is not in the prefab");
    if (ov.contains("name")) {
        if (!ov["name"].is_string()) fail(file, target, "\"name\" must be text");
        target->name_ = ov["name"].get<std::string>();
    }
    applyPlacement(ov, *target, file);
    // Added components and children belong to the file that holds the override, hence the null
    // root. If that file is itself a prefab, the build() expanding it fills in its root later.
    // They come before "set", so "set" can address a component added by the same override.
    if (ov.contains("components")) addComponents(ov["components"], *target, file, nullptr);
    if (ov.contains("children")) {
        if (!ov["children"].is_array()) fail(file, target, "\"children\" must be a list");
        for (const auto& c : ov["children"]) build(c, target, file, nullptr, 1);
    }
    if (!ov.contains("set")) return;
    if (!ov["set"].is_object()) fail(file, target, "\"set\" must map \"Component.field\" to values");
    for (auto it = ov["set"].begin(); it != ov["set"].end(); ++it) {
        const std::string key = it.key();
        const size_t dot = key.find('.');
        if (dot == std::string::npos) fail(file, target, "\"" + key + "\" in \"set\" is not \"Component.field\"");
        const std::string cls = key.substr(0, dot), name = key.substr(dot + 1);
        Component* c = target->getComponent(cls);
        // Separates a class name that is not registered from a known class that this object lacks,
        // so the message points to the right mistake.
        if (!c && Registry::instance().find(cls) == nullptr) fail(file, target, "unknown component class \"" + cls + "\"");
        if (!c) fail(file, target, "field \"" + key + "\": the object has no " + cls);
        const FieldInfo* f = c->info_ ? c->info_->field(name) : nullptr;
        if (!f) fail(file, target, "field \"" + key + "\": " + cls + " has no such field");
        // Queued after the prefab's own fields, and finish() reads in order, so the override wins:
        // a speed of 2 from the prefab is read first, then 5 from here replaces it.
        pending_.push_back(Pending{c, f, *it, file, nullptr});
    }
}

// Finds the object a reference names, or null. Within a prefab a relative path is searched only
// below that prefab's root; a leading '/' leaves the prefab and starts at the top level.
GameObject* SceneBuilder::resolve(const std::string& rawPath, GameObject* prefabRoot) {
    const bool absolute = !rawPath.empty() && rawPath[0] == '/';
    const std::string path = absolute ? rawPath.substr(1) : rawPath;
    if (prefabRoot && !absolute) return prefabRoot->findChild(path);
    const size_t slash = path.find('/');
    // "/Room/Door/Handle" gives first = "Room" and rest = "Door/Handle".
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // New objects come before those already in the world. Root names may repeat: a root that
    // matches but lacks the rest of the path is passed over for the next one.
    for (auto& o : built_)
        if (!o->parent_ && o->name_ == first)
            if (GameObject* hit = o->findChild(rest)) return hit;
    // Objects already in the world: the ones kept across loads, or the scene an instance joins.
    if (GameObject* o = world_.findPath(path)) {
        if (intoWorld_) return o;
        GameObject* root = o;
        while (root->parent()) root = root->parent();
        // The flag is read from the topmost ancestor, so an object below a kept root counts as
        // kept whatever its own flag says.
        if (root->keepOnLoad_) return o;
    }
    return nullptr;
}

// Reads all queued fields, then sorts built_ so that parents precede their children. It must run
// after the last build() call, since references are resolved against the complete list.
void SceneBuilder::finish() {
    BuilderContext ctx;
    for (auto& p : pending_) {
        ctx.resolver = [&](const std::string& path) { return resolve(path, p.prefabRoot); };
        try {
            p.field->read(*p.component, p.value, ctx);
        } catch (const FieldError& e) {
            // Rethrown as SceneError, with file, object and field added, because the callers don't
            // catch FieldError.
            fail(p.file, &p.component->gameObject(),
                 "field \"" + p.component->typeName() + "." + p.field->name + "\": " + e.what());
        } catch (const json::exception& e) {
            fail(p.file, &p.component->gameObject(),
                 "field \"" + p.component->typeName() + "." + p.field->name + "\": " + e.what());
        }
    }
    pending_.clear();
    // Order: each root, then its descendants depth-first.
    std::vector<std::unique_ptr<GameObject>> ordered;
    // Points at the slots of built_, so that list must not grow or shrink until the loop below is
    // done.
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>*> own;
    for (auto& o : built_) own[o.get()] = &o;
    for (auto& o : built_) {
        // Slots already moved to ordered are null, so that test has to come before the parent is
        // read.
        if (!o || o->parent_) continue;
        std::vector<GameObject*> stack{o.get()};
        while (!stack.empty()) {
            GameObject* x = stack.back();
            stack.pop_back();
            ordered.push_back(std::move(*own[x]));
            // Children are pushed in reverse so that the first is popped first. Creation order
            // isn't enough: if an override adds C under A after A's sibling B was built, built_
            // holds R, A, B, C and the result is R, A, C, B.
            stack.insert(stack.end(), x->children_.rbegin(), x->children_.rend());
        }
    }
    built_ = std::move(ordered);
}

}  // namespace engine
