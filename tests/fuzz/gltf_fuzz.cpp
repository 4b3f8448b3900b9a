// glTF models: the input is a .glb file, parsed, and when it loads, every clip posed on its
// skeleton and the mesh skinned, as a figure's frames do.
#include "FuzzSupport.h"
#include "engine/render/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto model = engine::Model::parse(data, size, "fuzz.glb", error);
    if (!model) return 0;
    engine::Pose pose = model->restPose();
    std::vector<engine::Vertex> out;
    for (const auto& clip : model->clips)
        for (double t : {0.0, 0.37, 1e3}) {
            model->sample(clip, t, pose);
            model->skinVertices(model->skinMatrices(pose), out);
        }
    model->skinVertices(model->skinMatrices(model->restPose()), out);
    return 0;
}
