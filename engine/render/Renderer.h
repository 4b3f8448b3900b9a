#pragma once
// Draws the frame with OpenGL (3.3 core or ES 3.0): the scene from Camera::main(), then, when
// the runner presents it, the user-interface layer (DrawList2D) over it.
//
// Forward shading with the ambient colour, one directional light, up to kMaxSpotLights spot
// lights (the flashlight) and the kMaxPointLights point lights nearest the camera, fog, and
// textured materials. Each draw is shaded by a variant of the surface shader written out for
// the number of lights that reach it; variants are built and warmed one per frame from the
// start (behind the menu), so that none is first compiled in the middle of a level.
//
// The 3D pass may draw at a fraction of the screen's size (the render scale, or an automatic
// scale that holds the target frame rate); one last full-screen step stretches it over the
// screen, applies the player's brightness and the full-screen overlays at the bottom of the
// user-interface layer (vignette, blood, fades) as one per-pixel factor. The rest of the
// user-interface layer is drawn at full resolution over it. Opaque surfaces are drawn first,
// grouped by texture and material; transparent ones after them, back to front. Renderers whose
// placement, mesh and material have not changed for kSettleFrames frames are merged with their
// still neighbours that share a material (one vertex buffer per material and world cell), so a
// level of thousands of shapes costs few draw calls; a merged renderer that moves or changes leaves
// its batch.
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

    // With drawing off, frames are stepped but not drawn: the renderer keeps what it carries
    // from frame to frame (still geometry settling into batches, variants warming, whether the
    // overlays were folded) and drops the frame's user-interface layer, so the first frame
    // drawn after it is the one a run drawing every frame would show. Tests step to the
    // frames they judge this way. present() after an undrawn frame only drops its layer.
    void setDrawing(bool on);
    bool drawing() const;

    // The 3D pass's size as a fraction of the screen's (0.25 to 1; the HUD is always drawn at
    // full size). setAutoRenderScale(true) lets the renderer choose it between kMinAutoScale
    // and 1 so that frames take no longer than the target frame rate allows.
    static constexpr float kMinAutoScale = 0.5f;
    void setRenderScale(float scale);
    float renderScale() const;
    void setAutoRenderScale(bool on);
    bool autoRenderScale() const;

    // How surfaces are shaded. Reference: one looping shader for every draw and every overlay
    // blended on its own, the plain way the fast path must look like (for tests). Flat: the
    // material colour alone, no lights, fog or textures (a baseline for benchmarks).
    enum class Shading { Variants, Reference, Flat };
    void setShading(Shading s);
    Shading shading() const;
    // Builds and warms every shader variant now instead of one per frame.
    void warmAll();
    // Variants still to be built and warmed.
    int variantsToWarm() const;

    struct Stats {
        int drawCalls = 0;
        int batches = 0;           // merged batches drawn
        int batchedRenderers = 0;  // renderers inside merged batches
        int dynamicDraws = 0;      // renderers drawn on their own
        int transparentDraws = 0;
        int pointLights = 0, spotLights = 0;
        long long triangles = 0;
        int programSwitches = 0;              // changes of surface shader variant in the 3D pass
        int foldedOverlays = 0;               // full-screen overlays applied by the last step
        int sceneWidth = 0, sceneHeight = 0;  // size of the 3D pass
    };
    const Stats& stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
