#pragma once
// How the program's heap gives memory back. The C library keeps memory that has been freed for
// later use; after the big throwaway work of a level load or of building shaders, most of it
// is not needed again, so it is handed back to the system there.
namespace engine::memory {

// Hands free heap pages back to the system (where the C library allows it).
void returnFreed();

}  // namespace engine::memory
