#pragma once
// The web build's GL: the page's WebGL 2 context through emscripten's OpenGL ES 3.0, under
// the header name the renderer includes on the desktop (where libepoxy loads the functions).
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

// WebGL lets a client wait on a fence only without a timeout (its largest is 0): a wait asks
// whether the GPU is done and never blocks, and the browser paces the frames instead.
inline GLenum vorrelleWebClientWaitSync(GLsync sync, GLbitfield flags, GLuint64) {
    return glClientWaitSync(sync, flags, 0);
}
#define glClientWaitSync vorrelleWebClientWaitSync
