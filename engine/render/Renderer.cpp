#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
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

namespace engine {

// ---- GPU objects left behind by their owners ----

namespace gpu {
namespace {
std::vector<std::pair<Kind, unsigned>>& queued() {
    // Never freed: owners may be destroyed during exit, after other statics.
    static auto* q = new std::vector<std::pair<Kind, unsigned>>();
    return *q;
}
}  // namespace

void queueRelease(Kind kind, unsigned id) {
    if (id) queued().emplace_back(kind, id);
}

void releaseQueued() {
    for (auto [kind, id] : queued()) {
        const GLuint n = id;
        if (kind == Kind::Texture) glDeleteTextures(1, &n);
        if (kind == Kind::Buffer) glDeleteBuffers(1, &n);
        if (kind == Kind::VertexArray) glDeleteVertexArrays(1, &n);
    }
    queued().clear();
}
}  // namespace gpu

namespace {

GLuint compile(GLenum type, const char* body, bool es, std::string& log) {
    const std::string head = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                : "#version 330 core\n";
    const std::string text = head + body;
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

GLuint buildProgram(const char* vs, const char* fs, bool es, const char* what) {
    std::string log;
    GLuint v = compile(GL_VERTEX_SHADER, vs, es, log);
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

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(std::uint32_t)),
                 i.data(), GL_STATIC_DRAW);
    setVertexLayout();
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(i.size());
}

void release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}

// The mesh's own GPU copy, made on first use.
GLuint meshArray(const Mesh& m) {
    if (!m.gpuVertexArray) {
        GpuMesh g;
        upload(g, m.vertices(), m.indices());
        m.gpuVertexArray = g.vao;
        m.gpuVertexBuffer = g.vbo;
        m.gpuIndexBuffer = g.ibo;
    }
    return m.gpuVertexArray;
}

