/*
 * Converts single component fields between scene JSON and C++ values, with one FieldTraits
 * specialization per kind of type. Each has a readable type name, a read that checks the JSON
 * before storing and a write that makes display text. Bad input goes to LoadContext::fail, which
 * leaves by an exception, so code after such a call can rely on the check. The list reader calls
 * the reader of its element type, and the reference readers share readObjectPath, which needs the
 * named objects to be resolvable by then.
 */
#pragma once
// Field readers and writers for the basic types; included by Registry.h.
#include <limits>
#include <sstream>
#include <type_traits>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
inline std::string jsonKind(const nlohmann::json& j) {
    return j.is_null() ? "null" : j.is_boolean() ? "a flag" : j.is_number() ? "a number" : j.is_string() ? "text"
                                                      : j.is_array()   ? "a list"
                                                                       : "an object";
}
// Uses the stream's default of six significant digits, so a float 0.1, which widens to about
// 0.100000001 as a double, is written as "0.1".
inline std::string floatText(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}
inline float readFloat(const nlohmann::json& j) {
    float v = 0;
    if (!j.is_number()) LoadContext::fail("expected a number, got " + jsonKind(j));
    if (!jsonToFloat(j, v)) LoadContext::fail(j.dump() + " is beyond the range of a number field");
    return v;
}
// Needs room for N consecutive floats at out; the vector readers pass the address of x and rely on
// the members lying next to each other. Elements are stored as they are read, so a failure at the
// third leaves the first two already changed.
template <int N>
void readFloats(const nlohmann::json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N) LoadContext::fail(std::string("expected ") + what + ", got " + jsonKind(j));
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) LoadContext::fail(std::string("expected ") + what + " of numbers");
        if (!jsonToFloat(j[i], out[i]))
            LoadContext::fail(j[i].dump() + " is beyond the range of a number field");
    }
}
// Out-of-range values are refused: a cast would wrap them or be undefined.
template <class T>
T readWhole(const nlohmann::json& j) {
    // The limits are brought into long long for jsonToWhole. An 8-bit unsigned field gets 0 to
    // 255; a 64-bit unsigned one has a maximum that long long cannot hold, so its upper limit
    // becomes the long long maximum.
    constexpr long long lo = static_cast<long long>(std::numeric_limits<T>::min());
    constexpr unsigned long long top =
        static_cast<unsigned long long>(std::numeric_limits<T>::max());
    constexpr long long hi =
        top > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
            ? std::numeric_limits<long long>::max()
            : static_cast<long long>(top);
    long long v = 0;
    if (!j.is_number()) LoadContext::fail("expected a whole number, got " + jsonKind(j));
    if (!jsonToWhole(j, lo, hi, v)) {
        // Picks the message that fits the refusal: 2.5 is told it is not whole, while 300 for an
        // 8-bit unsigned field is told the range 0 to 255.
        if (j.is_number_float() && j.get<double>() != std::floor(j.get<double>()))
            LoadContext::fail("expected a whole number, got " + j.dump());
        LoadContext::fail("expected a whole number from " + std::to_string(lo) + " to " +
                          std::to_string(hi) + ", got " + j.dump());
    }
    return static_cast<T>(v);
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static const char* name() { return "flag"; }
    static void read(const nlohmann::json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) LoadContext::fail("expected true or false, got " + detail::jsonKind(j));
        v = j.get<bool>();
    }
    static std::string write(bool v) { return v ? "true" : "false"; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* name() { return "whole number"; }
    static void read(const nlohmann::json& j, T& v, LoadContext&) { v = detail::readWhole<T>(j); }
    static std::string write(T v) { return std::to_string(v); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* name() { return "whole number"; }
    static void read(const nlohmann::json& j, T& v, LoadContext&) {
        // Stricter than the integer fields: a number written as 2.0 is parsed as floating point
        // and refused here. The value then has to fit an int, whatever the enum's underlying type,
        // and is not compared with the enum's named values.
        if (!j.is_number_integer()) LoadContext::fail("expected a whole number, got " + detail::jsonKind(j));
        v = static_cast<T>(detail::readWhole<int>(j));
    }
    static std::string write(T v) { return std::to_string(static_cast<int>(v)); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* name() { return "number"; }
    static void read(const nlohmann::json& j, T& v, LoadContext&) {
        // Goes through float even when T is double, so a double field has the range and precision
        // of a float.
        v = static_cast<T>(detail::readFloat(j));
    }
    static std::string write(T v) { return detail::floatText(v); }
};

template <>
struct FieldTraits<std::string> {
    static const char* name() { return "text"; }
    static void read(const nlohmann::json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) LoadContext::fail("expected text, got " + detail::jsonKind(j));
        v = j.get<std::string>();
    }
    static std::string write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vec2> {
    static const char* name() { return "2-vector"; }
    static void read(const nlohmann::json& j, Vec2& v, LoadContext&) { detail::readFloats<2>(j, &v.x, "[x, y]"); }
    static std::string write(const Vec2& v) { return "(" + detail::floatText(v.x) + ", " + detail::floatText(v.y) + ")"; }
};

template <>
struct FieldTraits<Vec3> {
    static const char* name() { return "3-vector"; }
    static void read(const nlohmann::json& j, Vec3& v, LoadContext&) { detail::readFloats<3>(j, &v.x, "[x, y, z]"); }
    static std::string write(const Vec3& v) {
        return "(" + detail::floatText(v.x) + ", " + detail::floatText(v.y) + ", " + detail::floatText(v.z) + ")";
    }
};

// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Vec4> {
    static const char* name() { return "colour"; }
    static void read(const nlohmann::json& j, Vec4& v, LoadContext&) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            // The digit check comes before the conversion because std::stoi would throw its own
            // exception on a non-digit, or stop early and accept half a pair.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                // Each pair of digits becomes 0..1: "#ff8000" gives 255/255 = 1, 128/255 = about
                // 0.502 and 0, with alpha 1 because there is no fourth pair.
                auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
                v = Vec4(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
                return;
            }
            LoadContext::fail("expected a colour \"#rrggbb\", got \"" + s + "\"");
        }
        // Three numbers mean an opaque colour. Other input falls through to the four-number
        // reader, which also produces the error for values that are not lists.
        if (j.is_array() && j.size() == 3) {
            detail::readFloats<3>(j, &v.x, "[r, g, b]");
            v.w = 1.0f;
            return;
        }
        detail::readFloats<4>(j, &v.x, "[r, g, b, a]");
    }
    static std::string write(const Vec4& v) {
        return "(" + detail::floatText(v.x) + ", " + detail::floatText(v.y) + ", " + detail::floatText(v.z) + ", " +
               detail::floatText(v.w) + ")";
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
    static const char* name() { return "rotation"; }
    static void read(const nlohmann::json& j, Quat& v, LoadContext&) {
        // The angles are read into a local first, so a bad list leaves the old rotation unchanged.
        Vec3 e;
        detail::readFloats<3>(j, &e.x, "Euler angles [x, y, z]");
        v = quatFromEuler(e);
    }
    // Only the quaternion is kept, so the angles are worked out from it and may differ from those
    // in the file while describing the same rotation.
    static std::string write(const Quat& q) { return FieldTraits<Vec3>::write(eulerFromQuat(q)); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string name() { return std::string("list of ") + FieldTraits<T>::name(); }
    static void read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) LoadContext::fail("expected a list, got " + detail::jsonKind(j));
        // Items are read into a new list that replaces the old one only when all have succeeded. T
        // must be default-constructible.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldTraits<T>::read(j[i], out[i], ctx);
            } catch (const FieldError& e) {
                // Adds the position to the item's own message. In nested lists the positions add
                // up from the outside in, as in "item 2: item 0: expected a number, got text".
                LoadContext::fail("item " + std::to_string(i) + ": " + e.what());
            }
        }
        v = std::move(out);
    }
    static std::string write(const std::vector<T>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + FieldTraits<T>::write(v[i]);
        return s + "]";
    }
};

