// In a browser the game's files live in the page's memory file system; the preference folder
// is backed by the browser's IndexedDB (the page mounts it and reads it back before the game
// starts). The desktop's replace, flushed to a disk and its folder, has no meaning here: the
// new contents are written and renamed in memory, and then the folder is written out to
// IndexedDB, so that a reload finds the last save.
#include "engine/platform/Files.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::platform {

bool replaceFile(const std::string& path, const std::string& data, std::string& reason) {
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        reason = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    // Asynchronous in the browser; the page reports a failure, and counts finished flushes
    // (what a test waits for before it reloads).
    EM_ASM({
        if (typeof FS === 'undefined' || !FS.syncfs) return;
        FS.syncfs(false, function(err) {
            if (err) console.error('preferences could not be written to the browser storage: ' + err);
            Module.prefsFlushes = (Module.prefsFlushes || 0) + 1;
        });
    });
    return true;
}

}  // namespace engine::platform
