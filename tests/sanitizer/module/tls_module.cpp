// A module loaded at run time with one small thread-local block, as the GL driver's are.
extern "C" void* tlsSlotAddress();

namespace {
thread_local void* slot = nullptr;
}

extern "C" void* tlsSlotAddress() {
    slot = &slot;
    return &slot;
}
