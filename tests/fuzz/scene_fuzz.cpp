// Scene and prefab files, loaded into a running world for two frames. The input is split at
// lines "%%": the first part is the scene "Fuzz", the next ones the prefabs "Fuzz1", "Fuzz2",
// ... (so that prefabs may place each other). An input without such a line is both the scene
// and the prefab "Fuzz1", so that it may place itself. The game's own prefabs are there too.
#include <string_view>
#include <vector>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::Session session("scene");
    const std::string text = fuzzsupport::text(data, size);
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find("\n%%\n", from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 4;
    }
    if (parts.size() == 1) parts.push_back(parts[0]);
    // The last input's prefabs must not stay behind for this one.
    std::error_code ec;
    std::filesystem::remove_all(session.root() / "prefabs", ec);
    session.write("scenes/Fuzz.json", parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i)
        session.write("prefabs/Fuzz" + std::to_string(i) + ".json", parts[i]);
    engine::Runtime& rt = session.runtime();
    if (rt.loadScene("Fuzz")) {
        rt.step();
        rt.step();
    }
    return 0;
}
