// glTF models: the game's generated files and small files from another writer load; broken
// files are refused naming the file; a skinned pose puts each vertex where its bones say.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "BuildSettings.h"
#include "TestAssets.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

std::string readBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string fixture(const std::string& name) {
    return readBytes(std::filesystem::path(VORRELLE_TEST_FIXTURES) / "meshes" / name);
}

std::shared_ptr<Model> parse(const std::string& bytes, const std::string& name, std::string& error) {
    return Model::parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), name, error);
}

// A GLB's JSON chunk and binary chunk, and the file built again from them.
struct Glb {
    std::string json, bin;
    explicit Glb(const std::string& file) {
        std::uint32_t jl = 0, bl = 0;
        std::memcpy(&jl, file.data() + 12, 4);
        json = file.substr(20, jl);
        std::memcpy(&bl, file.data() + 20 + jl, 4);
        bin = file.substr(28 + jl, bl);
    }
    std::string file() const {
        std::string j = json;
        while (j.size() % 4) j += ' ';
        auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
        return "glTF" + u32(2) + u32(static_cast<std::uint32_t>(28 + j.size() + bin.size())) +
               u32(static_cast<std::uint32_t>(j.size())) + "JSON" + j +
               u32(static_cast<std::uint32_t>(bin.size())) + std::string("BIN\0", 4) + bin;
    }
    void replace(const std::string& from, const std::string& to) {
        const auto at = json.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        json.replace(at, from.size(), to);
    }
};

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The bar's top ring is its last four vertices; their mean is the top's centre.
Vec3 topCentre(const std::vector<Vertex>& v) {
    Vec3 c(0);
    for (size_t k = v.size() - 4; k < v.size(); ++k) c += v[k].position;
    return c / 4.0f;
}

}  // namespace

