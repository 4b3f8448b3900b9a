#pragma once
// Work spread over child processes, for desktop tools that run many independent games at once
// (each in a process of its own, so that no state leaks between them). POSIX; a phone has no
// use for it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::platform {

// Runs work(i) for every i below count in a child process, at most atOnce at a time, and
// returns what each wrote back (work's result, up to 4 KiB), or nothing for a child that died
// first. Nothing at all, with the reason, when a process could not be started.
std::optional<std::vector<std::optional<std::string>>> runInChildProcesses(
    std::size_t count, int atOnce, const std::function<std::string(std::size_t)>& work,
    std::string& reason);

}  // namespace engine::platform