GLuint textureId(const Texture& t) {
    if (t.gpuId && t.gpuRevision == t.revision()) return t.gpuId;
    if (!t.gpuId) glGenTextures(1, &t.gpuId);
    glBindTexture(GL_TEXTURE_2D, t.gpuId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool ok =
        t.width() > 0 && t.height() > 0 &&
        t.pixels().size() >= static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4;
    const std::uint8_t magenta[4] = {255, 0, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ok ? t.width() : 1, ok ? t.height() : 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, ok ? t.pixels().data() : magenta);
    glGenerateMipmap(GL_TEXTURE_2D);
    t.gpuRevision = t.revision();
    return t.gpuId;
}

// Planes of the view volume, pointing inwards (from the combined view-projection matrix).
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    bool sees(const Bounds& b) const {
        const Vec3 c = b.centre(), e = b.extents();
        for (const auto& p : planes) {
            const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
    bool sees(const Vec3& c, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
        return true;
    }
};

struct BatchKey {
    const Material* material;
    int x, y, z;
    bool operator<(const BatchKey& o) const {
        return std::tie(material, x, y, z) < std::tie(o.material, o.x, o.y, o.z);
    }
};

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

}  // namespace

struct Renderer::Impl {
    std::shared_ptr<GraphicsContext> context;
    GLuint lit = 0, overlay = 0, depthOnly = 0;
    GLint depthModel = -1, depthViewProjection = -1;
    LitUniforms u{};
    GLint overlayScreen = -1, overlayTexture = -1;
    GLuint repeatSampler = 0, clampSampler = 0;
    GLuint overlayVao = 0, overlayVbo = 0;
    // The brightness step: its program, a copy of the frame and an empty vertex array.
    GLuint brightness = 0, frameCopy = 0, emptyVao = 0;
    GLint brightnessExponent = -1, brightnessFrame = -1;
    int copyW = 0, copyH = 0;
    // Offscreen target (windowless contexts draw into it).
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    int targetW = 0, targetH = 0;
    GLsync lastFrame = nullptr;  // fence after the previous presented frame
    std::map<BatchKey, std::uint64_t> batchIds;
    std::unordered_map<std::uint64_t, Batch> batches;
    std::uint64_t nextBatch = 1;
    Stats stats;
    World* world = nullptr;

    GLuint framebuffer() const { return fbo; }
    void bindTarget();
    void upload(Batch& b, const std::vector<MeshRenderer*>& members);
    void updateBatches(std::vector<MeshRenderer*>& dynamic,
                       std::vector<MeshRenderer*>& transparent);
    void setLights(const Camera& cam, const Frustum& frustum);
    void useLightsFor(const Bounds& b);
    // The lights chosen for the frame.
    struct {
        int points = 0, spots = 0;
        Vec4 pointPosition[kMaxPointLights];
        Vec3 pointColor[kMaxPointLights];
        Vec4 spotPosition[kMaxSpotLights], spotDirection[kMaxSpotLights], spotColor[kMaxSpotLights];
        unsigned uploaded = ~0u;  // which of them the shader holds now
    } lights;
    void setMaterial(const Material& m, const Material*& last);
    void applyBrightness();
};

// Kept apart from the drawing of the scene so that any 3D pass ends the same way.
void Renderer::Impl::applyBrightness() {
    const float exponent = RenderSettings::brightnessExponent();
    if (!brightness || std::abs(exponent - 1.0f) < 1e-4f) return;
    if (!frameCopy) glGenTextures(1, &frameCopy);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameCopy);
    if (copyW != targetW || copyH != targetH) {
        copyW = targetW;
        copyH = targetH;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, copyW, copyH, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, copyW, copyH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(brightness);
    glUniform1i(brightnessFrame, 0);
    glUniform1f(brightnessExponent, exponent);
    glBindSampler(0, clampSampler);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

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

Renderer::Renderer(std::shared_ptr<GraphicsContext> context) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.context = std::move(context);
    if (!m.context) return;
    m.context->makeCurrent();
    const bool es = m.context->isES();
    m.lit = buildProgram(shaders::kLitVertex, shaders::kLitFragment, es, "surface");
    m.overlay = buildProgram(shaders::kOverlayVertex, shaders::kOverlayFragment, es, "overlay");
    m.depthOnly = buildProgram(shaders::kDepthVertex, shaders::kDepthFragment, es, "depth");
    m.brightness =
        buildProgram(shaders::kBrightnessVertex, shaders::kBrightnessFragment, es, "brightness");
    if (m.brightness) {
        m.brightnessExponent = glGetUniformLocation(m.brightness, "uExponent");
        m.brightnessFrame = glGetUniformLocation(m.brightness, "uFrame");
    }
    glGenVertexArrays(1, &m.emptyVao);
    if (m.lit) m.u.find(m.lit);
    if (m.depthOnly) {
        m.depthModel = glGetUniformLocation(m.depthOnly, "uModel");
        m.depthViewProjection = glGetUniformLocation(m.depthOnly, "uViewProjection");
    }
    if (m.overlay) {
        m.overlayScreen = glGetUniformLocation(m.overlay, "uScreen");
        m.overlayTexture = glGetUniformLocation(m.overlay, "uTexture");
    }
    glGenSamplers(1, &m.repeatSampler);
    glSamplerParameteri(m.repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m.repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(m.repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(m.repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &m.clampSampler);
    glSamplerParameteri(m.clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m.clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m.clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m.clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenVertexArrays(1, &m.overlayVao);
    glGenBuffers(1, &m.overlayVbo);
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
}

Renderer::~Renderer() {
    Impl& m = *impl_;
    // MeshRenderers outlive no renderer's batches: forget which batch holds them.
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) r->batch_ = 0;
    MeshRenderer::leftBatches().clear();
    if (!m.context) return;
    m.context->makeCurrent();
    if (m.lastFrame) glDeleteSync(m.lastFrame);
    for (auto& [id, b] : m.batches) release(b.gpu);
    if (m.lit) glDeleteProgram(m.lit);
    if (m.overlay) glDeleteProgram(m.overlay);
    if (m.depthOnly) glDeleteProgram(m.depthOnly);
    if (m.brightness) glDeleteProgram(m.brightness);
    if (m.frameCopy) glDeleteTextures(1, &m.frameCopy);
    glDeleteVertexArrays(1, &m.emptyVao);
    glDeleteSamplers(1, &m.repeatSampler);
    glDeleteSamplers(1, &m.clampSampler);
    glDeleteVertexArrays(1, &m.overlayVao);
    glDeleteBuffers(1, &m.overlayVbo);
    if (m.fbo) {
        glDeleteFramebuffers(1, &m.fbo);
        glDeleteRenderbuffers(1, &m.colorBuffer);
        glDeleteRenderbuffers(1, &m.depthBuffer);
    }
}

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

void Renderer::frameSubmitted() {
    Impl& m = *impl_;
    if (!m.context) return;
    m.context->makeCurrent();
    if (m.lastFrame) {
        glClientWaitSync(m.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
        glDeleteSync(m.lastFrame);
    }
    m.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

bool Renderer::ready() const {
    return impl_->lit && impl_->overlay;
}
const Renderer::Stats& Renderer::stats() const {
    return impl_->stats;
}

void Renderer::Impl::upload(Batch& b, const std::vector<MeshRenderer*>& members) {
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    b.bounds = {Vec3(std::numeric_limits<float>::max()),
                Vec3(std::numeric_limits<float>::lowest())};
    for (MeshRenderer* r : members) {
        const Mesh& mesh = *r->mesh;
        const Mat4 model = r->transform().localToWorldMatrix();
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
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
            idx.push_back(base + mi[t + (mirrored ? 2 : 1)]);
            idx.push_back(base + mi[t + (mirrored ? 1 : 2)]);
        }
    }
    engine::upload(b.gpu, v, idx);
    b.members = static_cast<int>(members.size());
}

void Renderer::Impl::updateBatches(std::vector<MeshRenderer*>& dynamic,
                                   std::vector<MeshRenderer*>& transparent) {
    std::unordered_set<std::uint64_t> dirty(MeshRenderer::leftBatches().begin(),
                                            MeshRenderer::leftBatches().end());
    MeshRenderer::leftBatches().clear();
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        if (r->gameObject().world() != world || !r->mesh) {
            if (r->batch_) dirty.insert(std::exchange(r->batch_, 0));
            continue;
        }
        const MaterialRef& mat = r->sharedMaterial();
        const auto version = r->transform().worldVersion();
        const bool same = version == r->seenVersion_ && mat.get() == r->seenMaterial_ &&
                          r->mesh.get() == r->seenMesh_;
        if (r->batch_) {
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
            const Vec3 c = r->worldBounds().centre() / kBatchCell;
            const BatchKey key{mat.get(), static_cast<int>(std::floor(c.x)),
                               static_cast<int>(std::floor(c.y)),
                               static_cast<int>(std::floor(c.z))};
            auto [it, added] = batchIds.emplace(key, nextBatch);
            if (added) {
                Batch& b = batches[nextBatch];
                b.key = key;
                b.material = mat;
                ++nextBatch;
            }
            r->batch_ = it->second;
            dirty.insert(it->second);
        } else {
            dynamic.push_back(r);
        }
    }
    if (dirty.empty()) return;
    std::unordered_map<std::uint64_t, std::vector<MeshRenderer*>> members;
    for (MeshRenderer* r : MeshRenderer::enabledRenderers())
        if (r->batch_ && dirty.count(r->batch_)) members[r->batch_].push_back(r);
    for (std::uint64_t id : dirty) {
        auto it = batches.find(id);
        if (it == batches.end()) continue;
        auto m = members.find(id);
        if (m == members.end()) {
            release(it->second.gpu);
            batchIds.erase(it->second.key);
            batches.erase(it);
            continue;
        }
        upload(it->second, m->second);
    }
}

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
            if (!directional) directional = l;
            continue;
        }
        const Vec3 p = l->transform().position();
        const float range = std::max(l->range, 1e-3f);
        if (!frustum.sees(p, range)) continue;
        (l->type == LightType::Spot ? spots : points).push_back({glm::length(p - eye) - range, l});
    }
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
        const float half = std::clamp(l.spotAngle, 0.1f, 179.0f) * 0.5f * kDeg2Rad;
        const float cosOuter = std::cos(half);
        const float cosInner = std::max(
            std::cos(half * (1.0f - std::clamp(l.spotSoftness, 0.0f, 1.0f))), cosOuter + 1e-4f);
        lights.spotPosition[i] = Vec4(l.transform().position(), std::max(l.range, 1e-3f));
        lights.spotDirection[i] = Vec4(l.transform().forward(), cosOuter);
        lights.spotColor[i] = Vec4(Vec3(l.color) * l.intensity(), cosInner);
    }
    lights.uploaded = ~0u;
    if (directional) {
        const Vec3 towards = -directional->transform().forward();
        glUniform3fv(u.directionalDirection, 1, glm::value_ptr(towards));
        const Vec3 c = Vec3(directional->color) * directional->intensity();
        glUniform3fv(u.directionalColor, 1, glm::value_ptr(c));
    } else {
        glUniform3f(u.directionalColor, 0, 0, 0);
    }
    const Color amb = RenderSettings::ambientColor();
    glUniform3f(u.ambient, amb.r, amb.g, amb.b);
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
    const Color fc = RenderSettings::fogColor();
    glUniform3f(u.fogColor, fc.r, fc.g, fc.b);
    const FogMode mode = RenderSettings::fogMode();
    glUniform4f(u.fog,
                mode == FogMode::None          ? 0.0f
                : mode == FogMode::Exponential ? 1.0f
                                               : 2.0f,
                RenderSettings::fogDensity(), RenderSettings::fogStart(), RenderSettings::fogEnd());
}

