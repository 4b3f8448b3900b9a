/*
 * Draws a world's frame with OpenGL in stages that hand state on through Impl. render() chooses
 * lights, merges still geometry into batches, fills depth, shades opaque surfaces and blends
 * transparent ones, either straight into the target or into a scene texture. present() then
 * carries that texture onto the target with brightness and full-screen overlays and draws the
 * remaining 2D quads. frameSubmitted() comes last: it waits for the previous frame's fence and
 * feeds the measured time to the automatic render scale. Shader variants are built once and warmed
 * a step per frame.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "engine/app/Display.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GpuQueue.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shaders.h"
#include "engine/scene/Startup.h"

namespace engine {

// ---- GPU objects left behind by their owners ----

namespace gpu {
namespace {
// Names of GPU objects whose owners have let go of them, kept until releaseQueued() runs. Deleting
// them needs a current context, which an owner being destroyed may not have.
std::vector<std::pair<Kind, unsigned>>& queued() {
    // Never freed: owners may be destroyed during exit, after other statics.
    static auto* q = new std::vector<std::pair<Kind, unsigned>>();
    return *q;
}
}  // namespace

// Makes no GL call, so it works without a current context. Zero is GL's name for no object, so
// owners that never uploaded anything can pass their field as it is.
void queueRelease(Kind kind, unsigned id) {
    if (id) queued().emplace_back(kind, id);
}

// Needs the renderer's context current; render() calls it straight after makeCurrent(), in drawn
// and undrawn frames alike.
void releaseQueued() {
    for (auto [kind, id] : queued()) {
        const GLuint n = id;
        if (kind == Kind::Texture) glDeleteTextures(1, &n);
        if (kind == Kind::Buffer) glDeleteBuffers(1, &n);
        if (kind == Kind::VertexArray) glDeleteVertexArrays(1, &n);
    }
    // GL may hand a deleted name out again. An entry left in the list would delete the new object
    // of that name in a later frame.
    queued().clear();
}
}  // namespace gpu

namespace {

// Returns 0 when the shader does not compile, with the start of the driver's message (up to 2047
// characters) in log and the shader object already deleted. On success log is left untouched.
GLuint compile(GLenum type, const std::string& body, bool es, std::string& log) {
    const std::string text = shaders::withHeader(body, es);
    const char* src = text.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 after a warning when either stage fails to compile or the link fails. Callers keep
// that 0 as the mark of a missing program and choose another one.
GLuint buildProgram(const std::string& vs, const std::string& fs, bool es,
                    const std::string& what) {
    std::string log;
    GLuint v = compile(GL_VERTEX_SHADER, vs, es, log);
    // The fragment stage is skipped once the vertex stage has failed, so log still holds the
    // vertex shader's message when the warning is written.
    GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, es, log) : 0;
    if (!v || !f) {
        Log::warning("Renderer: the ", what, " shader does not compile: ", log);
        if (v) glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader attached to a program is only marked for deletion here and goes away with the
    // program, so glDeleteProgram later frees everything.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        Log::warning("Renderer: the ", what, " shader does not link: ", buf);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Uniform locations of one lit program. A variant that does not use a uniform gets -1 for it, and
// GL ignores a glUniform call on location -1, so use() and setMaterial() need no test per variant.
struct LitUniforms {
    GLint model, normalMatrix, viewProjection, uvTransform, texture, color, emission, ambient,
        cameraPosition, directionalDirection, directionalColor, pointCount, pointPosition,
        pointColor, spotCount, spotPosition, spotDirection, spotColor, fog, fogColor;
    void find(GLuint p) {
        auto u = [p](const char* n) { return glGetUniformLocation(p, n); };
        model = u("uModel");
        normalMatrix = u("uNormalMatrix");
        viewProjection = u("uViewProjection");
        uvTransform = u("uUvTransform");
        texture = u("uTexture");
        color = u("uColor");
        emission = u("uEmission");
        ambient = u("uAmbient");
        cameraPosition = u("uCameraPosition");
        directionalDirection = u("uDirectionalDirection");
        directionalColor = u("uDirectionalColor");
        pointCount = u("uPointCount");
        pointPosition = u("uPointPosition");
        pointColor = u("uPointColor");
        spotCount = u("uSpotCount");
        spotPosition = u("uSpotPosition");
        spotDirection = u("uSpotDirection");
        spotColor = u("uSpotColor");
        fog = u("uFog");
        fogColor = u("uFogColor");
    }
};

// Interleaved as Vertex: position, normal, uv.
void setVertexLayout() {
    // Attribute pointers are recorded in the bound vertex array and refer to the buffer bound to
    // GL_ARRAY_BUFFER at this moment, so the caller must have bound both. The slots 0, 1 and 2
    // must agree with the vertex shaders' inputs.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

// Plain names without a destructor: a copy refers to the same GPU objects, and they live until
// release() or until another owner takes the names over, as meshArray() does. count is in indices,
// three per triangle.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// The first call creates the objects; later calls keep their names and replace the contents, so a
// batch can be rebuilt in place. Needs a current context.
void upload(GpuMesh& g, const std::vector<Vertex>& v, const std::vector<std::uint32_t>& i) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so it has to be made while
    // g.vao is bound. Drawing then needs only glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(std::uint32_t)),
                 i.data(), GL_STATIC_DRAW);
    setVertexLayout();
    // Unbound so that a later index buffer binding, for another mesh, cannot change this one's.
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(i.size());
}

// Resets the names to 0 after deleting, so a second release of the same mesh does nothing and
// upload() would create fresh objects.
void release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}

// The mesh's own GPU copy, made on first use.
GLuint meshArray(const Mesh& m) {
    // The names are cached in the mesh, so single renderers sharing it share one upload. The index
    // count is not kept here: callers take it from mesh.indices().
    if (!m.gpuVertexArray) {
        GpuMesh g;
        upload(g, m.vertices(), m.indices());
        m.gpuVertexArray = g.vao;
        m.gpuVertexBuffer = g.vbo;
        m.gpuIndexBuffer = g.ibo;
    }
    return m.gpuVertexArray;
}

// Uploads the smaller levels of an RGBA image. Each texel is the mean of the four below it as a
// linear blit halving the level gives it (the mean of two pairs, each rounded half up): the
// levels the software GPU's glGenerateMipmap makes, bit for bit, at a small part of its time.
void uploadMipmaps(int w, int h, const std::uint8_t* level0) {
    // The texture must be bound, with level 0 already uploaded. Sides halve rounding down and stop
    // at 1: a 5x3 image gives 2x1 and then 1x1. In the first step column 4 and row 2 are not read,
    // because the samples end at 2x+1 and 2y+1.
    std::vector<std::uint8_t> above(level0, level0 + static_cast<size_t>(w) * h * 4), below;
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        below.resize(static_cast<size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y) {
            // The clamp matters once a side has shrunk to 1: for h = 1 both y0 and y1 become 0, so
            // the single row is averaged with itself instead of reading past the image.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const std::uint8_t* a = &above[(static_cast<size_t>(y0) * w + x0) * 4];
                const std::uint8_t* b = &above[(static_cast<size_t>(y0) * w + x1) * 4];
                const std::uint8_t* c = &above[(static_cast<size_t>(y1) * w + x0) * 4];
                const std::uint8_t* d = &above[(static_cast<size_t>(y1) * w + x1) * 4];
                std::uint8_t* out = &below[(static_cast<size_t>(y) * nw + x) * 4];
                for (int k = 0; k < 4; ++k) {
                    // Rounding happens twice, so the result can differ from the plain mean. For 0,
                    // 1 above 0, 0 the top pair gives (0+1+1)/2 = 1, the bottom pair (0+0+1)/2 =
                    // 0, and the texel (1+0+1)/2 = 1, though the mean is 0.25.
                    const int top = (a[k] + b[k] + 1) / 2, bottom = (c[k] + d[k] + 1) / 2;
                    out[k] = static_cast<std::uint8_t>((top + bottom + 1) / 2);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     below.data());
        // The level just uploaded becomes the source of the next. w and h must change together
        // with the swap, since w is the row length used to index above.
        above.swap(below);
        w = nw;
        h = nh;
    }
}

// With mipmaps for the 3D pass only: the 2D layer samples without them (font atlases, uploaded
// again whenever glyphs are baked, never need them).
GLuint textureId(const Texture& t, bool mipmaps = false) {
    // The texture's image is already on the GPU. If the 2D layer uploaded it first and a 3D
    // material now wants it, its smaller levels are made from the GPU's own level 0, because the
    // upload path below ends by calling releasePixels().
    if (t.gpuId && t.gpuRevision == t.revision()) {
        if (mipmaps && t.gpuMipRevision != t.revision()) {
            glBindTexture(GL_TEXTURE_2D, t.gpuId);
            glGenerateMipmap(GL_TEXTURE_2D);
            t.gpuMipRevision = t.revision();
        }
        return t.gpuId;
    }
    if (!t.gpuId) glGenTextures(1, &t.gpuId);
    glBindTexture(GL_TEXTURE_2D, t.gpuId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // glTexImage2D reads width × height × 4 bytes from the pointer without knowing the buffer's
    // size, so an image with too few bytes or an empty side is replaced by one magenta texel. The
    // sizes are widened before multiplying so that large images do not overflow int.
    const bool ok =
        t.width() > 0 && t.height() > 0 &&
        t.pixels().size() >= static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4;
    const std::uint8_t magenta[4] = {255, 0, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ok ? t.width() : 1, ok ? t.height() : 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, ok ? t.pixels().data() : magenta);
    if (mipmaps) uploadMipmaps(ok ? t.width() : 1, ok ? t.height() : 1, ok ? t.pixels().data() : magenta);
    // The revision is recorded for the magenta texel too, so an unusable image is not uploaded
    // again until its revision changes.
    t.gpuRevision = t.revision();
    t.gpuMipRevision = mipmaps ? t.revision() : 0;
    t.releasePixels();
    return t.gpuId;
}

// Planes of the view volume, pointing inwards (from the combined view-projection matrix).
struct Frustum {
    // Each plane holds a normal in xyz and an offset in w; a point p is on the inner side when
    // dot(normal, p) + w is at least 0. The pairs are left and right, bottom and top, near and
    // far.
    Vec4 planes[6];
    // A point is inside when its clip coordinates satisfy -w <= x <= w, and likewise for y and z.
    // That makes w + x >= 0 and w - x >= 0, which are sums and differences of the matrix's rows.
    // glm indexes columns, so the transpose turns rows into something t[i] can reach.
    explicit Frustum(const Mat4& m) {
        const Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // Scaling each normal to length 1 makes the plane value a distance in world units, which
        // the comparison with a sphere's radius depends on.
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    // r is how far the box reaches along the plane's normal. With normal (1, 0, 0) and w = 2, a
    // box centred at x = -4 with extent 1 gives -2 < -1 and is dropped, while one centred at -2.5
    // gives -0.5 and stays. A box outside near a corner may pass, which costs a draw but loses
    // nothing visible.
    bool sees(const Bounds& b) const {
        const Vec3 c = b.centre(), e = b.extents();
        for (const auto& p : planes) {
            const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
    // The same test for a sphere. setLights() uses it with a light's range, so a light standing
    // outside the view still counts when its reach enters it.
    bool sees(const Vec3& c, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
        return true;
    }
};

// Still renderers sharing a material and a grid cell merge into one batch. The material is
// compared by address, which stays unique because the Batch holds a reference for as long as its
// key is in batchIds.
struct BatchKey {
    const Material* material;
    int x, y, z;
    bool operator<(const BatchKey& o) const {
        return std::tie(material, x, y, z) < std::tie(o.material, o.x, o.y, o.z);
    }
};

// Merged geometry in world space. key is kept so that the batchIds entry can be erased along with
// the batch; members feeds only the statistics.
struct Batch {
    BatchKey key;
    MaterialRef material;  // keeps the material alive while drawn
    GpuMesh gpu;
    Bounds bounds;
    int members = 0;
};

struct OverlayVertex {
    Vec2 position, uv;
    Color color;
};

// A program of the lit surface and what it holds: uniforms are per program, so each keeps
// track of the frame, lights and material last given to it.
struct LitProgram {
    GLuint id = 0;
    LitUniforms u{};
    int points = -1, spots = 0;  // written-out light counts; -1 the looping shader
    bool flat = false;
    // built is set even when compiling fails, so a broken variant is tried once and then keeps id
    // 0. warmed means warmOne() has dealt with it, which for the flat variant is just passing it
    // over.
    bool built = false, warmed = false;
    std::uint64_t frame = 0;  // the frame whose shared values it holds
    // Wider than the light mask on purpose: all 64 bits set cannot equal a 32-bit mask, so the
    // first use in a frame uploads the lights whatever the mask is, zero included.
    std::uint64_t lightsKey = ~0ull;
    const Material* material = nullptr;
};

// A program that applies folded overlays (the last step, or HUD quads under the overlays).
struct FoldProgram {
    // overlays is how many folded quads the program is compiled for. Unit 0 carries the frame or
    // the quad's own texture, and overlay i is sampled from unit 1 + i.
    GLuint id = 0;
    int overlays = 0;
    bool built = false, warmed = false;
    GLint screen = -1, texture = -1, exponent = -1, colors = -1;
    GLint samplers[shaders::kMaxFoldedOverlays] = {-1, -1, -1, -1};
};

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

}  // namespace

struct Renderer::Impl {
    std::shared_ptr<GraphicsContext> context;
    bool es = false;
    // Lit variants: kPointVariants × kSpotVariants, then the looping one, then flat.
    std::vector<LitProgram> programs;
    GLuint depthOnly = 0;
    GLint depthModel = -1, depthViewProjection = -1;
    FoldProgram finals[shaders::kMaxFoldedOverlays + 1];  // by overlay count
    FoldProgram overlays[shaders::kMaxFoldedOverlays + 1];
    GLuint repeatSampler = 0, clampSampler = 0;
    GLuint overlayVao = 0, overlayVbo = 0, emptyVao = 0;
    // A zero-area triangle with the surface layout, drawn to warm variants.
    GpuMesh warmMesh;
    // Offscreen target (windowless contexts draw into it; windows draw into their own).
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    // Zero until the first bindTarget(), which readPixels() takes to mean that there is no frame
    // to read.
    int targetW = 0, targetH = 0;
    // The 3D pass's own target, when it goes through the last step.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    bool sceneSharesDepth = false;
    bool pending = false;  // the 3D pass waits in sceneColor for the last step
    // A forecast for render(), which runs before the frame's quads are known. present() and
    // dropLayer() write it.
    bool foldedLastFrame = false;
    bool drawing = true;
    bool undrawnLayer = false;   // the last frame was not drawn: its UI layer is to be dropped
    GLsync lastFrame = nullptr;  // fence after the previous presented frame
    // Key to batch id, while batches goes from id to contents. Both get their entry in the same
    // step and lose it in the same step.
    std::map<BatchKey, std::uint64_t> batchIds;
    std::unordered_map<std::uint64_t, Batch> batches;
    // Starts at 1 because a renderer's batch_ of 0 means it is in no batch.
    std::uint64_t nextBatch = 1;
    // render() raises it before any drawing, so it is at least 1 there and programs still at their
    // initial frame 0 count as out of date.
    std::uint64_t frame = 0;
    Stats stats;
    World* world = nullptr;
    Shading shading = Shading::Variants;
    float scale = 1;
    bool autoScale = false;
    // Automatic scale: the smoothed busy time of a frame, and when the scale last moved.
    Clock::time_point frameStart{};
    // busyMs adds up the time from render() to the end of present() and the fence wait in
    // frameSubmitted(). smoothedMs below zero means there is no sample yet, so the next one is
    // taken whole.
    double busyMs = 0, smoothedMs = -1;
    int framesSinceChange = 0;

    // The frame's values every lit program needs.
    struct {
        // Filled by render() and setLights() and copied into a program by use() the first time
        // that program is selected in the frame.
        Mat4 viewProjection{1};
        Vec3 eye{0}, directionalDirection{0, 1, 0}, directionalColor{0};
        Color ambient, fogColor;
        Vec4 fog{0};
    } shared;

    void bindTarget();
    void bindScene(int w, int h);
    void upload(Batch& b, const std::vector<MeshRenderer*>& members);
    void updateBatches(std::vector<MeshRenderer*>& dynamic,
                       std::vector<MeshRenderer*>& transparent);
    void setLights(const Camera& cam, const Frustum& frustum);
    unsigned lightMask(const Bounds& b) const;
    LitProgram& programFor(unsigned mask);
    LitProgram& build(LitProgram& p);
    FoldProgram& build(FoldProgram& p, bool final);
    void use(LitProgram& p, unsigned mask);
    void setMaterial(LitProgram& p, const Material& m);
    // The last step: the 3D frame (with brightness and `folded` overlays) onto the target.
    void finishScene(const std::vector<const Quad2D*>& folded);
    void bindOverlayTextures(const FoldProgram& p, const std::vector<const Quad2D*>& folded);
    bool warmOne();
    bool allWarm = false;
    // Drops the UI layer of a frame that is not drawn, noting (as present() would) whether
    // its overlays were foldable: the next frame's 3D pass expects them.
    void dropLayer();
    void adjustScale();
    // The lights chosen for the frame.
    struct {
        // Nearest first. The index here is also the light's bit in a light mask: point light i is
        // bit i, spot light i is bit kMaxPointLights + i.
        int points = 0, spots = 0;
        Vec4 pointPosition[kMaxPointLights];
        Vec3 pointColor[kMaxPointLights];
        Vec4 spotPosition[kMaxSpotLights], spotDirection[kMaxSpotLights], spotColor[kMaxSpotLights];
    } lights;
};

// For a window fbo stays 0, the window's own framebuffer, and only the size and viewport are taken
// over. An offscreen context gets its buffers reallocated when the size changes. Sizes are held at
// 1 or more because a zero-sized attachment would make the framebuffer incomplete.
void Renderer::Impl::bindTarget() {
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    if (context && context->isOffscreen() && (w != targetW || h != targetH || !fbo)) {
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorBuffer);
            glGenRenderbuffers(1, &depthBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::warning("Renderer: the offscreen frame of ", w, "x", h, " is not usable");
    }
    targetW = w;
    targetH = h;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
}

void Renderer::Impl::bindScene(int w, int h) {
    // Offscreen, a 3D pass of the target's size takes the target's depth buffer: the last step
    // and the HUD drawn into the target after it never test depth.
    const bool share = context && context->isOffscreen() && depthBuffer && w == targetW && h == targetH;
    // A change of sharing alone also rebuilds the attachments, since the depth buffer attached to
    // sceneFbo is then a different one.
    if (!sceneFbo || w != sceneW || h != sceneH || share != sceneSharesDepth) {
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColor);
            glGenRenderbuffers(1, &sceneDepth);
        }
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has a single level. Without this limit GL would expect the smaller ones and
        // treat the texture as incomplete under a mipmapping filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        // While the target's depth buffer is borrowed, the scene's own one shrinks to 1x1 to give
        // its memory back. Its name is kept for when sharing ends.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, share ? 1 : w, share ? 1 : h);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  share ? depthBuffer : sceneDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::warning("Renderer: the 3D frame of ", w, "x", h, " is not usable");
        sceneW = w;
        sceneH = h;
        sceneSharesDepth = share;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, w, h);
}

// Compiles on the first request and returns the same program afterwards. The caller must check id,
// as programFor() does, because a failed variant comes back as well.
LitProgram& Renderer::Impl::build(LitProgram& p) {
    if (p.built) return p;
    p.built = true;
    const std::string what = p.flat ? std::string("flat surface")
                             : p.points < 0
                                 ? std::string("surface")
                                 : "surface (" + std::to_string(p.points) + " point and " +
                                       std::to_string(p.spots) + " spot lights)";
    p.id = buildProgram(shaders::kLitVertex,
                        shaders::litDefines(p.points, p.spots, p.flat) + shaders::kLitFragment, es,
                        what);
    if (p.id) p.u.find(p.id);
    return p;
}

FoldProgram& Renderer::Impl::build(FoldProgram& p, bool final) {
    if (p.built) return p;
    p.built = true;
    const std::string defines = shaders::overlayDefines(p.overlays);
    p.id = final ? buildProgram(shaders::kFinalVertex, defines + shaders::kFinalFragment, es,
                                "last step")
                 : buildProgram(shaders::kOverlayVertex, defines + shaders::kOverlayFragment, es,
                                "overlay");
    if (!p.id) return p;
    p.screen = glGetUniformLocation(p.id, "uScreen");
    p.texture = glGetUniformLocation(p.id, final ? "uFrame" : "uTexture");
    p.exponent = glGetUniformLocation(p.id, "uExponent");
    p.colors = glGetUniformLocation(p.id, "uOverlayColor");
    for (int i = 0; i < p.overlays; ++i)
        p.samplers[i] = glGetUniformLocation(p.id, ("uOverlay" + std::to_string(i)).c_str());
    // Sampler units are values stored in the program, so setting them once here is enough. This
    // leaves p in use: callers have to select the program they want after build(), not before.
    glUseProgram(p.id);
    glUniform1i(p.texture, 0);
    for (int i = 0; i < p.overlays; ++i) glUniform1i(p.samplers[i], 1 + i);
    return p;
}

Renderer::Renderer(std::shared_ptr<GraphicsContext> context) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.context = std::move(context);
    if (const Runtime* rt = Runtime::current()) {
        m.scale = std::clamp(rt->options().renderScale, 0.25f, 1.0f);
        m.autoScale = rt->options().autoRenderScale;
    }
    if (!m.context) return;
    m.context->makeCurrent();
    m.es = m.context->isES();
    // The order is relied on elsewhere: programFor() finds a variant at point index × number of
    // spot variants + spot index, and the looping and flat programs are the last two. The vector
    // must not grow after the constructor, since render() keeps pointers to its elements.
    for (int p : shaders::kPointVariants)
        for (int s : shaders::kSpotVariants) {
            LitProgram v;
            v.points = p;
            v.spots = s;
            m.programs.push_back(v);
        }
    m.programs.push_back(LitProgram{});  // looping
    LitProgram flat;
    flat.flat = true;
    m.programs.push_back(flat);
    for (int k = 0; k <= shaders::kMaxFoldedOverlays; ++k)
        m.finals[k].overlays = m.overlays[k].overlays = k;
    // What the first frames need now; the other variants are built one per frame.
    m.build(m.programs[m.programs.size() - 2]);
    m.build(m.overlays[0], false);
    m.build(m.finals[0], true);
    m.depthOnly = buildProgram(shaders::kDepthVertex, shaders::kDepthFragment, m.es, "depth");
    if (m.depthOnly) {
        m.depthModel = glGetUniformLocation(m.depthOnly, "uModel");
        m.depthViewProjection = glGetUniformLocation(m.depthOnly, "uViewProjection");
    }
    // A sampler bound to a unit overrides the texture's own filter and wrap settings, so the same
    // texture can repeat with mipmaps on a 3D surface and be clamped in the 2D layer.
    glGenSamplers(1, &m.repeatSampler);
    glSamplerParameteri(m.repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m.repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // This filter needs the complete chain of levels; an incomplete texture samples as black.
    // Textures used with this sampler therefore go through textureId() with mipmaps set to true.
    glSamplerParameteri(m.repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(m.repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &m.clampSampler);
    glSamplerParameteri(m.clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m.clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m.clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m.clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Holds no attributes. The last step draws three vertices without buffers, but a core profile
    // still wants a vertex array bound for a draw.
    glGenVertexArrays(1, &m.emptyVao);
    glGenVertexArrays(1, &m.overlayVao);
    glGenBuffers(1, &m.overlayVbo);
    // The layout is recorded once. present() only refills overlayVbo under the same name, so these
    // pointers stay valid.
    glBindVertexArray(m.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.overlayVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    const Vertex v{Vec3(0), Vec3(0, 0, -1), Vec2(0)};
    engine::upload(m.warmMesh, {v, v, v}, {0, 1, 2});
}

Renderer::~Renderer() {
    Impl& m = *impl_;
    // MeshRenderers outlive no renderer's batches: forget which batch holds them.
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) r->batch_ = 0;
    // A later renderer numbers its batches from 1 again, so ids left in this list would mark its
    // unrelated batches for rebuilding.
    MeshRenderer::leftBatches().clear();
    if (!m.context) return;
    m.context->makeCurrent();
    if (m.lastFrame) glDeleteSync(m.lastFrame);
    for (auto& [id, b] : m.batches) release(b.gpu);
    release(m.warmMesh);
    for (LitProgram& p : m.programs)
        if (p.id) glDeleteProgram(p.id);
    for (FoldProgram* set : {m.finals, m.overlays})
        for (int k = 0; k <= shaders::kMaxFoldedOverlays; ++k)
            if (set[k].id) glDeleteProgram(set[k].id);
    if (m.depthOnly) glDeleteProgram(m.depthOnly);
    glDeleteSamplers(1, &m.repeatSampler);
    glDeleteSamplers(1, &m.clampSampler);
    glDeleteVertexArrays(1, &m.overlayVao);
    glDeleteVertexArrays(1, &m.emptyVao);
    glDeleteBuffers(1, &m.overlayVbo);
    if (m.fbo) {
        glDeleteFramebuffers(1, &m.fbo);
        glDeleteRenderbuffers(1, &m.colorBuffer);
        glDeleteRenderbuffers(1, &m.depthBuffer);
    }
    if (m.sceneFbo) {
        glDeleteFramebuffers(1, &m.sceneFbo);
        glDeleteTextures(1, &m.sceneColor);
        glDeleteRenderbuffers(1, &m.sceneDepth);
    }
}

// Returns the world's renderer if it has one, so repeated calls are harmless. Otherwise it makes
// one on the current context and hands it to the world, which owns it; with no current context the
// result is null.
Renderer* Renderer::attach(Runtime& rt) {
    if (auto* r = rt.world().module<Renderer>()) return r;
    auto ctx = GraphicsContext::current();
    if (!ctx) return nullptr;
    return &rt.world().addModule(std::make_unique<Renderer>(std::move(ctx)));
}

void Renderer::finish() {
    if (!impl_->context) return;
    impl_->context->makeCurrent();
    glFinish();
}

// Waiting here for the fence set one call earlier keeps the CPU from queueing more than about a
// frame of work ahead of the GPU. Call it once per frame after present().
void Renderer::frameSubmitted() {
    Impl& m = *impl_;
    if (!m.context) return;
    m.context->makeCurrent();
    const auto waitStart = Clock::now();
    if (m.lastFrame) {
        // The timeout is in nanoseconds, so this gives up after one second and carries on rather
        // than hanging on a stalled GPU.
        glClientWaitSync(m.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
        glDeleteSync(m.lastFrame);
    }
    m.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the queued commands, the new fence among them, to the GPU now, so that the next call's
    // wait has something under way.
    glFlush();
    // Time spent waiting counts as busy. That is how a slow GPU, and not just a slow CPU, lowers
    // the automatic scale.
    m.busyMs += msSince(waitStart);
    m.adjustScale();
}

// True when the three programs other variants fall back on exist: the looping surface, the plain
// overlay and the plain last step. The size test covers a renderer without a context, whose
// program list is empty. The depth program is not required, because render() can skip that pass.
bool Renderer::ready() const {
    const Impl& m = *impl_;
    return m.programs.size() > 1 && m.programs[m.programs.size() - 2].id && m.overlays[0].id &&
           m.finals[0].id;
}
const Renderer::Stats& Renderer::stats() const {
    return impl_->stats;
}

// The finite test comes first because clamping a NaN would return the NaN. With the automatic
// scale on, this is just the point it moves on from.
void Renderer::setRenderScale(float scale) {
    impl_->scale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}
float Renderer::renderScale() const {
    return impl_->scale;
}
// Forgets the smoothed time so that old measurements do not steer the scale. Turning the automatic
// scale off leaves the current scale in place.
void Renderer::setAutoRenderScale(bool on) {
    impl_->autoScale = on;
    impl_->smoothedMs = -1;
}
bool Renderer::autoRenderScale() const {
    return impl_->autoScale;
}
void Renderer::setShading(Shading s) {
    impl_->shading = s;
}
Renderer::Shading Renderer::shading() const {
    return impl_->shading;
}

void Renderer::Impl::adjustScale() {
    const double busy = busyMs;
    // Reset before the early return, so busyMs does not pile up over many frames while the
    // automatic scale is off.
    busyMs = 0;
    if (!autoScale) return;
    const int fps = Display::targetFrameRate() > 0 ? Display::targetFrameRate() : 60;
    const double budget = 1000.0 / fps;
    // One frame moves the average by a tenth of the difference: from 10 ms, a single 20 ms frame
    // gives 11 ms, so a lone hitch seldom changes the scale.
    smoothedMs = smoothedMs < 0 ? busy : smoothedMs * 0.9 + busy * 0.1;
    // Steps of 5 %, at most every 20 frames: the smoothed time has settled by then.
    if (++framesSinceChange < 20) return;
    float next = scale;
    // At 60 frames per second the budget is 16.67 ms: above about 15.8 ms the scale drops, below
    // about 11.7 ms it rises. The gap between them stops it from going down and straight back up,
    // as a smaller scale also shortens the frame.
    if (smoothedMs > budget * 0.95)
        next = std::max(kMinAutoScale, scale - 0.05f);
    else if (smoothedMs < budget * 0.7)
        next = std::min(1.0f, scale + 0.05f);
    if (next != scale) {
        scale = next;
        framesSinceChange = 0;
    }
}

// Rebuilds the whole batch from its members, moving their vertices into world space. That is why
// render() draws batches with an identity model matrix, and why a member that moves has to leave
// the batch.
void Renderer::Impl::upload(Batch& b, const std::vector<MeshRenderer*>& members) {
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    // Starts inside out, with the largest value as minimum and the lowest as maximum, so the first
    // vertex sets both corners.
    b.bounds = {Vec3(std::numeric_limits<float>::max()),
                Vec3(std::numeric_limits<float>::lowest())};
    for (MeshRenderer* r : members) {
        const Mesh& mesh = *r->mesh;
        const Mat4 model = r->transform().localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching x by
        // 2 turns the direction (1, 1, 0) into (0.5, 1, 0), which normalizedOrZero() then brings
        // back to unit length.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        // A mesh's indices count from its own first vertex. After a first member with 24 vertices,
        // index 3 of the second must become 27.
        const auto base = static_cast<std::uint32_t>(v.size());
        for (const Vertex& x : mesh.vertices()) {
            const Vec3 p = Vec3(model * Vec4(x.position, 1.0f));
            v.push_back({p, normalizedOrZero(normal * x.normal), x.uv});
            b.bounds.min = glm::min(b.bounds.min, p);
            b.bounds.max = glm::max(b.bounds.max, p);
        }
        const auto& mi = mesh.indices();
        for (size_t t = 0; t + 2 < mi.size(); t += 3) {
            // A mirrored placement turns the triangles inside out; turn them back.
            idx.push_back(base + mi[t]);
            // Triangle 0, 1, 2 of a mirrored member is stored as 0, 2, 1. The order is fixed in
            // the indices because one draw covers the whole batch and cannot switch glFrontFace
            // between members, as is done for single renderers.
            idx.push_back(base + mi[t + (mirrored ? 2 : 1)]);
            idx.push_back(base + mi[t + (mirrored ? 1 : 2)]);
        }
    }
    // Qualified because this member function's own name hides the free upload().
    engine::upload(b.gpu, v, idx);
    b.members = static_cast<int>(members.size());
}

// Sorts this world's renderers: those at rest stay in or join a batch, transparent ones and ones
// that moved lately go into the two lists, uncut by the view. The batches touched on the way are
// then rebuilt. Run it once per frame, since each run counts as one still frame.
void Renderer::Impl::updateBatches(std::vector<MeshRenderer*>& dynamic,
                                   std::vector<MeshRenderer*>& transparent) {
    std::unordered_set<std::uint64_t> dirty(MeshRenderer::leftBatches().begin(),
                                            MeshRenderer::leftBatches().end());
    MeshRenderer::leftBatches().clear();
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        if (r->gameObject().world() != world || !r->mesh) {
            // Takes the renderer out of its batch and marks that batch for rebuilding in one step;
            // otherwise its old triangles would go on being drawn.
            if (r->batch_) dirty.insert(std::exchange(r->batch_, 0));
            continue;
        }
        const MaterialRef& mat = r->sharedMaterial();
        const auto version = r->transform().worldVersion();
        // The material is compared by identity, not by contents. A new colour on it needs no
        // rebuild, because setMaterial() reads the material when the batch is drawn.
        const bool same = version == r->seenVersion_ && mat.get() == r->seenMaterial_ &&
                          r->mesh.get() == r->seenMesh_;
        if (r->batch_) {
            // Turning a shared material transparent leaves its address unchanged, so the flag is
            // tested separately; such a renderer must leave its batch to be sorted by distance.
            if (same && !mat->transparent) continue;  // drawn with its batch
            dirty.insert(std::exchange(r->batch_, 0));
        }
        if (same) {
            ++r->stillFrames_;
        } else {
            r->stillFrames_ = 0;
            r->seenVersion_ = version;
            r->seenMaterial_ = mat.get();
            r->seenMesh_ = r->mesh.get();
        }
        if (mat->transparent) {
            transparent.push_back(r);
        } else if (r->stillFrames_ >= kSettleFrames) {
            // Rounded down rather than towards zero: -0.2 belongs to cell -1, whereas a plain cast
            // would put it in cell 0 and make the cells around the origin twice as wide.
            const Vec3 c = r->worldBounds().centre() / kBatchCell;
            const BatchKey key{mat.get(), static_cast<int>(std::floor(c.x)),
                               static_cast<int>(std::floor(c.y)),
                               static_cast<int>(std::floor(c.z))};
            // nextBatch is just an offer: if the key is known, emplace leaves the map alone and
            // it->second is the existing id. The counter moves on only when the offer was taken.
            auto [it, added] = batchIds.emplace(key, nextBatch);
            if (added) {
                Batch& b = batches[nextBatch];
                b.key = key;
                b.material = mat;
                ++nextBatch;
            }
            r->batch_ = it->second;
            // The batch is rebuilt further down in this same call, so the renderer is drawn with
            // it this frame and must not go into dynamic as well.
            dirty.insert(it->second);
        } else {
            dynamic.push_back(r);
        }
    }
    if (dirty.empty()) return;
    int uploaded = 0;
    // Batches do not list their members, so these are collected from the renderers. The rebuild
    // needs everyone still in a touched batch, not just the newcomers.
    std::unordered_map<std::uint64_t, std::vector<MeshRenderer*>> members;
    for (MeshRenderer* r : MeshRenderer::enabledRenderers())
        if (r->batch_ && dirty.count(r->batch_)) members[r->batch_].push_back(r);
    for (std::uint64_t id : dirty) {
        auto it = batches.find(id);
        // An id can still be reported for a batch that has already been removed.
        if (it == batches.end()) continue;
        auto m = members.find(id);
        if (m == members.end()) {
            release(it->second.gpu);
            // Has to come before the batch is erased, since the key is read from it.
            batchIds.erase(it->second.key);
            batches.erase(it);
            continue;
        }
        upload(it->second, m->second);
        ++uploaded;
    }
    // Many batches at once: a level's still geometry has settled, a few frames after its load.
    // What its first frames needed only once (images with their smaller levels, the batches'
    // vertices, the driver's compiling of the level's shaders) has been freed by now.
    if (uploaded >= 16) memory::returnFreed();
}

// Chooses the frame's lights and fills shared and lights, so it has to run before lightMask() and
// use(). Lights of other worlds, those without intensity and those whose reach misses the view are
// left out.
void Renderer::Impl::setLights(const Camera& cam, const Frustum& frustum) {
    const Vec3 eye = cam.transform().position();
    struct Near {
        float order;
        Light* light;
    };
    std::vector<Near> points, spots;
    Light* directional = nullptr;
    for (Light* l : Light::enabledLights()) {
        if (l->gameObject().world() != world || l->intensity() <= 0) continue;
        if (l->type == LightType::Directional) {
            // The first directional light in the list that passes the tests is the one used; later
            // ones are ignored.
            if (!directional) directional = l;
            continue;
        }
        const Vec3 p = l->transform().position();
        const float range = std::max(l->range, 1e-3f);
        if (!frustum.sees(p, range)) continue;
        (l->type == LightType::Spot ? spots : points).push_back({glm::length(p - eye) - range, l});
    }
    // Lights are ordered by the distance from the eye to the edge of their range, so strong reach
    // counts: a light 10 away with range 8 gives 2 and comes before one 5 away with range 1, which
    // gives 4. The value is negative when the eye is inside the range. Lights beyond the maximum
    // are dropped from the far end.
    auto byNearness = [](const Near& a, const Near& b) { return a.order < b.order; };
    std::sort(points.begin(), points.end(), byNearness);
    std::sort(spots.begin(), spots.end(), byNearness);
    lights.points = static_cast<int>(std::min<size_t>(points.size(), kMaxPointLights));
    lights.spots = static_cast<int>(std::min<size_t>(spots.size(), kMaxSpotLights));
    stats.pointLights = lights.points;
    stats.spotLights = lights.spots;
    for (int i = 0; i < lights.points; ++i) {
        const Light& l = *points[static_cast<size_t>(i)].light;
        lights.pointPosition[i] = Vec4(l.transform().position(), std::max(l.range, 1e-3f));
        lights.pointColor[i] = Vec3(l.color) * l.intensity();
    }
    for (int i = 0; i < lights.spots; ++i) {
        const Light& l = *spots[static_cast<size_t>(i)].light;
        // spotAngle is the full cone, so 60 means 30 degrees to either side and cosOuter is about
        // 0.866. A softness of 0.5 puts the inner edge at 15 degrees, about 0.966.
        const float half = std::clamp(l.spotAngle, 0.1f, 179.0f) * 0.5f * kDeg2Rad;
        const float cosOuter = std::cos(half);
        // With softness 0 both angles are the same. The small addition keeps the inner cosine
        // above the outer one, so the fade between them has a width other than zero.
        const float cosInner = std::max(
            std::cos(half * (1.0f - std::clamp(l.spotSoftness, 0.0f, 1.0f))), cosOuter + 1e-4f);
        lights.spotPosition[i] = Vec4(l.transform().position(), std::max(l.range, 1e-3f));
        lights.spotDirection[i] = Vec4(l.transform().forward(), cosOuter);
        lights.spotColor[i] = Vec4(Vec3(l.color) * l.intensity(), cosInner);
    }
    if (directional) {
        // Negated to point from the surface towards the light. Without a directional light the old
        // direction stays, which does not matter because the colour is set to zero.
        shared.directionalDirection = -directional->transform().forward();
        shared.directionalColor = Vec3(directional->color) * directional->intensity();
    } else {
        shared.directionalColor = Vec3(0);
    }
    shared.ambient = RenderSettings::ambientColor();
    shared.eye = eye;
    shared.fogColor = RenderSettings::fogColor();
    const FogMode mode = RenderSettings::fogMode();
    // Packed as mode, density, start, end, with mode 0 for none, 1 for exponential and 2 for
    // linear. The shader's uFog has to read them in this order.
    shared.fog =
        Vec4(mode == FogMode::None          ? 0.0f
             : mode == FogMode::Exponential ? 1.0f
                                            : 2.0f,
             RenderSettings::fogDensity(), RenderSettings::fogStart(), RenderSettings::fogEnd());
}

unsigned Renderer::Impl::lightMask(const Bounds& b) const {
    // Only the lights whose reach touches the surface's box are shaded for it.
    auto reaches = [&](const Vec4& posRange) {
        const Vec3 p(posRange);
        // Clamping the light's position to the box gives the box's nearest point, or the position
        // itself when the light is inside. For a box from 0 to 1 and a light at x = 3 with range 2
        // the test is 4 < 4, so a light that just touches is left out. A spot's cone is not
        // considered, only its range.
        const Vec3 nearest = glm::clamp(p, b.min, b.max);
        return sqrMagnitude(nearest - p) < posRange.w * posRange.w;
    };
    unsigned mask = 0;
    for (int i = 0; i < lights.points; ++i)
        if (reaches(lights.pointPosition[i])) mask |= 1u << i;
    for (int i = 0; i < lights.spots; ++i)
        if (reaches(lights.spotPosition[i])) mask |= 1u << (kMaxPointLights + i);
    return mask;
}

// Picks the cheapest program able to shade the lights in mask. The result can be used without a
// build step of its own, and a variant that failed to compile gives way to the looping program.
LitProgram& Renderer::Impl::programFor(unsigned mask) {
    const size_t looping = programs.size() - 2;
    if (shading == Shading::Flat) return build(programs.back());
    if (shading == Shading::Reference) return build(programs[looping]);
    const int np = std::popcount(mask & ((1u << kMaxPointLights) - 1));
    // ns serves directly as an index into the spot variants, so that list has to be 0, 1, 2 and so
    // on without gaps.
    const int ns = std::popcount(mask >> kMaxPointLights);
    const int spotVariants = static_cast<int>(std::size(shaders::kSpotVariants));
    if (ns >= spotVariants) return build(programs[looping]);
    // Finds the first variant with room for np point lights. If the list were 0, 2, 4, three
    // lights would take the variant for 4. The list must rise, and its last entry must be at least
    // kMaxPointLights, or the loop would run past the end.
    size_t i = 0;
    while (shaders::kPointVariants[i] < np) ++i;
    LitProgram& p =
        build(programs[i * static_cast<size_t>(spotVariants) + static_cast<size_t>(ns)]);
    return p.id ? p : build(programs[looping]);
}

// p must already be the program in use, since glUniform writes to the current one. The frame's
// shared values are sent on the program's first use in a frame, and the lights again whenever the
// mask differs from the last.
void Renderer::Impl::use(LitProgram& p, unsigned mask) {
    if (p.frame != frame) {
        p.frame = frame;
        p.lightsKey = ~0ull;
        p.material = nullptr;
        const LitUniforms& u = p.u;
        glUniform1i(u.texture, 0);
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(shared.viewProjection));
        glUniform3fv(u.directionalDirection, 1, glm::value_ptr(shared.directionalDirection));
        glUniform3fv(u.directionalColor, 1, glm::value_ptr(shared.directionalColor));
        glUniform3f(u.ambient, shared.ambient.r, shared.ambient.g, shared.ambient.b);
        glUniform3fv(u.cameraPosition, 1, glm::value_ptr(shared.eye));
        glUniform3f(u.fogColor, shared.fogColor.r, shared.fogColor.g, shared.fogColor.b);
        glUniform4fv(u.fog, 1, glm::value_ptr(shared.fog));
    }
    if (p.flat || p.lightsKey == mask) return;
    p.lightsKey = mask;
    // The lights in the mask, then (written-out variants) unlit slots up to the variant's count.
    const int slotsP = p.points < 0 ? kMaxPointLights : p.points;
    const int slotsS = p.points < 0 ? kMaxSpotLights : p.spots;
    Vec4 pp[kMaxPointLights], sp[kMaxSpotLights], sd[kMaxSpotLights], sc[kMaxSpotLights];
    Vec3 pc[kMaxPointLights];
    int np = 0, ns = 0;
    for (int i = 0; i < lights.points; ++i)
        if (mask & (1u << i)) {
            pp[np] = lights.pointPosition[i];
            pc[np++] = lights.pointColor[i];
        }
    for (int i = 0; i < lights.spots; ++i)
        if (mask & (1u << (kMaxPointLights + i))) {
            sp[ns] = lights.spotPosition[i];
            sd[ns] = lights.spotDirection[i];
            sc[ns++] = lights.spotColor[i];
        }
    // The looping shader reads the counts and needs just the lights present. A written-out variant
    // shades its full number of slots: with 3 lights in a variant for 4, the last slot must be
    // blanked, or it would keep a light from an earlier surface.
    const int fillP = p.points < 0 ? np : slotsP, fillS = p.points < 0 ? ns : slotsS;
    for (int i = np; i < fillP; ++i) {
        pp[i] = Vec4(0);  // reaches nothing: the shader returns at once
        pc[i] = Vec3(0);
    }
    for (int i = ns; i < fillS; ++i) {
        sp[i] = Vec4(0);
        sd[i] = Vec4(0, 0, 1, 1);
        sc[i] = Vec4(0, 0, 0, 1);
    }
    glUniform1i(p.u.pointCount, np);
    glUniform1i(p.u.spotCount, ns);
    // A variant without point lights has nothing to fill, and its pp array was never written.
    if (fillP) {
        glUniform4fv(p.u.pointPosition, fillP, glm::value_ptr(pp[0]));
        glUniform3fv(p.u.pointColor, fillP, glm::value_ptr(pc[0]));
    }
    if (fillS) {
        glUniform4fv(p.u.spotPosition, fillS, glm::value_ptr(sp[0]));
        glUniform4fv(p.u.spotDirection, fillS, glm::value_ptr(sd[0]));
        glUniform4fv(p.u.spotColor, fillS, glm::value_ptr(sc[0]));
    }
}

void Renderer::Impl::setMaterial(LitProgram& p, const Material& m) {
    if (&m == p.material) return;
    p.material = &m;
    // A material without a texture gets the white one, so the shader needs no separate untextured
    // path.
    const Texture& t = m.mainTexture ? *m.mainTexture : *Texture::white();
    glBindTexture(GL_TEXTURE_2D, textureId(t, true));
    glUniform4fv(p.u.color, 1, glm::value_ptr(m.color));
    glUniform3f(p.u.emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform4f(p.u.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                m.textureOffset.y);
}

namespace {
// A quad the last step can take: it covers the whole screen with its whole texture.
bool foldable(const Quad2D& q, int w, int h) {
    // A clip rectangle without a positive width and height means no clipping. Corners may be off
    // by half a pixel: in a 1920-wide target a quad from 0.4 to 1919.6 still counts as covering
    // it.
    const bool clipped = q.clip.z > q.clip.x && q.clip.w > q.clip.y;
    return !clipped && q.min.x <= 0.5f && q.min.y <= 0.5f && q.max.x >= w - 0.5f &&
           q.max.y >= h - 0.5f && q.uvMin == Vec2(0) && q.uvMax == Vec2(1);
}
}  // namespace

void Renderer::Impl::dropLayer() {
    DrawList2D& list = DrawList2D::frame();
    foldedLastFrame = false;
    if (shading != Shading::Reference)
        for (const Quad2D& q : list.quads())
            if (foldable(q, targetW, targetH)) {
                foldedLastFrame = true;
                break;
            }
    // The quads have to go even though nobody draws them, or they would pile up into the next
    // frame's layer.
    list.clear();
    undrawnLayer = false;
}

void Renderer::setDrawing(bool on) {
    impl_->drawing = on;
}
bool Renderer::drawing() const {
    return impl_->drawing;
}

void Renderer::render() {
    Impl& m = *impl_;
    m.stats = Stats{};
    m.pending = false;
    if (!m.context) return;
    // Nobody presented the undrawn frame before this one.
    if (m.undrawnLayer) m.dropLayer();
    if (!m.drawing) {
        // What a drawn frame carries to the next: the target's size, one variant warmed, and
        // the still geometry's frames counted and merged. Nothing is drawn.
        m.context->makeCurrent();
        m.world = world_;
        ++m.frame;
        gpu::releaseQueued();
        m.bindTarget();
        // Tells present(), or the next render() if present() is not called, to discard the quads
        // the UI pass adds after this point.
        m.undrawnLayer = true;
        if (ready()) m.warmOne();
        Camera* cam = Camera::main();
        if (!cam || cam->gameObject().world() != world_ || !ready()) return;
        std::vector<MeshRenderer*> dynamic, transparent;
        // Called for its effect on the batches; the two lists are thrown away.
        m.updateBatches(dynamic, transparent);
        return;
    }
    m.frameStart = Clock::now();
    m.context->makeCurrent();
    m.world = world_;
    // Makes the values held by every lit program out of date, so each reloads them on its next
    // use.
    ++m.frame;
    gpu::releaseQueued();
    m.bindTarget();

    // Straight into the target when no last step is wanted; the overlays of the frame are
    // not known yet (the UI pass comes after), so last frame's tell whether to expect them.
    const float exponent = RenderSettings::brightnessExponent();
    const bool reference = m.shading == Shading::Reference;
    const float scale = reference ? 1.0f : m.scale;
    // Three things call for the intermediate texture: a reduced scale, a brightness other than 0,
    // or overlays to fold. A brightness of 0.5, for example, gives an exponent of 2^-0.75, about
    // 0.59. Reference shading ignores scale and overlays but still honours brightness.
    const bool viaScene =
        scale < 1.0f || std::abs(exponent - 1.0f) >= 1e-4f || (m.foldedLastFrame && !reference);
    const int sw = std::max(1, static_cast<int>(std::lround(m.targetW * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(m.targetH * scale)));
    if (viaScene) m.bindScene(sw, sh);
    m.stats.sceneWidth = viaScene ? sw : m.targetW;
    m.stats.sceneHeight = viaScene ? sh : m.targetH;
    m.pending = viaScene;

    Camera* cam = Camera::main();
    if (cam && cam->gameObject().world() != world_) cam = nullptr;
    const Color clear = cam ? cam->clearColor : Color(0, 0, 0, 1);
    // glClear obeys the scissor rectangle and the depth mask, so both are reset first; otherwise
    // part of the old frame or its depth could survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // One variant per frame from the start, behind the menu, until all are warm.
    if (ready()) m.warmOne();
    // The clear has been done and pending is set, so present() still shows the background colour
    // and the UI without a camera.
    if (!cam || !ready()) return;

    const Mat4 viewProjection = cam->projectionMatrix() * cam->viewMatrix();
    const Frustum frustum(viewProjection);
    const Vec3 eye = cam->transform().position();
    m.shared.viewProjection = viewProjection;
    m.setLights(*cam, frustum);

    std::vector<MeshRenderer*> dynamic, transparent;
    m.updateBatches(dynamic, transparent);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less: the lit pass draws the same surfaces again at the depth the
    // depth pass has stored, and a strict test would reject them.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our space is left-handed: a front face, seen by the eye, turns clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Opaque: merged batches and single renderers, grouped by shader variant, texture, material.
    struct Draw {
        // Either batch or renderer is set, never both. The pointers hold for the rest of render(),
        // because no batch is added or removed after updateBatches().
        LitProgram* program;
        const Texture* texture;
        const Material* material;
        float distance;
        const Batch* batch;
        MeshRenderer* renderer;
        unsigned lights;
    };
    std::vector<Draw> draws;
    draws.reserve(m.batches.size() + dynamic.size());
    auto add = [&](const Bounds& b, const Material* mat, const Batch* batch, MeshRenderer* r) {
        const unsigned mask = m.lightMask(b);
        draws.push_back({&m.programFor(mask), mat->mainTexture.get(), mat,
                         glm::length(b.centre() - eye), batch, r, mask});
    };
    for (auto& [id, b] : m.batches)
        if (b.gpu.count && frustum.sees(b.bounds)) add(b.bounds, b.material.get(), &b, nullptr);
    for (MeshRenderer* r : dynamic) {
        const Bounds wb = r->worldBounds();
        if (frustum.sees(wb)) add(wb, r->sharedMaterial().get(), nullptr, r);
    }

    const Mat4 identity(1.0f);
    const glm::mat3 identity3(1.0f);
    // Depth first, near to far: the lit pass then shades each pixel once.
    if (m.depthOnly && !draws.empty()) {
        std::sort(draws.begin(), draws.end(),
                  [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
        glUseProgram(m.depthOnly);
        glUniformMatrix4fv(m.depthViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        // Colour writes are off for this pass, so only depth is laid down.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (const Draw& d : draws) {
            if (d.batch) {
                glUniformMatrix4fv(m.depthModel, 1, GL_FALSE, glm::value_ptr(identity));
                glBindVertexArray(d.batch->gpu.vao);
                glDrawElements(GL_TRIANGLES, d.batch->gpu.count, GL_UNSIGNED_INT, nullptr);
            } else {
                const Mat4 model = d.renderer->transform().localToWorldMatrix();
                glUniformMatrix4fv(m.depthModel, 1, GL_FALSE, glm::value_ptr(model));
                const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
                // A negative determinant means the model matrix mirrors, which reverses the
                // winding on screen. Without the switch, culling would remove the front faces and
                // keep the back ones. It is set back after the draw, as the following draws expect
                // GL_CW.
                if (mirrored) glFrontFace(GL_CCW);
                glBindVertexArray(meshArray(*d.renderer->mesh));
                glDrawElements(GL_TRIANGLES,
                               static_cast<GLsizei>(d.renderer->mesh->indices().size()),
                               GL_UNSIGNED_INT, nullptr);
                if (mirrored) glFrontFace(GL_CW);
            }
            ++m.stats.drawCalls;
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Depth is complete, so the lit pass only tests it. This relies on the depth and lit
        // vertex shaders computing identical positions. When the depth program is missing, this
        // block is skipped and the lit pass writes depth itself.
        glDepthMask(GL_FALSE);
    }
    // Replaces the near-to-far order: with depth settled, what counts is switching programs and
    // textures as seldom as possible. Addresses serve merely to bring equal ones together;
    // distance breaks the remaining ties.
    std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        return std::tie(a.program, a.texture, a.material, a.distance) <
               std::tie(b.program, b.texture, b.material, b.distance);
    });

    glActiveTexture(GL_TEXTURE0);
    // The last step and the 2D layer leave their clamping sampler on unit 0, so the repeating one
    // is bound again each frame.
    glBindSampler(0, m.repeatSampler);
    LitProgram* current = nullptr;
    bool identitySet = false;
    // Every lit draw goes through here first. identitySet is cleared on a switch because the model
    // matrix is stored per program, and the new one may hold another renderer's.
    auto select = [&](LitProgram& p, unsigned mask) {
        if (&p != current) {
            glUseProgram(p.id);
            current = &p;
            identitySet = false;
            ++m.stats.programSwitches;
        }
        m.use(p, mask);
    };
    // Writes to current, so select() and setMaterial() have to come first. It overwrites the model
    // matrix, and clearing identitySet makes the next batch send the identity again.
    auto drawRenderer = [&](MeshRenderer& r) {
        const Mat4 model = r.transform().localToWorldMatrix();
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(current->u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(current->u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        identitySet = false;
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        if (mirrored) glFrontFace(GL_CCW);
        glBindVertexArray(meshArray(*r.mesh));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.mesh->indices().size()),
                       GL_UNSIGNED_INT, nullptr);
        if (mirrored) glFrontFace(GL_CW);
        ++m.stats.drawCalls;
        m.stats.triangles += static_cast<long long>(r.mesh->indices().size() / 3);
    };
    for (const Draw& d : draws) {
        select(*d.program, d.lights);
        m.setMaterial(*d.program, *d.material);
        if (d.batch) {
            if (!identitySet) {
                glUniformMatrix4fv(current->u.model, 1, GL_FALSE, glm::value_ptr(identity));
                glUniformMatrix3fv(current->u.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
                identitySet = true;
            }
            glBindVertexArray(d.batch->gpu.vao);
            glDrawElements(GL_TRIANGLES, d.batch->gpu.count, GL_UNSIGNED_INT, nullptr);
            ++m.stats.drawCalls;
            ++m.stats.batches;
            m.stats.batchedRenderers += d.batch->members;
            m.stats.triangles += d.batch->gpu.count / 3;
        } else {
            drawRenderer(*d.renderer);
            ++m.stats.dynamicDraws;
        }
    }

    glDepthMask(GL_TRUE);

    // Transparent surfaces, far to near, blended over what is behind them.
    std::vector<std::tuple<float, MeshRenderer*, Bounds>> order;
    for (MeshRenderer* r : transparent) {
        const Bounds wb = r->worldBounds();
        if (frustum.sees(wb)) order.emplace_back(glm::length(wb.centre() - eye), r, wb);
    }
    // Sorted by the distance to the centre of each renderer's box, farthest first, because
    // blending depends on what is already in the frame.
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    if (!order.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the frame stays opaque: alpha 0.5 over 1 gives 0.5 + 1
        // × 0.5 = 1. With the colour factors it would come to 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against opaque depth but write none, so one cannot
        // cut away another drawn after it.
        glDepthMask(GL_FALSE);
        for (auto& [dist, r, bounds] : order) {
            const unsigned mask = m.lightMask(bounds);
            select(m.programFor(mask), mask);
            m.setMaterial(*current, *r->sharedMaterial());
            drawRenderer(*r);
            ++m.stats.transparentDraws;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

// p must be in use, and folded must hold at least p.overlays quads. With no overlays it sends
// nothing.
void Renderer::Impl::bindOverlayTextures(const FoldProgram& p,
                                         const std::vector<const Quad2D*>& folded) {
    Vec4 colors[shaders::kMaxFoldedOverlays];
    for (int i = 0; i < p.overlays; ++i) {
        const Quad2D& q = *folded[static_cast<size_t>(i)];
        // Chosen before textureId(), which may itself bind the texture in order to upload it; that
        // binding then lands on the overlay's unit and leaves unit 0 alone.
        glActiveTexture(GL_TEXTURE1 + i);
        glBindTexture(GL_TEXTURE_2D, textureId(q.texture ? *q.texture : *Texture::white()));
        glBindSampler(1 + i, clampSampler);
        colors[i] = Vec4(q.color.r, q.color.g, q.color.b, q.color.a);
    }
    if (p.overlays) {
        glUniform4fv(p.colors, p.overlays, glm::value_ptr(colors[0]));
        glUniform2f(p.screen, static_cast<float>(targetW), static_cast<float>(targetH));
    }
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::finishScene(const std::vector<const Quad2D*>& folded) {
    if (!pending) return;
    // Clearing the flag makes the last step run once per frame, whether present() or readPixels()
    // gets here first.
    pending = false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, targetW, targetH);
    FoldProgram& p = build(finals[folded.size()], true);
    FoldProgram& prog = p.id ? p : finals[0];
    const std::vector<const Quad2D*> none;
    // Every pixel is replaced, so depth, culling, blending and scissoring left over from the 3D
    // pass must not interfere.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(prog.id);
    bindOverlayTextures(prog, prog.overlays ? folded : none);
    glUniform1f(prog.exponent, RenderSettings::brightnessExponent());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glBindSampler(0, clampSampler);
    glBindVertexArray(emptyVao);
    // No vertex buffer is involved: the vertex shader has to place the three corners of one
    // screen-covering triangle from their index alone.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.foldedOverlays = prog.overlays;
}

// Builds and warms the next variant not yet warmed: a draw of nothing with the state it is
// used with makes the driver compile it. It draws into the target bound for the 3D pass, so
// that the variant is the one the pass uses and the software GPU starts no extra batch of work
// (each holds its own memory) for it. False when all are warm.
bool Renderer::Impl::warmOne() {
    for (LitProgram& p : programs) {
        if (p.warmed) continue;
        // Set before building, so a variant that fails is passed over next time and the loop in
        // warmAll() comes to an end.
        p.warmed = true;
        // The flat shading is a benchmark's baseline, never drawn in play: built when asked.
        if (p.flat) continue;
        // True here means that this call's step has been spent, not that the variant works.
        if (!build(p).id) return true;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(p.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureId(*Texture::white(), true));
        glBindSampler(0, repeatSampler);
        glBindVertexArray(warmMesh.vao);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        return true;
    }
    // The overlay steps are light for the driver: building them is enough.
    for (int k = 0; k <= shaders::kMaxFoldedOverlays; ++k)
        for (const bool final : {true, false}) {
            FoldProgram& p = final ? finals[k] : overlays[k];
            if (p.warmed) continue;
            p.warmed = true;
            build(p, final);
            return true;
        }
    // Further calls find everything warmed and also end up here; the flag keeps them from
    // releasing the compiler every frame.
    if (!allWarm) {
        allWarm = true;
        // The shader compiler's own tables (several MB on the software GPU) and its working
        // memory are not needed again; a shader asked for later builds them anew.
        glReleaseShaderCompiler();
        memory::returnFreed();
    }
    return false;
}

// Does at once what render() spreads over many frames, then waits for the GPU, so the cost falls
// here and not in the first frames drawn.
void Renderer::warmAll() {
    Impl& m = *impl_;
    if (!m.context) return;
    m.context->makeCurrent();
    while (m.warmOne()) {
    }
    glFinish();
}

// An upper bound on the remaining warmOne() calls. The flat variant counts until it is passed
// over, which happens in the same call as the next overlay step, so that call lowers the number by
// two.
int Renderer::variantsToWarm() const {
    const Impl& m = *impl_;
    int n = 0;
    for (const LitProgram& p : m.programs) n += !p.warmed;
    for (int k = 0; k <= shaders::kMaxFoldedOverlays; ++k)
        n += !m.finals[k].warmed + !m.overlays[k].warmed;
    return n;
}

void Renderer::present() {
    Impl& m = *impl_;
    DrawList2D& list = DrawList2D::frame();
    if (!m.context) {
        list.clear();
        return;
    }
    if (m.undrawnLayer) {
        m.dropLayer();
        return;
    }
    m.context->makeCurrent();
    const auto& quads = list.quads();
    // The first run of full-screen quads goes into the last step when the 3D frame waits for
    // it; quads before the run take the run's effect in their own shader.
    size_t runStart = quads.size(), runEnd = quads.size();
    if (m.shading != Shading::Reference) {
        for (size_t i = 0; i < quads.size(); ++i)
            if (foldable(quads[i], m.targetW, m.targetH)) {
                runStart = runEnd = i;
                // The run ends at the first quad that cannot be folded or at the limit.
                // Full-screen quads beyond it are drawn over the frame like ordinary ones.
                while (runEnd < quads.size() && runEnd - runStart < shaders::kMaxFoldedOverlays &&
                       foldable(quads[runEnd], m.targetW, m.targetH))
                    ++runEnd;
                break;
            }
    }
    // Recorded before the test for pending, so overlays that appear while the 3D frame went
    // straight to the target are drawn as ordinary quads this time, and the next frame goes
    // through the scene texture and folds them.
    m.foldedLastFrame = runStart < runEnd;
    if (!m.pending) runStart = runEnd = quads.size();
    std::vector<const Quad2D*> folded;
    for (size_t i = runStart; i < runEnd; ++i) folded.push_back(&quads[i]);
    m.bindTarget();
    m.finishScene(folded);
    if (quads.empty() || !m.overlays[0].id) {
        list.clear();
        m.busyMs += msSince(m.frameStart);
        return;
    }
    std::vector<OverlayVertex> v;
    v.reserve(quads.size() * 6);
    for (const Quad2D& q : quads) {
        const OverlayVertex a{q.min, q.uvMin, q.color};
        const OverlayVertex b{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, q.color};
        const OverlayVertex c{q.max, q.uvMax, q.color};
        const OverlayVertex d{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, q.color};
        // Two triangles sharing the diagonal from a to c. Six vertices per quad, without indices,
        // mean that quad i starts at vertex 6i, which the draws below count on.
        v.insert(v.end(), {a, b, c, a, c, d});
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // For quads that belong below the folded overlays, which are already part of the frame by now.
    // Applying the overlays to the quad's own colour gives the same result. Take scene 0.2, quad
    // 0.8 and a black overlay, both at alpha 0.5. In order: 0.5, then 0.25. Folded: frame 0.1,
    // quad 0.4, blended 0.25.
    FoldProgram& under = m.build(m.overlays[folded.size()], false);
    FoldProgram* program = nullptr;
    auto useProgram = [&](FoldProgram& p) {
        if (program == &p) return;
        program = &p;
        glUseProgram(p.id);
        glUniform2f(p.screen, static_cast<float>(m.targetW), static_cast<float>(m.targetH));
        m.bindOverlayTextures(p, folded);
    };
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, m.clampSampler);
    glBindVertexArray(m.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.overlayVbo);
    // Fresh storage each frame lets the driver keep the old contents for draws still in flight
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(OverlayVertex)),
                 v.data(), GL_STREAM_DRAW);
    // One draw per run of quads with the same texture, clip rectangle and program, in order.
    size_t start = 0;
    while (start < quads.size()) {
        // Jumps over the quads the last step has already applied. A run that was found holds at
        // least one quad, and without a run runStart equals quads.size() and is not reached, so
        // start moves forward.
        if (start == runStart) {
            start = runEnd;
            continue;
        }
        const bool beneath = start < runStart && under.id;
        // Stops merging at the folded run: the quads on either side of it need different programs,
        // and those inside it must not be drawn twice.
        const size_t limit = start < runStart ? runStart : quads.size();
        size_t end = start + 1;
        while (end < limit && quads[end].texture == quads[start].texture &&
               quads[end].clip == quads[start].clip)
            ++end;
        useProgram(beneath ? under : m.overlays[0]);
        const Quad2D& q = quads[start];
        const Texture& t = q.texture ? *q.texture : *Texture::white();
        glBindTexture(GL_TEXTURE_2D, textureId(t));
        const bool clipped = q.clip.z > q.clip.x && q.clip.w > q.clip.y;
        if (clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so that partly covered pixels are kept: a clip from 10.3 to 20.2
            // starts at 10 and is 21 - 10 = 11 wide. y is passed on unflipped, so it counts from
            // the target's bottom edge as GL does.
            const int x0 = static_cast<int>(std::floor(q.clip.x)),
                      y0 = static_cast<int>(std::floor(q.clip.y));
            glScissor(x0, y0, static_cast<int>(std::ceil(q.clip.z)) - x0,
                      static_cast<int>(std::ceil(q.clip.w)) - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6),
                     static_cast<GLsizei>((end - start) * 6));
        ++m.stats.drawCalls;
        start = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    list.clear();
    m.busyMs += msSince(m.frameStart);
}

// Returns RGBA bytes with the bottom row first, as glReadPixels delivers them. With no context or
// before the first frame the result is empty and both sizes are 0.
std::vector<std::uint8_t> Renderer::readPixels(int& width, int& height) {
    Impl& m = *impl_;
    width = height = 0;
    if (!m.context || !m.targetW) return {};
    m.context->makeCurrent();
    // A frame nobody presented still gets its last step (without overlays).
    m.finishScene({});
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    width = m.targetW;
    height = m.targetH;
    std::vector<std::uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the frame is opaque
    return px;
}

// False when there is no frame to save; otherwise the result is that of writePng().
bool Renderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    const auto px = readPixels(w, h);
    if (px.empty()) {
        Log::warning("Screenshot ", path, ": nothing has been drawn yet");
        return false;
    }
    return writePng(path, w, h, px);
}

// Headless runs that draw get a renderer on an offscreen context; windows bring their own.
ENGINE_STARTUP(OffscreenRenderer) {
    // Adds a renderer only to runs that are both headless and set to render. If no offscreen
    // context can be had, the world simply goes without one.
    Runtime::addInstaller(30, [](Runtime& rt) {
        if (!rt.options().headless || !rt.options().render) return;
        if (auto ctx = GraphicsContext::offscreen())
            rt.world().addModule(std::make_unique<Renderer>(std::move(ctx)));
    });
}

}  // namespace engine
