/*
 * Stores a ClassInfo record for each component class name and uses it to create components, set
 * and read their fields and call their operations from text. The maps by name and by type lead to
 * the same records, which the name map owns. setField and callOp go from a component's typeName()
 * to its record, then to a FieldInfo or OpInfo whose stored function does the typed access. The
 * path functions first find the object and component in a World. A class must be registered before
 * any of these calls can find it.
 */
#include "engine/scene/Registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

// Linear search in which the first field declared under a name wins. The result points into the
// fields vector, so it holds only while that vector is unchanged.
const FieldInfo* ClassInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

Registry& Registry::instance() {
    static Registry r;
    return r;
}

// The record lives on the heap, so its address survives a rehash of either map and pointers from
// find() stay usable. The type entry is filled first because p is empty after the move.
void Registry::add(ClassInfo info) {
    auto p = std::make_unique<ClassInfo>(std::move(info));
    byType_[*p->type] = p.get();
    byName_[p->name] = std::move(p);
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::classNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : byName_) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

// Prefers the registered name. Otherwise the demangled name is cut after its last "::", so
// game::Door reads as Door.
std::string Registry::readableTypeName(const std::type_info& type) {
    if (const ClassInfo* info = instance().find(type)) return info->name;
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : type.name();
    std::free(d);
    const size_t colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

Component* addComponentByName(GameObject& object, std::string_view className) {
    const ClassInfo* info = Registry::instance().find(className);
    if (!info) return nullptr;
    auto c = info->create();
    Component* raw = c.get();
    object.attach(std::move(c), *info->type, info->hooks, info->typeId);
    return raw;
}

void setField(Component& c, std::string_view field, const nlohmann::json& value, LoadContext& ctx) {
    const ClassInfo* info = Registry::instance().find(c.typeName());
    const FieldInfo* f = info ? info->field(field) : nullptr;
    if (!f) throw FieldError(c.typeName() + " has no field \"" + std::string(field) + "\"");
    f->read(c, value, ctx);
}

bool callOp(Component& c, std::string_view op, const OpArg& arg) {
    const ClassInfo* info = Registry::instance().find(c.typeName());
    const OpInfo* o = info ? info->op(op) : nullptr;
    if (!o) {
        Log::warning(c.typeName(), " has no operation \"", op, "\"");
        return false;
    }
    // The stored wrapper checks what arg holds. If its type differs from the method's parameter,
    // the method gets a default value: an int 3 passed to a float operation arrives as 0.
    o->call(c, arg);
    return true;
}

namespace {
struct WorldContext : LoadContext {
    explicit WorldContext(World& w) : world(w) {}
    GameObject* resolveObject(const std::string& path) override {
        return world.findPath(path.size() && path[0] == '/' ? path.substr(1) : path);
    }
    World& world;
};

// Splits "Path/To/Object.Component.field" at its last two dots.
bool splitFieldPath(World& world, const std::string& fieldPath, Component*& comp, const FieldInfo*& field,
                    std::string& error) {
    const size_t d2 = fieldPath.rfind('.');
    // For "Room/Door.Door.speed" d2 is 14 and d1 is 9, giving "Room/Door", "Door" and "speed". The
    // test for d2 == 0 keeps d2 - 1 from wrapping round to a search of the whole string.
    const size_t d1 = d2 == std::string::npos || d2 == 0 ? std::string::npos : fieldPath.rfind('.', d2 - 1);
    if (d1 == std::string::npos) {
        error = "\"" + fieldPath + "\" is not PATH.Component.field";
        return false;
    }
    const std::string path = fieldPath.substr(0, d1), cls = fieldPath.substr(d1 + 1, d2 - d1 - 1),
                      name = fieldPath.substr(d2 + 1);
    GameObject* o = world.findPath(path);
    if (!o) {
        error = fieldPath + ": no object at path \"" + path + "\"";
        return false;
    }
    comp = o->getComponent(cls);
    if (!comp) {
        error = fieldPath + ": object \"" + path + "\" has no " + cls;
        return false;
    }
    const ClassInfo* info = Registry::instance().find(cls);
    field = info ? info->field(name) : nullptr;
    if (!field) {
        error = fieldPath + ": " + cls + " has no field \"" + name + "\"";
        return false;
    }
    return true;
}
}  // namespace

bool readFieldByPath(World& world, const std::string& fieldPath, std::string& out) {
    Component* c = nullptr;
    const FieldInfo* f = nullptr;
    if (!splitFieldPath(world, fieldPath, c, f, out)) return false;
    out = f->write(*c);
    return true;
}

bool setFieldByPath(World& world, const std::string& assignment, std::string& error) {
    // Splits at the first '=', so the value itself may contain more of them.
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos) {
        error = "\"" + assignment + "\" is not PATH.Component.field=VALUE";
        return false;
    }
    const std::string fieldPath = assignment.substr(0, eq), text = assignment.substr(eq + 1);
    Component* c = nullptr;
    const FieldInfo* f = nullptr;
    if (!splitFieldPath(world, fieldPath, c, f, error)) return false;
    std::string why;
    auto parsed = parseJson(text, why);
    const size_t first = text.find_first_not_of(" \t");
    // Text that opens like a list or object is reported as broken JSON instead of being stored as
    // a bare word.
    if (!parsed && first != std::string::npos && (text[first] == '[' || text[first] == '{')) {
        error = fieldPath + ": " + why;
        return false;
    }
    const nlohmann::json value =
        parsed ? std::move(*parsed) : nlohmann::json(text);  // a bare word is text
    WorldContext ctx(world);
    try {
        f->read(*c, value, ctx);
    } catch (const FieldError& e) {
        error = fieldPath + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace engine