namespace detail {
// A null result means the file said null; a path that leads nowhere fails instead. Callers can
// therefore take null as a deliberate "no object", which the reference fields store and the event
// bindings refuse.
inline GameObject* readObjectPath(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) LoadContext::fail("expected an object path, got " + jsonKind(j));
    GameObject* o = ctx.resolveObject(j.get<std::string>());
    if (!o) LoadContext::fail("no object at path \"" + j.get<std::string>() + "\"");
    return o;
}
inline std::string objectText(const GameObject* o) { return o ? o->path() : "none"; }
}  // namespace detail

template <>
struct FieldTraits<Ref<GameObject>> {
    static const char* name() { return "object reference"; }
    static void read(const nlohmann::json& j, Ref<GameObject>& v, LoadContext& ctx) {
        v = detail::readObjectPath(j, ctx);
    }
    static std::string write(const Ref<GameObject>& v) { return detail::objectText(v.get()); }
};

template <>
struct FieldTraits<Ref<Transform>> {
    static const char* name() { return "placement reference"; }
    static void read(const nlohmann::json& j, Ref<Transform>& v, LoadContext& ctx) {
        GameObject* o = detail::readObjectPath(j, ctx);
        // No check for a missing part is needed here, since the transform is a member of the
        // object itself.
        v = o ? &o->transform() : nullptr;
    }
    static std::string write(const Ref<Transform>& v) { return detail::objectText(v ? &v->gameObject() : nullptr); }
};

// A reference to a component: the path of the object that carries it.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* name() { return "component reference"; }
    static void read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        GameObject* o = detail::readObjectPath(j, ctx);
        if (!o) {
            v = nullptr;
            return;
        }
        // Takes the first component that is a T, derived classes included. With two matching
        // components on one object, the path alone cannot select the second. The component must be
        // attached before the reference to it is read.
        T* c = o->getComponent<T>();
        if (!c) LoadContext::fail("object \"" + o->path() + "\" has no " + Registry::readableTypeName(typeid(T)));
        v = c;
    }
    // Writes the path of the carrying object, or "none"; the component's class does not appear in
    // the text.
    static std::string write(const Ref<T>& v) { return detail::objectText(v ? &v->gameObject() : nullptr); }
};

}  // namespace engine