void Renderer::Impl::useLightsFor(const Bounds& b) {
    // Only the lights whose reach touches the surface's box are shaded for it.
    auto reaches = [&](const Vec4& posRange) {
        const Vec3 p(posRange);
        const Vec3 nearest = glm::clamp(p, b.min, b.max);
        return sqrMagnitude(nearest - p) < posRange.w * posRange.w;
    };
    unsigned mask = 0;
    for (int i = 0; i < lights.points; ++i)
        if (reaches(lights.pointPosition[i])) mask |= 1u << i;
    for (int i = 0; i < lights.spots; ++i)
        if (reaches(lights.spotPosition[i])) mask |= 1u << (kMaxPointLights + i);
    if (mask == lights.uploaded) return;
    lights.uploaded = mask;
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
    glUniform1i(u.pointCount, np);
    if (np) {
        glUniform4fv(u.pointPosition, np, glm::value_ptr(pp[0]));
        glUniform3fv(u.pointColor, np, glm::value_ptr(pc[0]));
    }
    glUniform1i(u.spotCount, ns);
    if (ns) {
        glUniform4fv(u.spotPosition, ns, glm::value_ptr(sp[0]));
        glUniform4fv(u.spotDirection, ns, glm::value_ptr(sd[0]));
        glUniform4fv(u.spotColor, ns, glm::value_ptr(sc[0]));
    }
}

