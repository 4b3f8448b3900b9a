#pragma once
// Reading the game's JSON data files (scenes, prefabs, clips, input scripts, settings) safely:
// every kind of bad input becomes a one-line reason, never an exception, a crash or a number
// that silently wraps.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// Deeper files are refused: the parsed values are copied recursively, and no file of ours
// comes near this.
constexpr int kMaxJsonDepth = 256;

// The parsed text, or nothing with the reason in error (malformed text, a number that a double
// cannot hold, nesting deeper than kMaxJsonDepth); callers say which file it was.
std::optional<nlohmann::json> parseJson(const std::string& text, std::string& error);

// A number as a float: false when it is not a number or lies outside the float range (which
// would make the conversion undefined).
bool jsonToFloat(const nlohmann::json& j, float& out);
// A whole number within lo..hi: false for anything else, including fractions and values out
// of range (which would otherwise wrap).
bool jsonToWhole(const nlohmann::json& j, long long lo, long long hi, long long& out);

}  // namespace engine
