#pragma once
// The file operations SDL's RWops cannot do, for files the game writes outside its package:
// replacing a file so that a crash or power loss leaves either the old or the new contents.
// This is POSIX (desktop Linux, and Android's C library too); a port to a system without it
// supplies its own. Reading goes through engine::Assets (SDL RWops).
#include <string>

namespace engine::platform {

// Writes `data` to a temporary file of this call's own beside `path`, flushes it to the disk
// and renames it over `path`, then flushes the folder. False with a one-line reason when any
// step fails; `path` is then untouched and the temporary file removed.
bool replaceFile(const std::string& path, const std::string& data, std::string& reason);

}  // namespace engine::platform
