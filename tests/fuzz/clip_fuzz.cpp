// Animation clips: the input is a clip file, played on a small object for a few frames.
#include "FuzzSupport.h"
#include "engine/anim/AnimationClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::Session session("clip");
    std::string error;
    if (!engine::AnimationClip::parse(fuzzsupport::text(data, size), "fuzz.json", error)) return 0;
    // Played through a scene, so that its tracks write real fields and its events call real
    // operations.
    engine::AnimationClip::clearCache();
    session.write("anims/fuzz.json", data, size);
    static const std::string scene = R"({"objects": [{"name": "Target", "components": [
        {"type": "Animation", "clip": "anims/fuzz.json", "playAutomatically": true},
        {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Light"}]}]})";
    session.write("scenes/Fuzz.json", scene);
    engine::Runtime& rt = session.runtime();
    if (rt.loadScene("Fuzz"))
        for (int i = 0; i < 4; ++i) rt.step(0.25f);
    return 0;
}