void Renderer::Impl::setMaterial(const Material& m, const Material*& last) {
    if (&m == last) return;
    last = &m;
    const Texture& t = m.mainTexture ? *m.mainTexture : *Texture::white();
    glBindTexture(GL_TEXTURE_2D, textureId(t));
    glUniform4fv(u.color, 1, glm::value_ptr(m.color));
    glUniform3f(u.emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform4f(u.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                m.textureOffset.y);
}

void Renderer::render() {
    Impl& m = *impl_;
    m.stats = Stats{};
    if (!m.context) return;
    m.context->makeCurrent();
    m.world = world_;
    gpu::releaseQueued();
    m.bindTarget();

    Camera* cam = Camera::main();
    if (cam && cam->gameObject().world() != world_) cam = nullptr;
    const Color clear = cam ? cam->clearColor : Color(0, 0, 0, 1);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam || !m.lit) return;

    const Mat4 viewProjection = cam->projectionMatrix() * cam->viewMatrix();
    const Frustum frustum(viewProjection);
    const Vec3 eye = cam->transform().position();

    std::vector<MeshRenderer*> dynamic, transparent;
    m.updateBatches(dynamic, transparent);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our space is left-handed: a front face, seen by the eye, turns clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Opaque: merged batches and single renderers, grouped by texture then material.
    struct Draw {
        const Texture* texture;
        const Material* material;
        float distance;
        const Batch* batch;
        MeshRenderer* renderer;
        Bounds bounds;
    };
    std::vector<Draw> draws;
    draws.reserve(m.batches.size() + dynamic.size());
    for (auto& [id, b] : m.batches) {
        if (!b.gpu.count || !frustum.sees(b.bounds)) continue;
        draws.push_back({b.material->mainTexture.get(), b.material.get(),
                         glm::length(b.bounds.centre() - eye), &b, nullptr, b.bounds});
    }
    for (MeshRenderer* r : dynamic) {
        const Bounds wb = r->worldBounds();
        if (!frustum.sees(wb)) continue;
        const Material* mat = r->sharedMaterial().get();
        draws.push_back(
            {mat->mainTexture.get(), mat, glm::length(wb.centre() - eye), nullptr, r, wb});
    }

    const Mat4 identity(1.0f);
    const glm::mat3 identity3(1.0f);
    // Depth first, near to far: the lit pass then shades each pixel once.
    if (m.depthOnly && !draws.empty()) {
        std::sort(draws.begin(), draws.end(),
                  [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
        glUseProgram(m.depthOnly);
        glUniformMatrix4fv(m.depthViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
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
        glDepthMask(GL_FALSE);
    }
    std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        return std::tie(a.texture, a.material, a.distance) <
               std::tie(b.texture, b.material, b.distance);
    });

    glUseProgram(m.lit);
    glUniform1i(m.u.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, m.repeatSampler);
    glUniformMatrix4fv(m.u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    m.setLights(*cam, frustum);

    const Material* last = nullptr;
    bool identitySet = false;
    auto drawRenderer = [&](MeshRenderer& r) {
        const Mat4 model = r.transform().localToWorldMatrix();
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(m.u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(m.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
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
        m.setMaterial(*d.material, last);
        m.useLightsFor(d.bounds);
        if (d.batch) {
            if (!identitySet) {
                glUniformMatrix4fv(m.u.model, 1, GL_FALSE, glm::value_ptr(identity));
                glUniformMatrix3fv(m.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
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
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    if (!order.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (auto& [dist, r, bounds] : order) {
            m.setMaterial(*r->sharedMaterial(), last);
            m.useLightsFor(bounds);
            drawRenderer(*r);
            ++m.stats.transparentDraws;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    m.applyBrightness();
}

void Renderer::present() {
    Impl& m = *impl_;
    DrawList2D& list = DrawList2D::frame();
    if (!m.context || !m.overlay || list.quads().empty()) {
        list.clear();
        return;
    }
    m.context->makeCurrent();
    m.bindTarget();
    const auto& quads = list.quads();
    std::vector<OverlayVertex> v;
    v.reserve(quads.size() * 6);
    for (const Quad2D& q : quads) {
        const OverlayVertex a{q.min, q.uvMin, q.color};
        const OverlayVertex b{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, q.color};
        const OverlayVertex c{q.max, q.uvMax, q.color};
        const OverlayVertex d{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, q.color};
        v.insert(v.end(), {a, b, c, a, c, d});
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m.overlay);
    glUniform2f(m.overlayScreen, static_cast<float>(m.targetW), static_cast<float>(m.targetH));
    glUniform1i(m.overlayTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, m.clampSampler);
    glBindVertexArray(m.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(OverlayVertex)),
                 v.data(), GL_STREAM_DRAW);
    // One draw per run of quads with the same texture and clip rectangle, in the order added.
    size_t start = 0;
    while (start < quads.size()) {
        size_t end = start + 1;
        while (end < quads.size() && quads[end].texture == quads[start].texture &&
               quads[end].clip == quads[start].clip)
            ++end;
        const Quad2D& q = quads[start];
        const Texture& t = q.texture ? *q.texture : *Texture::white();
        glBindTexture(GL_TEXTURE_2D, textureId(t));
        const bool clipped = q.clip.z > q.clip.x && q.clip.w > q.clip.y;
        if (clipped) {
            glEnable(GL_SCISSOR_TEST);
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
}

std::vector<std::uint8_t> Renderer::readPixels(int& width, int& height) {
    Impl& m = *impl_;
    width = height = 0;
    if (!m.context || !m.targetW) return {};
    m.context->makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    width = m.targetW;
    height = m.targetH;
    std::vector<std::uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the frame is opaque
    return px;
}

bool Renderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    const auto px = readPixels(w, h);
    if (px.empty()) {
        Log::warning("Screenshot ", path, ": nothing has been drawn yet");
        return false;
    }
    return writePng(path, w, h, px);
}

namespace {
// Headless runs that draw get a renderer on an offscreen context; windows bring their own.
[[maybe_unused]] const bool installed = [] {
    Runtime::addInstaller(30, [](Runtime& rt) {
        if (!rt.options().headless || !rt.options().render) return;
        if (auto ctx = GraphicsContext::offscreen())
            rt.world().addModule(std::make_unique<Renderer>(std::move(ctx)));
    });
    return true;
}();
}  // namespace

}  // namespace engine
