#pragma once
// The one way the game writes files outside its package and reads files named by the player
// (preferences, recordings, screenshots, scripts, archives). Only regular files are ever read
// or replaced: a FIFO would block, a device could be endless or be overwritten. A file is
// replaced so that a crash, a full disk or power loss leaves either the old or the new
// contents. This is POSIX (desktop Linux, and Android's C library too); a port to a system
// without it supplies its own. Assets inside the package go through engine::Assets (SDL
// RWops).
#include <cstddef>
#include <optional>
#include <string>

namespace engine::platform {

// Follows symbolic links from `path` to the name they finally point at (which may not exist).
std::string resolveLinks(const std::string& path);

// True when replaceFile may write `path`: it (after symbolic links) is missing or a regular
// file, in an existing folder. Otherwise false with a one-line reason naming the path.
bool writablePath(const std::string& path, std::string& reason);
// True when `path` (after symbolic links) is an existing regular file; otherwise false with a
// one-line reason naming the path.
bool readablePath(const std::string& path, std::string& reason);

// Writes `data` to a temporary file of this call's own (a name no one else can have taken)
// beside the file `path` points at, flushes it to the disk and renames it over that file,
// then flushes the folder. A symbolic link is written through to its target. False with a
// one-line reason when any step fails or the target is not a regular file; the earlier file
// is then untouched and the temporary file removed.
bool replaceFile(const std::string& path, const std::string& data, std::string& reason);

// The temporary names replaceFile uses for `path`: path + kTemporarySuffix + six characters.
inline constexpr const char* kTemporarySuffix = ".tmp.";

enum class ReadResult { Ok, Missing, NotRegular, Failed, TooLarge };
// Reads the regular file `path` (through symbolic links) without ever blocking on a FIFO or
// reading a device. Anything but Ok leaves a one-line reason naming the path.
ReadResult readFile(const std::string& path, std::size_t maxBytes, std::string& out,
                    std::string& reason);

// An exclusive lock on the file `path` (made if missing; never removed, so that no two
// processes can ever hold locks on different files of one name), held until unlockFile or the
// process ends. A handle of 0 or more, or -1 with a reason; `busy` tells that another holder
// has it.
int lockFile(const std::string& path, bool& busy, std::string& reason);
void unlockFile(int handle);

// Removes the temporary files that replaceFile calls for `path` left behind when the process
// was killed mid-write. Call only while no one else can be writing `path` (under its lock).
int removeTemporaries(const std::string& path);

}  // namespace engine::platform
