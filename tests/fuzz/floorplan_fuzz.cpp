// Floor plans: the input is the plan of a FloorPlan component (or a geometry prefab holding
// one, as the levels' are), built into a running world.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"

namespace {

// The plan inside a prefab's FloorPlan component, or the text itself when it is not a prefab.
// Deep inputs go to the loader as they are: its own depth limit is what they test.
std::string planOf(const std::string& text) {
    int depth = 0, deepest = 0;
    for (char ch : text) {
        if (ch == '{' || ch == '[') deepest = std::max(deepest, ++depth);
        if (ch == '}' || ch == ']') --depth;
    }
    if (deepest > 32) return text;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("components") && j["components"].is_array())
        for (const auto& c : j["components"])
            if (c.is_object() && c.contains("type") && c["type"] == "FloorPlan" &&
                c.contains("plan"))
                return c["plan"].dump();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::Session session("floorplan");
    const std::string scene =
        "{\"objects\": [{\"name\": \"Plan\", \"components\": [{\"type\": \"FloorPlan\", "
        "\"plan\": " +
        planOf(fuzzsupport::text(data, size)) + "\n}]}]}";
    session.write("scenes/Fuzz.json", scene);
    engine::Runtime& rt = session.runtime();
    if (rt.loadScene("Fuzz")) rt.step();
    return 0;
}
