#pragma once
// Start-up code: what registers a part of the program (a component class, a module installer,
// a runner) is written once, at namespace scope:
//
//   ENGINE_STARTUP(AudioModule) { Runtime::addInstaller(20, ...); }
//
// It runs when the file's static objects are set up. A static link leaves out the object of
// a library file that nothing names, so the static build (VORRELLE_STARTUP_LIST, set on the
// engine and game libraries) also gives each such start-up an external name and compiles, into
// every program, a list generated from the library's sources that calls each one by that
// name (cmake/StartupList.cmake). The list finds a use only at the start of a line, and the
// names must be unique within the program.
#include <string>
#include <vector>

namespace engine {

void recordStartup(const char* name);
// Names of the start-up functions that have run, in order.
const std::vector<std::string>& startupsRun();

}  // namespace engine

#ifdef VORRELLE_STARTUP_LIST
#define ENGINE_STARTUP(id)                                                                        \
    static void engine_startup_body_##id();                                                       \
    extern "C" void vorrelle_startup_##id() {                                                     \
        static bool done = false;                                                                 \
        if (done) return;                                                                         \
        done = true;                                                                              \
        ::engine::recordStartup(#id);                                                             \
        engine_startup_body_##id();                                                               \
    }                                                                                             \
    [[maybe_unused]] static const bool engine_startup_ran_##id = (vorrelle_startup_##id(), true); \
    static void engine_startup_body_##id()
#else
#define ENGINE_STARTUP(id)                                                \
    static void engine_startup_body_##id();                               \
    [[maybe_unused]] static const bool engine_startup_ran_##id =          \
        (::engine::recordStartup(#id), engine_startup_body_##id(), true); \
    static void engine_startup_body_##id()
#endif
