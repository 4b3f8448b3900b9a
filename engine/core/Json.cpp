#include "engine/core/Json.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {
// The deepest nesting of lists and objects in the text. Strings are skipped exactly as JSON
// reads them, so for any prefix the parser accepts this is the parser's own depth.
int nestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::optional<nlohmann::json> parseJson(const std::string& text, std::string& error) {
    if (nestingDepth(text) > kMaxJsonDepth) {
        error =
            "lists and objects nest more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool jsonToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool jsonToWhole(const nlohmann::json& j, long long lo, long long hi, long long& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return false;
        out = static_cast<long long>(u);
    } else if (j.is_number_integer()) {
        out = j.get<long long>();
    } else if (j.is_number_float()) {
        // 3.0 is a whole number; the range test comes before the cast, which is undefined
        // beyond the target's range.
        const double d = j.get<double>();
        constexpr double kTwo63 = 9223372036854775808.0;
        if (!(d >= -kTwo63 && d < kTwo63) || d != std::floor(d)) return false;
        out = static_cast<long long>(d);
    } else {
        return false;
    }
    return out >= lo && out <= hi;
}

}  // namespace engine
