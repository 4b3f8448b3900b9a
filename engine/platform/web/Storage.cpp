/*
 * Starts an asynchronous copy of Emscripten's in-memory files to browser storage, and sets the
 * file mask.
 */
#include "engine/platform/web/Storage.h"

#include <emscripten.h>
#include <sys/stat.h>

namespace engine::platform::web {

void persistFiles() {
    EM_ASM({
        if (typeof FS === 'undefined' || !FS.syncfs) return;
        FS.syncfs(false, function(err) {
            if (err) console.error('preferences could not be written to the browser storage: ' + err);
            Module.prefsFlushes = (Module.prefsFlushes || 0) + 1;
        });
    });
}

void useUsualFileMask() {
    // The static initializer sets the mask on the first call only.
    static const bool set = (::umask(022), true);
    (void)set;
}

}  // namespace engine::platform::web
