// Input scripts: the input is a script, played into the greybox level (which has the player's
// joystick and look area) until it ends or two seconds have passed. Whatever it does, the
// player and the camera stay where numbers are finite.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/app/InputScript.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::Session session("input");
    engine::InputScript script;
    std::string error;
    if (!script.parse(fuzzsupport::text(data, size), "fuzz.json", error)) return 0;
    engine::Runtime& rt = session.runtime();
    // A fresh level and clock for each script: one that broke the player must not hide the
    // next, and its times count from the start of its own run.
    engine::Input::Driver::reset();
    engine::Time::Driver::reset();
    if (!rt.loadScene("Greybox")) return 0;
    const double end = engine::Time::unscaledTime() + 2.0;
    while (!script.finished() && engine::Time::unscaledTime() < end) {
        script.deliver(rt);
        rt.step();
    }
    for (const char* name : {"Player", "Main Camera"}) {
        const engine::GameObject* o = rt.world().find(name);
        if (!o) continue;
        const engine::Vec3 p = o->transform().position();
        const engine::Quat r = o->transform().rotation();
        for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w})
            if (!std::isfinite(v)) std::abort();
    }
    return 0;
}
