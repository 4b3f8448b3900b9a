// Render components as data: camera maths, materials, meshes and scene settings work without
// any GPU.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
// Each axis is checked on its own, so a failure shows which one is off. The tolerance is absolute
// and does not grow with the values.
void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(CameraMaths, RaysAndPointsMatchTheView) {
    World w;
    // The size is static and outlives the World, so the test sets its own here and another at its
    // end. 800 by 600 gives the 4:3 aspect used in the corner sum below.
    Screen::setSize(800, 600);
    auto& o = w.createObject("Eye");
    o.transform().setPosition({1, 2, 3});
    o.transform().setEulerAngles({10, 30, 0});
    auto& cam = o.addComponent<Camera>();
    cam.fieldOfView = 60;
    cam.nearClipPlane = 0.5f;

    // (400, 300) is the middle of the screen, so the ray must run straight along the view. It
    // starts on the near plane, 0.5 ahead of the eye, not at the eye itself.
    const Ray ray = cam.screenPointToRay({400, 300});
    expectNear(ray.direction, o.transform().forward());
    expectNear(ray.origin, o.transform().position() + o.transform().forward() * 0.5f);

    // The lower-left corner at distance 2 lies on the edges of the view volume.
    const float t = std::tan(30.0f * kDeg2Rad);
    // The third coordinate is depth along the view axis, not distance along the ray. With half the
    // field of view at 30 degrees, t is about 0.577, so the corner lies at about (-1.54, -1.155,
    // 2) in the camera's own space.
    const Vec3 corner = cam.screenToWorldPoint({0, 0, 2});
    expectNear(o.transform().inverseTransformPoint(corner),
               Vec3(-t * 800.0f / 600.0f * 2, -t * 2, 2));

    // Screen to world and back must give the same point. The samples include a depth of 0.3,
    // nearer than the near plane at 0.5, and a position between pixels.
    for (const Vec3 s :
         {Vec3(400, 300, 1), Vec3(0, 0, 0.3f), Vec3(799, 13, 25), Vec3(120.5f, 580, 7)}) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y << "," << s.z);
        // The allowed error grows with depth: 0.002 up to depth 1, and 0.05 at depth 25.
        expectNear(cam.worldToScreenPoint(cam.screenToWorldPoint(s)), s,
                   2e-3f * std::max(1.0f, s.z));
    }
    // A point behind the camera reports a negative depth.
    EXPECT_LT(cam.worldToScreenPoint(o.transform().position() - o.transform().forward()).z, 0);
    Screen::setSize(1280, 720);
}

TEST(CameraMaths, MainPrefersTheTaggedCamera) {
    World w;
    auto& first = w.createObject("First").addComponent<Camera>();
    auto& tagged = w.createObject("Tagged");
    tagged.setTag("MainCamera");
    auto& main = tagged.addComponent<Camera>();
    // The tagged camera wins although the other was created first.
    EXPECT_EQ(Camera::main(), &main);
    // Both ways of switching a camera off count: disabling the component here, deactivating its
    // whole object below. With no usable camera left the answer is null, which callers have to
    // expect.
    main.setEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(MaterialData, OwnCopyLeavesTheOthersAlone) {
    World w;
    auto& a = w.createObject("A").addComponent<MeshRenderer>();
    auto& b = w.createObject("B").addComponent<MeshRenderer>();
    a.color = b.color = Color(0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());  // alike renderers share

    // Asking for material() is what parts a from b. From here a's changes go to its own copy,
    // while b keeps offset (0, 0) and alpha 1.
    a.material().textureOffset = {0.25f, 0.5f};
    a.material().color.a = 0.3f;
    EXPECT_NE(a.sharedMaterial(), b.sharedMaterial());
    EXPECT_EQ(a.sharedMaterial()->textureOffset, Vec2(0.25f, 0.5f));
    EXPECT_EQ(b.sharedMaterial()->textureOffset, Vec2(0, 0));
    EXPECT_FLOAT_EQ(b.sharedMaterial()->color.a, 1.0f);
    EXPECT_EQ(&a.material(), a.sharedMaterial().get());  // the copy is made once
}

TEST(MeshData, PrimitivesFaceOutwards) {
    for (const char* name : {"box", "plane", "quad", "sphere", "capsule", "cylinder"}) {
        SCOPED_TRACE(name);
        auto m = Mesh::primitive(name);
        ASSERT_TRUE(m);
        ASSERT_FALSE(m->indices().empty());
        const auto& v = m->vertices();
        // The cross product of two edges gives the side a triangle faces by its winding. It must
        // agree with the summed vertex normals, so an index order flipped against the normals
        // fails here.
        for (size_t t = 0; t + 2 < m->indices().size(); t += 3) {
            const auto& a = v[m->indices()[t]];
            const auto& b = v[m->indices()[t + 1]];
            const auto& c = v[m->indices()[t + 2]];
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // A triangle with next to no area has no usable direction, so its dot product would
            // say nothing.
            if (glm::length(face) < 1e-7f) continue;
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
        }
        for (const auto& x : v) ASSERT_NEAR(glm::length(x.normal), 1.0f, 1e-4f);
    }
    // The box is 1 unit wide and the plane 10 by 10 with no thickness. The capsule and cylinder
    // are 2 high with radius 0.5, and get a wider tolerance for their rounded sides.
    expectNear(Mesh::primitive("box")->bounds().max, Vec3(0.5f));
    expectNear(Mesh::primitive("plane")->bounds().max, Vec3(5, 0, 5));
    expectNear(Mesh::primitive("capsule")->bounds().max, Vec3(0.5f, 1, 0.5f), 1e-2f);
    expectNear(Mesh::primitive("cylinder")->bounds().min, Vec3(-0.5f, -1, -0.5f), 1e-2f);
}

TEST(MeshData, FilesAreCheckedAndNormalsFilledIn) {
    std::string error;
    // The file gives no normals, so they come from the winding. Order 0, 2, 1 crosses (0,0,1) with
    // (1,0,0), which is (0,1,0); order 0, 1, 2 would point down.
    auto m = Mesh::parse(R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0, 2, 1]})",
                         "meshes/t.json", error);
    ASSERT_TRUE(m) << error;
    expectNear(m->vertices()[0].normal, Vec3(0, 1, 0));

    // Each bad text is paired with a part of the message it must give. In the index case, three
    // positions allow 0 to 2, so 3 is one too many.
    const std::pair<const char*, const char*> bad[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"indices": [0, 1, 2]})", "no \"positions\""},
        {R"({"positions": [0, 0]})", "groups of 3"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0, 1, 3]})", "from 0 to 2"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "uvs": [0, 0]})", "one pair per position"},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Mesh::parse(text, "meshes/t.json", error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    EXPECT_FALSE(Mesh::load("teapot", error));
    EXPECT_NE(error.find("unknown mesh \"teapot\""), std::string::npos);
}

