// The glTF loader's implementation, built here so that it is compiled (and, in the fuzzing
// build, instrumented) with the engine. Its options are set for the whole library in
// engine/CMakeLists.txt: images are not decoded (the scene gives each model its textures) and
// it has no file access of its own (Model refuses outside files).
#include <fstream>  // the writer names it even without file access

#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
