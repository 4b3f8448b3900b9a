// Floor plans: the input is the plan of a FloorPlan component, built into a running world.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::Session session("floorplan");
    const std::string scene =
        "{\"objects\": [{\"name\": \"Plan\", \"components\": [{\"type\": \"FloorPlan\", "
        "\"plan\": " +
        fuzzsupport::text(data, size) + "\n}]}]}";
    session.write("scenes/Fuzz.json", scene);
    engine::Runtime& rt = session.runtime();
    if (rt.loadScene("Fuzz")) rt.step();
    return 0;
}
