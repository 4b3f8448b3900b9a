#pragma once
// Tests that need a GL context or a sound output fail without one: a machine that has none
// would otherwise pass them unseen. A developer may let them skip instead, on a machine known
// to lack the device: VORRELLE_ALLOW_NO_GPU=1 (GL contexts, offscreen windows) or
// VORRELLE_ALLOW_NO_AUDIO=1 (the OpenAL output).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

inline bool allowedMissing(const char* variable) {
    const char* v = std::getenv(variable);
    return v && std::strcmp(v, "1") == 0;
}

}  // namespace testsupport

// Ends the test (or its SetUp) when `present` is false: skipped where allowed, failed elsewhere.
#define VORRELLE_NEED_DEVICE(present, variable, what)                                          \
    do {                                                                                       \
        if (!(present)) {                                                                      \
            if (testsupport::allowedMissing(variable)) GTEST_SKIP() << what;                   \
            FAIL() << what << " (" variable "=1 lets the test skip on a machine without one)"; \
        }                                                                                      \
    } while (0)

#define NEED_GPU(present, what) VORRELLE_NEED_DEVICE(present, "VORRELLE_ALLOW_NO_GPU", what)
#define NEED_AUDIO(present, what) VORRELLE_NEED_DEVICE(present, "VORRELLE_ALLOW_NO_AUDIO", what)
