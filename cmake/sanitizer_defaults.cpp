// Built into every program of a sanitizer build, so the options hold however it is started:
// by ctest, the soak, a fuzz run or by hand. Options in ASAN_OPTIONS still override these.
//
// intercept_tls_get_addr=0: the runtimes of GCC 12 and clang 14 track each thread's dynamically
// allocated thread-local blocks by intercepting __tls_get_addr, and guess a block's bounds from
// a header that glibc no longer writes. A block that lands 16 bytes past a page boundary has
// its bounds read from the allocator's own chunk header instead, and LeakSanitizer's tracer
// then scans that garbage range and dies at exit ("Tracer caught signal 11") after the tests
// have passed. The software GPU's libraries use such blocks in every thread that draws, and
// where the blocks land depends on the heap's layout, so on some machines every drawing
// process failed and on others none did. Without the interception the blocks are ordinary heap
// chunks reached through glibc's own pointers to them, so leak checking stays whole.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
