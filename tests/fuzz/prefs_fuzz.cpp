// Preference files: the input is the file. A store that reads it must write it back to the
// same values, and opening it as a file must never lose or invent a value.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::Session session("prefs");
    const std::string text = fuzzsupport::text(data, size);
    std::map<std::string, std::int32_t> decoded, again;
    const bool ok = engine::PreferenceStore::decode(text, decoded);
    if (ok && (!engine::PreferenceStore::decode(engine::PreferenceStore::encode(decoded), again) ||
               again != decoded))
        std::abort();

    // A file with flaws keeps exactly its well-formed lines; a complete file has no flaws.
    std::map<std::string, std::int32_t> lines;
    std::vector<std::string> problems;
    engine::PreferenceStore::decodeLines(text, lines, problems);
    if (ok && (lines != decoded || !problems.empty())) std::abort();

    const std::string path = session.write("prefs/preferences.txt", data, size);
    engine::PreferenceStore store(path);
    if (store.values() != lines) std::abort();
    store.setInt("fuzz", 1);
    engine::PreferenceStore reread(path);
    if (reread.getInt("fuzz") != 1) std::abort();
    // A damaged file is set aside beside the store; keep the folder from filling up.
    for (const auto& e : std::filesystem::directory_iterator(session.root() / "prefs"))
        if (e.path().filename() != "preferences.txt" && e.path().filename() != "preferences.txt.lock")
            std::filesystem::remove_all(e.path());
    return 0;
}
