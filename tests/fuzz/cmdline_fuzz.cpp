// The command line: the input is the argument list, one argument per line, read as the game
// reads it (its own options first, then the engine's). What parses is then applied as the game
// applies it: the preference path is checked (never opened), and the --set assignments go to a
// running scene for one frame.
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "FuzzSupport.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Registry.h"
#include "game/autoplay/AutoplayRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::Session session("cmdline");
    static const engine::GameOptions game = game::autoplayOptions();
    std::vector<std::string> args;
    std::istringstream in(fuzzsupport::text(data, size));
    for (std::string a; std::getline(in, a);) args.push_back(a);
    engine::CommandLine cmd;
    std::string error;
    if (!game.take(args, error) || !engine::CommandLine::parse(args, cmd, error) ||
        !game.adjust(cmd, error))
        return 0;
    // Only looks at the path: a device, FIFO or directory named here must be refused, never
    // touched.
    if (!cmd.prefs.empty()) {
        struct stat st {};
        const bool usable = engine::PreferenceStore::usablePath(cmd.prefs, error);
        if (usable && ::stat(cmd.prefs.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) std::abort();
    }
    if (cmd.sets.empty()) return 0;
    engine::Runtime& rt = session.runtime();
    if (!rt.loadScene(cmd.scene.empty() ? "Sandbox" : cmd.scene)) return 0;
    for (const auto& s : cmd.sets) engine::setFieldByPath(rt.world(), s, error);
    rt.step();
    return 0;
}
