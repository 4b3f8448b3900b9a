#pragma once
// The component registry. Each component class declares its scene-set fields and its named
// operations once, in a static describe():
//
//   class Door : public engine::Component {
//   public:
//       float speed = 2;
//       engine::Ref<engine::GameObject> handle;
//       void open();
//       static void describe(engine::Fields<Door>& f) {
//           f.field("speed", &Door::speed).field("handle", &Door::handle).op("open", &Door::open);
//       }
//   };
//   ENGINE_COMPONENT(Door)        // in Door.cpp
//
// From that the registry creates the class by name, sets fields from scene files, reads them
// back as text (--watch), and calls operations by name (button events, animation events).
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Startup.h"

namespace engine {

// Thrown while reading a field; the loader adds the file, object path and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a field reader may ask of the file being read.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object a reference path names, or null.
    virtual GameObject* resolveObject(const std::string& path) = 0;
    [[noreturn]] static void fail(const std::string& message) { throw FieldError(message); }
};

// How a field type is read from a scene file and written as text. Modules add their own
// (sound clips, textures, ...) by specialising this.
template <class T, class Enable = void>
struct FieldTraits;

using OpArg = std::variant<std::monostate, float, int, bool, std::string>;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<std::string(const Component&)> write;
    // Animation tracks write numeric fields (float, int, bool, 2-, 3- and 4-vectors) through
    // this without knowing the component; animateCount is the number of values it takes (0:
    // the field cannot be animated). Ints are rounded, flags are set from values of 0.5 and up.
    int animateCount = 0;
    std::function<bool(Component&, const float* values, int count)> animate;
};

struct OpInfo {
    std::string name;
    int argIndex = 0;  // index into OpArg: 0 none, 1 float, 2 int, 3 bool, 4 string
    std::function<void(Component&, const OpArg&)> call;
};

struct ClassInfo {
    std::string name;
    const std::type_info* type = nullptr;
    std::uint32_t hooks = 0;
    std::uint32_t typeId = 0;  // componentTypeId of the class
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

class Registry {
public:
    static Registry& instance();
    void add(ClassInfo info);
    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(const std::type_info& type) const;
    std::vector<std::string> classNames() const;
    static std::string readableTypeName(const std::type_info& type);

private:
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
};

template <class T>
class Fields {
public:
    explicit Fields(ClassInfo& info) : info_(info) {}

    template <class M>
    Fields& field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<M>::name();
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<M>::read(j, static_cast<T&>(c).*member, ctx);
        };
        f.write = [member](const Component& c) { return FieldTraits<M>::write(static_cast<const T&>(c).*member); };
        if constexpr (std::is_same_v<M, float> || std::is_same_v<M, int> ||
                      std::is_same_v<M, bool>) {
            f.animateCount = 1;
            f.animate = [member](Component& c, const float* v, int count) {
                if (count != 1) return false;
                M& m = static_cast<T&>(c).*member;
                if constexpr (std::is_same_v<M, bool>)
                    m = v[0] >= 0.5f;
                else if constexpr (std::is_same_v<M, int>)
                    m = static_cast<int>(std::lround(v[0]));
                else
                    m = v[0];
                return true;
            };
        } else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> ||
                             std::is_same_v<M, Vec4>) {
            constexpr int n = M::length();
            f.animateCount = n;
            f.animate = [member](Component& c, const float* v, int count) {
                if (count != n) return false;
                M& m = static_cast<T&>(c).*member;
                for (int i = 0; i < n; ++i) m[i] = v[i];
                return true;
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Operations take no argument or one of float, int, bool, text; an operation that returns
    // a Sequence is started as a timed sequence of the component.
    template <class R>
    Fields& op(const char* name, R (T::*fn)()) {
        info_.ops.push_back(OpInfo{name, 0, [fn](Component& c, const OpArg&) { call(static_cast<T&>(c), fn); }});
        return *this;
    }
    template <class R, class A>
    Fields& op(const char* name, R (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        constexpr int index = std::is_same_v<Arg, float> ? 1
                              : std::is_same_v<Arg, int> ? 2
                              : std::is_same_v<Arg, bool> ? 3
                              : std::is_same_v<Arg, std::string> ? 4
                                                                 : -1;
        static_assert(index > 0, "operation arguments are float, int, bool or std::string");
        info_.ops.push_back(OpInfo{name, index, [fn](Component& c, const OpArg& a) {
                                       const Arg* v = std::get_if<Arg>(&a);
                                       call(static_cast<T&>(c), fn, v ? *v : Arg{});
                                   }});
        return *this;
    }

private:
    template <class R, class... P, class... A>
    static void call(T& obj, R (T::*fn)(P...), A&&... args) {
        if constexpr (std::is_same_v<R, Sequence>)
            obj.startSequence((obj.*fn)(std::forward<A>(args)...));
        else
            (obj.*fn)(std::forward<A>(args)...);
    }
    ClassInfo& info_;
};

template <class T>
bool registerComponent(const char* name) {
    ClassInfo info;
    info.name = name;
    info.type = &typeid(T);
    info.hooks = detail::hookMask<T>();
    info.typeId = componentTypeId<T>();
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (requires(Fields<T>& f) { T::describe(f); }) {
        Fields<T> f(info);
        T::describe(f);
    }
    Registry::instance().add(std::move(info));
    return true;
}

// Creates a registered component on an object by class name (null when unknown).
Component* addComponentByName(GameObject& object, std::string_view className);
// Sets a field from JSON through the registry; throws FieldError.
void setField(Component& c, std::string_view field, const nlohmann::json& value, LoadContext& ctx);
// Reads "Path/To/Object.Component.field" back as text; false with a message when it fails.
bool readFieldByPath(World& world, const std::string& fieldPath, std::string& valueOrError);
// Sets "Path/To/Object.Component.field=VALUE" (VALUE is JSON, or a bare word taken as text).
bool setFieldByPath(World& world, const std::string& assignment, std::string& error);
// Calls a named operation; false when the component has no such operation.
bool callOp(Component& c, std::string_view op, const OpArg& arg = {});

}  // namespace engine

#define ENGINE_COMPONENT_NAMED(Class, Name) \
    ENGINE_STARTUP(component_##Class) { ::engine::registerComponent<Class>(Name); }
#define ENGINE_COMPONENT(Class) ENGINE_COMPONENT_NAMED(Class, #Class)

#include "engine/scene/FieldTraits.h"
