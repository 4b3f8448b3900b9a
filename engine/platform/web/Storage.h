#pragma once
// A browser keeps the game's files in the page's memory; the preference folder is backed by
// IndexedDB (the page mounts it and reads it back before the game starts).
namespace engine::platform::web {

// Writes the IndexedDB-backed folders out, after a file there was replaced. Asynchronous: the
// page reports a failure, and counts finished flushes (what a test waits for before a reload).
void persistFiles();

// Emscripten starts a program with the file-creation mask 0777, so a file it made could not be
// read once the page loads it back from IndexedDB: sets a desktop process's usual mask, once,
// before the first file is made.
void useUsualFileMask();

}  // namespace engine::platform::web
