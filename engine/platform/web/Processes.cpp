// A browser page runs in one process and cannot start others.
#include "engine/platform/Processes.h"

namespace engine::platform {

std::optional<std::vector<std::optional<std::string>>> runInChildProcesses(
    std::size_t, int, const std::function<std::string(std::size_t)>&, std::string& reason) {
    reason = "a browser cannot start child processes; run this with the desktop build";
    return std::nullopt;
}

}  // namespace engine::platform