TEST(GltfModel, EveryGeneratedFileLoads) {
    const auto dir = std::filesystem::path(buildsettings::generatedAssetDir) / "meshes";
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".glb") continue;
        SCOPED_TRACE(e.path().string());
        std::string error;
        const auto m = parse(readBytes(e.path()), e.path().filename().string(), error);
        ASSERT_TRUE(m) << error;
        EXPECT_GT(m->mesh->indices().size(), 0u);
        if (m->skinned()) {
            EXPECT_LE(m->joints.size(), 32u);
            EXPECT_FALSE(m->clips.empty());
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(GltfModel, ReadsAnotherWritersFilesMirroredIntoOurSpace) {
    std::string error;
    const auto stool = parse(fixture("stool.glb"), "stool.glb", error);
    ASSERT_TRUE(stool) << error;
    EXPECT_FALSE(stool->skinned());
    // Four boxes of 12 triangles; the seat's node sits 0.4 up, the legs reach the floor.
    EXPECT_EQ(stool->mesh->indices().size(), 4u * 36u);
    EXPECT_NEAR(stool->mesh->bounds().min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(stool->mesh->bounds().max.y, 0.425f, 1e-5f);
    // Fronts face outwards after the mirroring: the seat's top triangles face up.
    const auto& v = stool->mesh->vertices();
    const auto& idx = stool->mesh->indices();
    int up = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 n = glm::cross(v[idx[t + 1]].position - v[idx[t]].position,
                                  v[idx[t + 2]].position - v[idx[t]].position);
        const Vec3 c = (v[idx[t]].position + v[idx[t + 1]].position + v[idx[t + 2]].position) / 3.0f;
        if (c.y > 0.42f) {
            EXPECT_GT(n.y, 0) << "triangle " << t / 3;
            ++up;
        }
        // Face normals (averaged, the file has none) point away from the centre of their box.
        EXPECT_GT(glm::dot(n, v[idx[t]].normal), 0);
    }
    EXPECT_EQ(up, 2);

    const auto bar = parse(fixture("bent_bar.glb"), "bent_bar.glb", error);
    ASSERT_TRUE(bar) << error;
    ASSERT_TRUE(bar->skinned());
    ASSERT_EQ(bar->joints.size(), 2u);
    EXPECT_EQ(bar->joints[0].name, "Lower");
    EXPECT_EQ(bar->joints[1].parent, 0);
    ASSERT_TRUE(bar->findClip("bend"));
    EXPECT_FALSE(bar->findClip("bend")->loop);
    EXPECT_TRUE(bar->findClip("lean")->loop);
    EXPECT_FLOAT_EQ(bar->findClip("bend")->length, 1.0f);
}

TEST(GltfModel, ASkinnedPoseMatchesTheBoneTransforms) {
    std::string error;
    const auto bar = parse(fixture("bent_bar.glb"), "bent_bar.glb", error);
    ASSERT_TRUE(bar) << error;
    Pose pose;
    std::vector<Vertex> out;
    struct Case {
        double time;
        float degrees;  // the upper joint's turn about z, in glTF's space
    };
    for (const Case c : {Case{0, 0}, Case{0.5, 45}, Case{1, 90}, Case{7, 90}}) {
        SCOPED_TRACE(c.time);
        bar->sample(*bar->findClip("bend"), c.time, pose);
        const auto placed = bar->jointPlacements(pose);
        expectNear(Vec3(placed[1][3]), Vec3(0, 1, 0));
        bar->skinVertices(bar->skinMatrices(pose), out);
        ASSERT_EQ(out.size(), 12u);
        // The upper ring follows the upper joint alone: its centre (0, 2, 0) turned about
        // (0, 1, 0). glTF turns +y towards -x; mirrored into our space, towards +x.
        const float a = glm::radians(c.degrees);
        expectNear(topCentre(out), Vec3(std::sin(a), 1 + std::cos(a), 0));
        // Each corner keeps its place on the joint's own axes.
        for (size_t k = 8; k < 12; ++k) {
            const Vec3 local = bar->mesh->vertices()[k].position - Vec3(0, 1, 0);
            expectNear(out[k].position, Vec3(placed[1] * Vec4(local, 1)));
        }
        // The lower ring stays; the middle ring, half on each joint, stays centred on the joint.
        for (size_t k = 0; k < 4; ++k) expectNear(out[k].position, bar->mesh->vertices()[k].position);
        Vec3 middle(0);
        for (size_t k = 4; k < 8; ++k) middle += out[k].position / 4.0f;
        expectNear(middle, Vec3(0, 1, 0));
    }
}

TEST(GltfModel, RefusesBrokenFilesNamingThem) {
    const std::string good = fixture("bent_bar.glb");
    auto edited = [&](const std::string& from, const std::string& to) {
        Glb g(good);
        g.replace(from, to);
        return g.file();
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a binary glTF"},
        {"text", "{\"asset\": {\"version\": \"2.0\"}}", "not a binary glTF"},
        {"truncated", good.substr(0, good.size() / 2), ""},
        {"json cut", good.substr(0, 40), "JSON"},
        {"accessor past its data", edited("\"count\":12", "\"count\":5000"), "past the end"},
        {"joint beyond the skin", edited("\"joints\":[1,2]", "\"joints\":[1]"), "joint"},
        {"node cycle", edited("\"children\":[2]", "\"children\":[2,1]"), "tree"},
        {"outside buffer", edited("\"buffers\":[{", "\"buffers\":[{\"uri\":\"../../secret.bin\","), ""},
        {"not triangles", edited("\"indices\"", "\"mode\":1,\"indices\""), "triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(parse(c.bytes, "meshes/broken.glb", error));
        EXPECT_NE(error.find("meshes/broken.glb"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(GltfModel, SceneFilesUseModelsByNameAndClipsBlend) {
    testsupport::TempAssets assets("gltf");
    assets.file("meshes/stool.glb", fixture("stool.glb"));
    assets.file("meshes/bent_bar.glb", fixture("bent_bar.glb"));
    assets.file("scenes/Models.json", R"({"objects": [
        {"name": "Stool", "components": [{"type": "MeshRenderer", "mesh": "meshes/stool.glb"}]},
        {"name": "Bar", "components": [{"type": "MeshRenderer"},
            {"type": "SkinnedMesh", "model": "meshes/bent_bar.glb", "clip": "bend"}]}]})");
    assets.file("scenes/Broken.json", R"({"objects": [
        {"name": "Bar", "components": [{"type": "SkinnedMesh", "model": "meshes/missing.glb"}]}]})");
    Runtime rt(assets.options());
    ASSERT_TRUE(rt.loadScene("Models"));
    auto* bar = rt.world().find("Bar");
    ASSERT_TRUE(bar);
    auto* skinned = bar->getComponent<SkinnedMesh>();
    auto* renderer = bar->getComponent<MeshRenderer>();
    ASSERT_TRUE(skinned && renderer);
    EXPECT_EQ(rt.world().find("Stool")->getComponent<MeshRenderer>()->mesh->indices().size(), 144u);

    auto topAngle = [&] {
        const Vec3 c = topCentre(renderer->mesh->vertices()) - Vec3(0, 1, 0);
        return glm::degrees(std::atan2(c.x, c.y));
    };
    // The renderer draws the component's own mesh, posed by the clip as the frames run.
    for (int k = 0; k < 5; ++k) rt.step(0.1f);
    EXPECT_EQ(renderer->mesh, skinned->mesh());
    EXPECT_EQ(skinned->playing(), "bend");
    EXPECT_NEAR(topAngle(), 45, 0.5);
    for (int k = 0; k < 6; ++k) rt.step(0.1f);
    EXPECT_NEAR(topAngle(), 90, 0.5);  // held at its end
    const auto version = renderer->mesh->version();

    // A new clip fades in over blendTime from the pose shown.
    ASSERT_TRUE(skinned->play("lean"));
    skinned->advance(0.1f);
    EXPECT_NEAR(topAngle(), 30, 0.5);  // halfway from 90 to -30
    skinned->advance(0.1f);
    EXPECT_NEAR(topAngle(), -30, 0.5);
    EXPECT_GT(renderer->mesh->version(), version);

    LogCapture log;
    EXPECT_FALSE(skinned->play("dance"));
    EXPECT_TRUE(log.containsWarning("no clip \"dance\""));
    EXPECT_EQ(skinned->playing(), "lean");

    EXPECT_FALSE(rt.loadScene("Broken"));
    EXPECT_TRUE(log.containsWarning("Scene not loaded: scenes/Broken.json: object \"Bar\": field "
                                    "\"SkinnedMesh.model\": model file \"meshes/missing.glb\" not found"));
}
