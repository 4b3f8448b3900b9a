#pragma once
// Draws the frame with OpenGL (3.3 core or ES 3.0): the scene from Camera::main(), then, when
// the runner presents it, the user-interface layer (DrawList2D) over it.
//
// Forward shading with the ambient colour, one directional light, up to kMaxSpotLights spot
// lights (the flashlight) and the kMaxPointLights point lights nearest the camera, fog, and
// textured materials. Opaque surfaces are drawn first, grouped by texture and material;
// transparent ones after them, back to front. Renderers whose placement, mesh and material
// have not changed for kSettleFrames frames are merged with their still neighbours that share
// a material (one vertex buffer per material and world cell), so a level of thousands of
// shapes costs few draw calls; a merged renderer that moves or changes leaves its batch.
//
// It exists only where a GL context does: in desktop runs, and headless runs that draw
// (RuntimeOptions::render). The render components work as data without it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Module.h"

namespace engine {

class GraphicsContext;
class Runtime;

class Renderer : public Module {
  public:
    static constexpr int kSettleFrames = 3;
    static constexpr int kMaxPointLights = 8;
    static constexpr int kMaxSpotLights = 4;
    static constexpr float kBatchCell = 16.0f;  // world units

    explicit Renderer(std::shared_ptr<GraphicsContext> context);
    ~Renderer() override;

    // Adds a renderer to the runtime's world for the current context unless it has one.
    static Renderer* attach(Runtime& rt);

    void render() override;
    // Draws the user-interface layer of the frame over the scene and empties the list; the
    // runner calls it after the frame's UI pass, before showing or capturing the frame.
    void present();
    // The frame as drawn so far, RGBA rows from the bottom up.
    std::vector<std::uint8_t> readPixels(int& width, int& height);
    // Writes the frame as a PNG file; false (and a warning) when it cannot.
    bool saveScreenshot(const std::string& path);
    // Waits until the GPU has drawn everything asked of it (timing).
    void finish();
    // Called once a frame has been presented: waits until the GPU has finished the frame
    // before it, so that at most one frame is queued. Drivers queue frames without limit
    // when nothing waits, and their memory with them.
    void frameSubmitted();
    // False when the shaders could not be built (the frame is then only cleared).
    bool ready() const;

    struct Stats {
        int drawCalls = 0;
        int batches = 0;           // merged batches drawn
        int batchedRenderers = 0;  // renderers inside merged batches
        int dynamicDraws = 0;      // renderers drawn on their own
        int transparentDraws = 0;
        int pointLights = 0, spotLights = 0;
        long long triangles = 0;
    };
    const Stats& stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