TEST(RenderSettingsData, DemoSceneSetsAmbientAndFog) {
    // The capture starts before the Runtime, so warnings from start-up count as well as those from
    // loading.
    LogCapture log;
    Runtime rt;
    ASSERT_TRUE(rt.loadScene("RenderTest"));
    EXPECT_EQ(log.warningCount(), 0);
    EXPECT_LT(RenderSettings::ambientColor().r, 0.2f);
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Exponential);
    EXPECT_GT(RenderSettings::fogDensity(), 0);
    auto* light = rt.world().findPath("Player/Main Camera/Flashlight");
    ASSERT_TRUE(light);
    ASSERT_TRUE(light->getComponent<Light>());
    EXPECT_EQ(light->getComponent<Light>()->type, LightType::Spot);

    // Game code changes the ambient light at run time; the next scene load resets it.
    RenderSettings::setAmbientColor({1, 1, 1, 1});
    // A frame must not put the scene's own ambient light back; only the load that follows does.
    rt.step();
    EXPECT_EQ(RenderSettings::ambientColor(), Color(1, 1, 1, 1));
    ASSERT_TRUE(rt.loadScene("RenderTest"));
    EXPECT_LT(RenderSettings::ambientColor().r, 0.2f);
}

// Pixels read from a file go once the GPU has them and come back the same when asked for;
// pixels made in code are the only copy and stay.
TEST(TextureData, PixelsFromAFileAreLetGoAndMadeAgain) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("vorrelle-textures-" + std::to_string(::getpid()));
    fs::create_directories(root / "textures");
    // Returns nothing because ASSERT_TRUE needs a void function; a failure leaves only this
    // lambda, not the test.
    auto writeImage = [&](int w, int h) {
        std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7);
        ASSERT_TRUE(engine::writePng((root / "textures/t.png").string(), w, h, px));
    };
    writeImage(4, 2);
    {
        // The Runtime lives in this inner block so that it is gone before the folder is removed.
        RuntimeOptions o;
        o.assetRoots = {root.string()};
        Runtime rt(o);
        auto t = Texture::load("textures/t.png");
        ASSERT_TRUE(t);
        // A copy, because the texture's own pixels are released next and this is what the reloaded
        // ones are compared with.
        const std::vector<std::uint8_t> first = t->pixels();
        ASSERT_EQ(first.size(), 4u * 2 * 4);
        t->releasePixels();
        EXPECT_EQ(t->heldBytes(), 0u);
        // The total over loaded textures counts bytes held in memory, so it falls to 0 while t
        // still exists.
        EXPECT_EQ(Texture::loadedBytes(), 0u);
        EXPECT_EQ(t->pixels(), first);
        // Changed to another size since: no pixels rather than the wrong ones.
        t->releasePixels();
        // The file now holds 2 * 2 * 4 = 16 bytes of pixels, where the texture was loaded as 4 by
        // 2 with 32.
        writeImage(2, 2);
        EXPECT_TRUE(t->pixels().empty());

        auto made = Texture::fromPixels(1, 1, {1, 2, 3, 4});
        made->releasePixels();
        EXPECT_EQ(made->pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    }
    fs::remove_all(root);
}
