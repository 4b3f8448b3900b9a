/*
 * Reads a binary glTF file into joints, one merged mesh, skin weights and clips, and poses the
 * result. parse checks the header and the JSON, lets tinygltf split the file up, then has a
 * Builder walk the node tree; the skin's joints are settled next, because the vertices and clips
 * added afterwards refer to them. Geometry is worked out in glTF's space and mirrored in x on the
 * way out. Helpers report trouble by throwing, and parse turns that into a null model and a text.
 * For playback, sample fills a Pose, blendPose may mix in another, skinMatrices turns it into
 * matrices, and skinVertices applies them.
 */
#include "engine/render/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Json.h"

namespace engine {
namespace {

namespace tg = tinygltf;

// Far past any figure or prop of ours; bounds what a broken file can make us allocate.
constexpr std::size_t kMaxVertices = std::size_t(1) << 20;
// Limit for the keys of a single channel: 1,048,576.
constexpr std::size_t kMaxKeys = std::size_t(1) << 20;
// visit calls itself once per level, so this bounds how deep the stack goes.
constexpr int kMaxNodeDepth = 128;

// Not a std::exception, so parse has a separate handler for it; it does not get out of parse.
struct Failure {
    std::string why;
};
// Ends the reading of a file from however deep in the helpers; parse puts the file's name in front
// of the reason.
[[noreturn]] void fail(const std::string& why) {
    throw Failure{why};
}

// Mirrors glTF's right-handed space into ours.
Vec3 mirror(Vec3 v) {
    return {-v.x, v.y, v.z};
}
// A mirrored turn keeps the x part of its axis and reverses y and z. A quarter turn about y that
// takes +z to +x becomes one that takes +z to -x.
Quat mirror(Quat q) {
    return Quat(q.w, q.x, -q.y, -q.z);
}
// s undoes itself, so this mirrors a point back, applies m and mirrors it again. It also means
// mirror(a) * mirror(b) equals mirror(a * b): chains can be multiplied in glTF space and mirrored
// once at the end.
Mat4 mirror(const Mat4& m) {
    const Mat4 s = glm::scale(Mat4(1.0f), Vec3(-1, 1, 1));
    return s * m * s;
}

// Applied to a point from the right: scale, then rotation, then translation, the order glTF sets
// for a node.
Mat4 trs(Vec3 t, Quat r, Vec3 s) {
    return glm::translate(Mat4(1.0f), t) * glm::mat4_cast(r) * glm::scale(Mat4(1.0f), s);
}

// Other types give 0, which no caller asks for, so readAccessor refuses them.
int componentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

// An accessor's values as floats (integers as they are; normalized integers scaled to 0..1 or
// -1..1), every offset and size checked against its buffer.
std::vector<float> readAccessor(const tg::Model& g, int index, int components, const char* what) {
    const std::string label = std::string(what) + " data";
    if (index < 0 || index >= static_cast<int>(g.accessors.size()))
        fail(label + " names accessor " + std::to_string(index) + ", which the file lacks");
    const tg::Accessor& a = g.accessors[static_cast<size_t>(index)];
    if (componentCount(a.type) != components)
        fail(label + " has " + std::to_string(componentCount(a.type)) + " components, not " +
             std::to_string(components));
    if (a.sparse.isSparse) fail(label + " is sparse, which is not supported");
    // Comes before the vector is made, so that a count written in the file cannot ask for any
    // amount of memory.
    if (a.count > kMaxVertices * 4) fail(label + " has too many values");
    std::vector<float> out(a.count * static_cast<size_t>(components), 0.0f);
    // An empty accessor ends here, before a.count - 1 below could wrap round; it needs no buffer
    // view.
    if (a.count == 0) return out;
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g.bufferViews.size()))
        fail(label + " has no buffer view");
    const tg::BufferView& view = g.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(g.buffers.size()))
        fail(label + " has no buffer");
    const std::vector<unsigned char>& buf = g.buffers[static_cast<size_t>(view.buffer)].data;
    size_t size = 0;
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1; break;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: size = 4; break;
        default: fail(label + " has an unsupported component type");
    }
    const size_t element = size * static_cast<size_t>(components);
    // A stride of 0 means tightly packed. Positions interleaved with normals have elements of 12
    // bytes and a stride of 24: three of them start at 0, 24 and 48, and the last ends at 60.
    const size_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element) fail(label + " has a stride shorter than one element");
    const size_t viewEnd = view.byteOffset + view.byteLength;
    if (viewEnd < view.byteOffset || viewEnd > buf.size())
        fail(label + " has a buffer view past the end of its buffer");
    const size_t first = view.byteOffset + a.byteOffset;
    if (first < view.byteOffset || (a.count - 1) > (std::numeric_limits<size_t>::max() - first - element) / stride ||
        first + stride * (a.count - 1) + element > viewEnd)
        fail(label + " runs past the end of its buffer view");
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = buf.data() + first + stride * i;
        for (int c = 0; c < components; ++c, p += size) {
            float v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    // Signed bytes reach -128, which over 127 falls just below -1; the clamp makes
                    // both -128 and -127 give -1. Shorts below work the same way.
                    const auto x = static_cast<std::int8_t>(*p);
                    v = a.normalized ? std::max(x / 127.0f, -1.0f) : x;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = a.normalized ? *p / 255.0f : *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t x;
                    // Copied byte by byte because p need not be aligned for the type.
                    std::memcpy(&x, p, 2);
                    v = a.normalized ? std::max(x / 32767.0f, -1.0f) : x;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t x;
                    std::memcpy(&x, p, 2);
                    v = a.normalized ? x / 65535.0f : x;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t x;
                    std::memcpy(&x, p, 4);
                    v = static_cast<float>(x);
                    break;
                }
                // Just floats get here, the size switch having refused other types. Infinity and
                // NaN stop the file now, so the comparisons made on these values later behave.
                default:
                    std::memcpy(&v, p, 4);
                    if (!std::isfinite(v)) fail(label + " holds a value that is not a number");
            }
            out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = v;
        }
    }
    return out;
}

// Integer data (indices, joint numbers) read exactly, not through float.
std::vector<std::uint32_t> readIndices(const tg::Model& g, int index) {
    // at() throws for a number past the list; parse catches that with the library's other
    // exceptions.
    const tg::Accessor& a = g.accessors.at(static_cast<size_t>(index));
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        fail("index data must be unsigned integers");
    // Numbers of 8 and 16 bits go through float without loss. 32-bit ones may not: 16,777,217 is
    // the first whole number a float cannot hold.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        const auto f = readAccessor(g, index, 1, "index");
        return {f.begin(), f.end()};
    }
    // 32-bit values do not all fit a float: read the words themselves.
    readAccessor(g, index, 1, "index");  // checks the bounds
    const tg::BufferView& view = g.bufferViews[static_cast<size_t>(a.bufferView)];
    const auto& buf = g.buffers[static_cast<size_t>(view.buffer)].data;
    const size_t stride = view.byteStride ? view.byteStride : 4;
    std::vector<std::uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i], buf.data() + view.byteOffset + a.byteOffset + stride * i, 4);
    return out;
}

Mat4 nodeLocal(const tg::Node& n) {
    // A full matrix takes the place of the separate parts. Both glTF and glm store columns first,
    // so number k goes to column k / 4, row k % 4: number 12 is the x of the translation.
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int k = 0; k < 16; ++k) {
            const double v = n.matrix[static_cast<size_t>(k)];
            if (!std::isfinite(v) || std::fabs(v) > 1e6) fail("a node's matrix is out of range");
            m[k / 4][k % 4] = static_cast<float>(v);
        }
        return m;
    }
    // Parts the node leaves out keep these values, which change nothing.
    Vec3 t(0), s(1);
    Quat r = kIdentityQuat;
    auto num = [](double v) {
        if (!std::isfinite(v) || std::fabs(v) > 1e6) fail("a node's placement is out of range");
        return static_cast<float>(v);
    };
    if (n.translation.size() == 3) t = Vec3(num(n.translation[0]), num(n.translation[1]), num(n.translation[2]));
    if (n.scale.size() == 3) s = Vec3(num(n.scale[0]), num(n.scale[1]), num(n.scale[2]));
    if (n.rotation.size() == 4) {
        // glTF writes x, y, z, w, while this constructor takes w first.
        r = Quat(num(n.rotation[3]), num(n.rotation[0]), num(n.rotation[1]), num(n.rotation[2]));
        const float len = glm::length(r);
        // A quaternion of almost no length has no direction to keep, so it counts as no turn.
        r = len > 1e-6f ? r / len : kIdentityQuat;
    }
    return trs(t, r, s);
}

// Splits a placement back into the parts trs takes. It expects rotation times scale without shear:
// the scale is read from the lengths of the columns, which are not negative.
void decompose(const Mat4& m, Vec3& t, Quat& r, Vec3& s) {
    t = Vec3(m[3]);
    s = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    // The floor keeps the division finite for an axis scaled to nothing.
    const Vec3 x = Vec3(m[0]) / std::max(s.x, 1e-6f);
    const Vec3 y = Vec3(m[1]) / std::max(s.y, 1e-6f);
    const Vec3 z = Vec3(m[2]) / std::max(s.z, 1e-6f);
    const glm::mat3 rot(x, y, z);
    r = glm::normalize(glm::quat_cast(rot));
}

// State shared by the steps of parse. visit fills parent, global and visitOrder; skin must be set
// before a skinned primitive is added, and jointOfNode before clips are read. vertices, indices
// and weights grow with each primitive.
struct Builder {
    const tg::Model& g;
    std::vector<int> parent;         // of each node, -1 for none
    std::vector<Mat4> global;        // in glTF space
    std::vector<int> visitOrder;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SkinWeights> weights;
    std::vector<int> jointOfNode;    // our joint index, -1 when not a joint
    int skin = -1;

    explicit Builder(const tg::Model& model)
        : g(model), parent(model.nodes.size(), -1), global(model.nodes.size(), Mat4(1.0f)),
          jointOfNode(model.nodes.size(), -1) {}

    // Depth first, noting a node before its children, so visitOrder has parents ahead of their
    // descendants. parse relies on that for the order of joints.
    void visit(int node, const Mat4& above, int depth, std::vector<bool>& seen) {
        if (node < 0 || node >= static_cast<int>(g.nodes.size()))
            fail("a scene or node names node " + std::to_string(node) + ", which the file lacks");
        // Reaching a node twice means a loop or two parents. Either would make its placement
        // ambiguous, and a loop would not end.
        if (seen[static_cast<size_t>(node)]) fail("its nodes do not form a tree");
        if (depth > kMaxNodeDepth) fail("its nodes nest too deep");
        seen[static_cast<size_t>(node)] = true;
        global[static_cast<size_t>(node)] = above * nodeLocal(g.nodes[static_cast<size_t>(node)]);
        visitOrder.push_back(node);
        for (int child : g.nodes[static_cast<size_t>(node)].children) {
            // Checked here because the parent is written before the call below refuses a child the
            // file lacks.
            if (child >= 0 && child < static_cast<int>(g.nodes.size()))
                parent[static_cast<size_t>(child)] = node;
            visit(child, global[static_cast<size_t>(node)], depth + 1, seen);
        }
    }

    // Appends one primitive to the shared arrays, moved by place and mirrored. With skinned set it
    // also appends a weight entry per vertex, so weights stays in step with vertices.
    void addPrimitive(const tg::Primitive& p, const Mat4& place, bool skinned) {
        // A mode of -1 stands for none given, which glTF reads as triangles.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
            fail("a mesh is not a list of triangles");
        auto attr = [&](const char* key) {
            auto it = p.attributes.find(key);
            return it == p.attributes.end() ? -1 : it->second;
        };
        if (attr("POSITION") < 0) fail("a mesh has no positions");
        const auto pos = readAccessor(g, attr("POSITION"), 3, "position");
        const size_t n = pos.size() / 3;
        // Counts what earlier primitives added as well, so the limit is for the whole model.
        if (vertices.size() + n > kMaxVertices) fail("it has too many vertices");
        std::vector<float> nor, uv, joints, wts;
        if (attr("NORMAL") >= 0) nor = readAccessor(g, attr("NORMAL"), 3, "normal");
        if (attr("TEXCOORD_0") >= 0) uv = readAccessor(g, attr("TEXCOORD_0"), 2, "texture coordinate");
        if (skinned) {
            if (attr("JOINTS_0") < 0 || attr("WEIGHTS_0") < 0)
                fail("a skinned mesh has no joints or weights");
            joints = readAccessor(g, attr("JOINTS_0"), 4, "joint");
            wts = readAccessor(g, attr("WEIGHTS_0"), 4, "weight");
            // Four joints and four weights for each position: 100 positions need 400 of both.
            if (joints.size() != pos.size() / 3 * 4 || wts.size() != joints.size())
                fail("a skinned mesh's joints or weights do not match its positions");
        }
        if ((!nor.empty() && nor.size() != pos.size()) || (!uv.empty() && uv.size() / 2 != n))
            fail("a mesh's normals or texture coordinates do not match its positions");
        // Normals need the inverse transpose to stay upright on a surface that is scaled unevenly.
        // Stretched by 2 in x, the slope (1,-1,0) becomes (2,-1,0) and its normal (1,1,0) becomes
        // (0.5,1,0): still at right angles.
        const glm::mat3 normalPlace = glm::transpose(glm::inverse(glm::mat3(place)));
        // Indices in the file count from this primitive's first vertex; base shifts them to their
        // place in the merged array.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (size_t k = 0; k < n; ++k) {
            Vertex v;
            v.position = mirror(Vec3(place * Vec4(pos[3 * k], pos[3 * k + 1], pos[3 * k + 2], 1)));
            if (!nor.empty())
                v.normal = mirror(normalizedOrZero(normalPlace * Vec3(nor[3 * k], nor[3 * k + 1], nor[3 * k + 2])));
            else
                v.normal = Vec3(0);
            // glTF's texture rows run top down, ours bottom up.
            if (!uv.empty()) v.uv = Vec2(uv[2 * k], 1 - uv[2 * k + 1]);
            if (!isSaneValue(v.position.x) || !isSaneValue(v.position.y) || !isSaneValue(v.position.z))
                fail("a vertex lies out of range");
            vertices.push_back(v);
            if (skinned) {
                SkinWeights w;
                float sum = 0;
                for (int c = 0; c < 4; ++c) {
                    const float j = joints[4 * k + static_cast<size_t>(c)];
                    const int count = static_cast<int>(g.skins[static_cast<size_t>(skin)].joints.size());
                    if (j < 0 || j >= static_cast<float>(count))
                        fail("a vertex names joint " + std::to_string(static_cast<long long>(j)) +
                             ", which the skin lacks");
                    // Still the skin's own number for the joint; parse changes it to ours once the
                    // whole mesh is in.
                    w.joints[static_cast<size_t>(c)] = static_cast<std::uint8_t>(j);
                    // Negative weights count as none.
                    w.weights[c] = std::max(0.0f, wts[4 * k + static_cast<size_t>(c)]);
                    sum += w.weights[c];
                }
                // Makes the weights add up to 1: (2,1,1,0) becomes (0.5,0.25,0.25,0). A vertex
                // without weight goes wholly to its first joint, because skinVertices takes a sum
                // of 0 to mean an unskinned part.
                if (sum > 1e-6f) w.weights /= sum;
                else w.weights = Vec4(1, 0, 0, 0);
                weights.push_back(w);
            }
        }
        std::vector<std::uint32_t> idx;
        if (p.indices >= 0) {
            idx = readIndices(g, p.indices);
        } else {
            // Without indices the vertices are used in the order they come.
            idx.resize(n);
            for (size_t k = 0; k < n; ++k) idx[k] = static_cast<std::uint32_t>(k);
        }
        if (idx.size() % 3 != 0) fail("a mesh's indices do not come in threes");
        // With base 100 the corners 0, 1, 2 are stored as 100, 102, 101.
        for (size_t t = 0; t < idx.size(); t += 3) {
            for (size_t c = 0; c < 3; ++c)
                if (idx[t + c] >= n) fail("a mesh's index points past its vertices");
            // Mirroring turns the triangle over: swap two corners to keep its front.
            indices.insert(indices.end(), {base + idx[t], base + idx[t + 2], base + idx[t + 1]});
        }
        if (nor.empty())
            for (size_t t = 0; t < idx.size(); t += 3) {
                // Takes the corners in the swapped order they were stored in, so the sum points
                // out of the front of the mirrored triangle. Larger triangles weigh more, as their
                // cross product is longer.
                Vertex& a = vertices[base + idx[t]];
                Vertex& b = vertices[base + idx[t + 2]];
                Vertex& c = vertices[base + idx[t + 1]];
                const Vec3 f = glm::cross(b.position - a.position, c.position - a.position);
                a.normal += f;
                b.normal += f;
                c.normal += f;
            }
        // Starts at base, so normals of earlier primitives are left alone.
        if (nor.empty())
            for (size_t k = base; k < vertices.size(); ++k)
                vertices[k].normal = normalizedOrZero(vertices[k].normal);
    }
};

// Pictures inside the file are not decoded; returning true lets the load go on without them.
bool ignoreImage(tg::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                 int, void*) {
    return true;
}
// This and the next three stand in for tinygltf's file access: no file exists, paths stay as
// written, and reading or writing fails. A model has to bring its data in its own file.
bool noFile(const std::string&, void*) {
    return false;
}
std::string samePath(const std::string& path, void*) {
    return path;
}
bool refuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err = "it refers to the file \"" + path + "\" outside it";
    return false;
}
bool refuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// Fits the library's messages, which can span lines, into one: "a", newline, "b", newline becomes
// "a;b".
std::string oneLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    std::replace(s.begin(), s.end(), '\n', ';');
    return s;
}

// Needs jointOfNode filled in, since channels name nodes and our clips name joints. Channels that
// move something else are passed over; broken data in the others fails the whole file.
void readAnimations(const tg::Model& g, const Builder& b, Model& m) {
    for (const tg::Animation& a : g.animations) {
        ModelClip clip;
        // A nameless clip is called after its place in the list: the first would be "clip0".
        clip.name = a.name.empty() ? "clip" + std::to_string(m.clips.size()) : a.name;
        // An extra "wrap" of "once" stops the clip at its end and other text makes it loop;
        // without that extra the default of ModelClip stands.
        if (a.extras.IsObject() && a.extras.Has("wrap") && a.extras.Get("wrap").IsString())
            clip.loop = a.extras.Get("wrap").Get<std::string>() != "once";
        for (const tg::AnimationChannel& ch : a.channels) {
            if (ch.target_node < 0 || ch.target_node >= static_cast<int>(g.nodes.size())) continue;
            const int joint = b.jointOfNode[static_cast<size_t>(ch.target_node)];
            if (joint < 0) continue;  // moves a node that is not a joint: nothing of ours
            ModelChannel out;
            out.joint = joint;
            int comps = 3;
            if (ch.target_path == "translation") out.path = ModelChannel::Path::Translation;
            else if (ch.target_path == "rotation") out.path = ModelChannel::Path::Rotation, comps = 4;
            else if (ch.target_path == "scale") out.path = ModelChannel::Path::Scale;
            else continue;  // morph weights
            if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size()))
                fail("animation \"" + clip.name + "\" names a sampler it lacks");
            const tg::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
            out.times = readAccessor(g, s.input, 1, "key time");
            const auto vals = readAccessor(g, s.output, comps, "key value");
            if (out.times.empty() || out.times.size() > kMaxKeys)
                fail("animation \"" + clip.name + "\" has a channel without keys");
            // Equal neighbours are let through; a time that goes back is not, because sample
            // searches the keys by halving and needs them sorted.
            for (size_t k = 0; k < out.times.size(); ++k)
                if (out.times[k] < 0 || (k && out.times[k] < out.times[k - 1]))
                    fail("animation \"" + clip.name + "\" has key times that do not rise");
            const bool cubic = s.interpolation == "CUBICSPLINE";
            out.step = s.interpolation == "STEP";
            // A cubic key stores three entries: incoming tangent, value, outgoing tangent.
            const size_t per = cubic ? 3 : 1;
            // Checked before the loop below indexes vals: 5 cubic rotation keys need 5 * 3 * 4 =
            // 60 numbers.
            if (vals.size() != out.times.size() * per * static_cast<size_t>(comps))
                fail("animation \"" + clip.name + "\" has as many values as keys");
            for (size_t k = 0; k < out.times.size(); ++k) {
                // A cubic key's tangents are left out: its value is blended linearly.
                const float* v = vals.data() + (k * per + (cubic ? 1 : 0)) * static_cast<size_t>(comps);
                if (out.path == ModelChannel::Path::Rotation) {
                    // Mirrored like the joints' rest places, since sample puts these values in
                    // their stead.
                    Quat q = mirror(Quat(v[3], v[0], v[1], v[2]));
                    const float len = glm::length(q);
                    q = len > 1e-6f ? q / len : kIdentityQuat;
                    // Stored as x, y, z, w; sample must put w first again when it rebuilds the
                    // quaternion.
                    out.values.emplace_back(q.x, q.y, q.z, q.w);
                } else if (out.path == ModelChannel::Path::Translation) {
                    out.values.emplace_back(mirror(Vec3(v[0], v[1], v[2])), 0);
                } else {
                    // Scale along the axes is the same after mirroring, so it is kept as it is.
                    out.values.emplace_back(v[0], v[1], v[2], 0);
                }
            }
            // The times are sorted, so the last is the channel's latest; the clip lasts as long as
            // its longest channel.
            clip.length = std::max(clip.length, out.times.back());
            clip.channels.push_back(std::move(out));
        }
        m.clips.push_back(std::move(clip));
    }
}

}  // namespace

std::shared_ptr<Model> Model::parse(const std::uint8_t* data, std::size_t size,
                                    const std::string& name, std::string& error) {
    const std::string prefix = "model file \"" + name + "\": ";
    // A header of 12 bytes and the first chunk's length and type, 4 bytes each, make the 20 that
    // are read below.
    if (size < 20 || std::memcmp(data, "glTF", 4) != 0) {
        error = prefix + "not a binary glTF file";
        return nullptr;
    }
    if (size > Assets::kMaxFileBytes) {
        error = prefix + "too large";
        return nullptr;
    }
    // The JSON chunk goes through our own depth-limited check first, so that no nesting a
    // file makes can run the parser's recursion deep.
    std::uint32_t jsonLength = 0, jsonType = 0;
    std::memcpy(&jsonLength, data + 12, 4);
    std::memcpy(&jsonType, data + 16, 4);
    // size is at least 20 here, so the subtraction cannot wrap round.
    if (jsonType != 0x4E4F534A || jsonLength > size - 20) {
        error = prefix + "its first chunk is not JSON of the length it says";
        return nullptr;
    }
    std::string jsonError;
    if (!parseJson(std::string(reinterpret_cast<const char*>(data) + 20, jsonLength), jsonError)) {
        error = prefix + "its JSON is broken: " + jsonError;
        return nullptr;
    }

    tg::TinyGLTF loader;
    loader.SetImageLoader(ignoreImage, nullptr);
    loader.SetFsCallbacks({noFile, samePath, refuseRead, refuseWrite, nullptr});
    loader.SetStoreOriginalJSONForExtrasAndExtensions(false);
    tg::Model g;
    std::string err, warn;
    bool ok = false;
    // The library may throw as well as return false; both end in the same error below.
    try {
        ok = loader.LoadBinaryFromMemory(&g, &err, &warn, data, static_cast<unsigned>(size));
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        error = prefix + (err.empty() ? "unreadable" : oneLine(err));
        return nullptr;
    }
    try {
        auto m = std::make_shared<Model>();
        m->name = name;
        Builder b(g);
        std::vector<bool> seen(g.nodes.size(), false);
        std::vector<int> roots;
        // Starts from the default scene, or the first if none valid is named. A file without
        // scenes starts from the nodes that are no one's child.
        if (!g.scenes.empty()) {
            const int s = g.defaultScene >= 0 && g.defaultScene < static_cast<int>(g.scenes.size())
                              ? g.defaultScene
                              : 0;
            roots = g.scenes[static_cast<size_t>(s)].nodes;
        } else {
            for (size_t k = 0; k < g.nodes.size(); ++k) {
                bool child = false;
                for (const auto& n : g.nodes)
                    child = child || std::find(n.children.begin(), n.children.end(),
                                               static_cast<int>(k)) != n.children.end();
                if (!child) roots.push_back(static_cast<int>(k));
            }
        }
        // From here on placements, parents and visitOrder are known; nodes that no root leads to
        // take no part.
        for (int r : roots) b.visit(r, Mat4(1.0f), 0, seen);

        // The skin: one for the whole file.
        for (int node : b.visitOrder) {
            const tg::Node& n = g.nodes[static_cast<size_t>(node)];
            // A skin counts when a mesh is drawn with it; others in the file are ignored.
            if (n.mesh < 0 || n.skin < 0) continue;
            if (n.skin >= static_cast<int>(g.skins.size())) fail("a node names a skin the file lacks");
            if (b.skin >= 0 && b.skin != n.skin) fail("it has more than one skin");
            b.skin = n.skin;
        }
        if (b.skin >= 0) {
            const tg::Skin& s = g.skins[static_cast<size_t>(b.skin)];
            if (s.joints.empty() || static_cast<int>(s.joints.size()) > kMaxJoints)
                fail("its skin has " + std::to_string(s.joints.size()) + " joints (1 to " +
                     std::to_string(kMaxJoints) + " are drawn)");
            std::vector<float> ibm;
            if (s.inverseBindMatrices >= 0) {
                ibm = readAccessor(g, s.inverseBindMatrices, 16, "inverse bind matrix");
                // More matrices than joints are accepted, and the surplus is not read.
                if (ibm.size() < s.joints.size() * 16) fail("its skin has too few inverse bind matrices");
            }
            // Joints in tree order (parents first), each skin joint mapped to ours.
            std::vector<int> order;
            // Goes through the scene's order rather than the skin's list, which need not put
            // parents first.
            for (int node : b.visitOrder)
                if (std::find(s.joints.begin(), s.joints.end(), node) != s.joints.end())
                    order.push_back(node);
            // A joint listed twice is found once, and one outside the scene not at all, so either
            // makes the counts differ. Past this check the skin's node numbers can index our
            // arrays.
            if (order.size() != s.joints.size())
                fail("its skin's joints are not all distinct nodes of the scene");
            // If the skin lists nodes 7 and 3, and 3 is the parent of 7, then node 3 becomes joint
            // 0 and node 7 joint 1.
            for (size_t k = 0; k < order.size(); ++k) b.jointOfNode[static_cast<size_t>(order[k])] = static_cast<int>(k);
            for (int node : order) {
                ModelJoint j;
                const tg::Node& n = g.nodes[static_cast<size_t>(node)];
                j.name = n.name;
                // Climbs past nodes that are not joints to the nearest joint above; -1 means there
                // is none.
                int up = b.parent[static_cast<size_t>(node)];
                while (up >= 0 && b.jointOfNode[static_cast<size_t>(up)] < 0) up = b.parent[static_cast<size_t>(up)];
                if (up >= 0) {
                    j.parent = b.jointOfNode[static_cast<size_t>(up)];
                    // Nodes between a joint and its parent joint are folded into its rest place.
                    const Mat4 between = glm::inverse(b.global[static_cast<size_t>(up)]) *
                                         b.global[static_cast<size_t>(node)];
                    decompose(mirror(between), j.translation, j.rotation, j.scale);
                } else {
                    // What lies above a topmost joint goes into rootPlacement and stays apart from
                    // the joint's own place, because a clip replaces the latter and must not lose
                    // the former.
                    const int p = b.parent[static_cast<size_t>(node)];
                    j.rootPlacement = mirror(p >= 0 ? b.global[static_cast<size_t>(p)] : Mat4(1.0f));
                    decompose(mirror(nodeLocal(n)), j.translation, j.rotation, j.scale);
                }
                // The matrices follow the skin's list, not our order: in the case of nodes 7 and
                // 3, our joint 1 reads matrix 0.
                const size_t skinIndex = static_cast<size_t>(
                    std::find(s.joints.begin(), s.joints.end(), node) - s.joints.begin());
                if (!ibm.empty()) {
                    Mat4 inv;
                    for (int k = 0; k < 16; ++k) inv[k / 4][k % 4] = ibm[skinIndex * 16 + static_cast<size_t>(k)];
                    j.inverseBind = mirror(inv);
                }
                m->joints.push_back(j);
            }
        }

        for (int node : b.visitOrder) {
            const tg::Node& n = g.nodes[static_cast<size_t>(node)];
            // Cameras, joints and other nodes without a mesh add no vertices.
            if (n.mesh < 0) continue;
            if (n.mesh >= static_cast<int>(g.meshes.size())) fail("a node names a mesh the file lacks");
            // glTF has a skinned mesh placed by its joints alone, so its node's own placement is
            // left out; a rigid mesh gets its node's full placement.
            const bool skinned = n.skin >= 0;
            for (const tg::Primitive& p : g.meshes[static_cast<size_t>(n.mesh)].primitives)
                b.addPrimitive(p, skinned ? Mat4(1.0f) : b.global[static_cast<size_t>(node)], skinned);
            // Gives rigid vertices default entries at once, so that the weights of a skinned mesh
            // added next line up with its vertices.
            if (!skinned && b.skin >= 0) b.weights.resize(b.vertices.size());  // unskinned parts stay put
        }
        if (b.vertices.empty()) fail("it has no triangles");
        if (b.skin >= 0) {
            // Skin joint numbers to ours.
            const tg::Skin& s = g.skins[static_cast<size_t>(b.skin)];
            b.weights.resize(b.vertices.size());
            // Has to run once, after the last primitive: a number already changed would be looked
            // up again as a skin number.
            for (SkinWeights& w : b.weights)
                for (auto& j : w.joints) j = static_cast<std::uint8_t>(b.jointOfNode[static_cast<size_t>(s.joints[j])]);
            m->skin = std::move(b.weights);
            // Channels are kept for joints alone, so a file without a skin has its animations left
            // unread.
            readAnimations(g, b, *m);
        }
        m->mesh = Mesh::fromData(std::move(b.vertices), std::move(b.indices), name);
        return m;
    } catch (const Failure& f) {
        // The half-built model is dropped; the caller gets null and the reason.
        error = prefix + f.why;
        return nullptr;
    } catch (const std::exception& e) {
        error = prefix + e.what();
        return nullptr;
    }
}

std::shared_ptr<const Model> Model::load(const std::string& name, std::string& error) {
    // Weak references: users of one file share a model while any of them holds it, and it is read
    // again after that. A failed read is not stored, so the next call tries afresh.
    static std::unordered_map<std::string, std::weak_ptr<const Model>> cache;
    if (auto it = cache.find(name); it != cache.end())
        if (auto m = it->second.lock()) return m;
    auto bytes = Assets::readText(name);
    if (!bytes) {
        error = "model file \"" + name + "\" not found";
        return nullptr;
    }
    std::shared_ptr<const Model> m =
        parse(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), name, error);
    if (m) cache[name] = m;
    return m;
}

// The first clip of exactly this name, or null. The pointer is into clips and lasts no longer than
// the model and that list.
const ModelClip* Model::findClip(const std::string& clipName) const {
    for (const auto& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

// One entry per joint, in the order of joints, which the other pose functions index by.
Pose Model::restPose() const {
    Pose p;
    for (const auto& j : joints) {
        p.translation.push_back(j.translation);
        p.rotation.push_back(j.rotation);
        p.scale.push_back(j.scale);
    }
    return p;
}

void Model::sample(const ModelClip& clip, double time, Pose& out) const {
    // Begins with the rest pose, so a joint or part without a channel in this clip keeps its rest
    // value and nothing of out's earlier content remains.
    out = restPose();
    double t = time;
    if (clip.length > 0) {
        // fmod keeps the sign, so negative times are moved up: in a looping clip of length 2, time
        // 5 gives 1 and -0.5 gives 1.5. A clip that does not loop holds its first or last moment.
        if (clip.loop) t = std::fmod(t, static_cast<double>(clip.length)), t = t < 0 ? t + clip.length : t;
        else t = std::clamp(t, 0.0, static_cast<double>(clip.length));
    } else {
        t = 0;
    }
    const auto ft = static_cast<float>(t);
    for (const ModelChannel& ch : clip.channels) {
        // The first key later than ft. With keys at 0, 1, 2 and ft 1.25 it is key 2, so the value
        // lies between keys 1 and 2 at f = 0.25.
        const auto hi = std::upper_bound(ch.times.begin(), ch.times.end(), ft) - ch.times.begin();
        Vec4 v;
        // Before the first key its value holds, and after the last key that one's. Both exist,
        // since readAnimations refuses a channel without keys.
        if (hi == 0) {
            v = ch.values.front();
        } else if (hi == static_cast<long>(ch.times.size())) {
            v = ch.values.back();
        } else {
            const auto lo = static_cast<size_t>(hi - 1);
            const float span = ch.times[lo + 1] - ch.times[lo];
            // A stepped channel stays at the earlier key until the next is reached.
            const float f = ch.step || span <= 0 ? 0.0f : (ft - ch.times[lo]) / span;
            if (ch.path == ModelChannel::Path::Rotation) {
                const Vec4 a = ch.values[lo], b = ch.values[lo + 1];
                // Turns at an even pace along the shorter way; mixing the four numbers would not.
                const Quat q = glm::slerp(Quat(a.w, a.x, a.y, a.z), Quat(b.w, b.x, b.y, b.z), f);
                v = Vec4(q.x, q.y, q.z, q.w);
            } else {
                v = glm::mix(ch.values[lo], ch.values[lo + 1], f);
            }
        }
        const auto j = static_cast<size_t>(ch.joint);
        switch (ch.path) {
            case ModelChannel::Path::Translation: out.translation[j] = Vec3(v); break;
            case ModelChannel::Path::Rotation: out.rotation[j] = glm::normalize(Quat(v.w, v.x, v.y, v.z)); break;
            case ModelChannel::Path::Scale: out.scale[j] = Vec3(v); break;
        }
    }
}

// One pass is enough because parents come before their children in joints: g of the parent is
// ready when a joint needs it. The pose must have an entry for each joint.
std::vector<Mat4> Model::jointPlacements(const Pose& pose) const {
    std::vector<Mat4> g(joints.size());
    for (size_t k = 0; k < joints.size(); ++k) {
        const Mat4 local = trs(pose.translation[k], pose.rotation[k], pose.scale[k]);
        g[k] = (joints[k].parent < 0 ? joints[k].rootPlacement
                                     : g[static_cast<size_t>(joints[k].parent)]) * local;
    }
    return g;
}

std::vector<Mat4> Model::skinMatrices(const Pose& pose) const {
    auto g = jointPlacements(pose);
    // Read from the right: inverseBind takes a vertex from the model's space into the joint's, and
    // g then carries it to where the joint is now.
    for (size_t k = 0; k < g.size(); ++k) g[k] = g[k] * joints[k].inverseBind;
    return g;
}

void Model::skinVertices(const std::vector<Mat4>& matrices, std::vector<Vertex>& out) const {
    const auto& base = mesh->vertices();
    out.resize(base.size());
    // Without a weight entry per vertex, or without matrices, the mesh comes out as it was loaded.
    if (skin.size() != base.size() || matrices.empty()) {
        out = base;
        return;
    }
    for (size_t i = 0; i < base.size(); ++i) {
        const SkinWeights& w = skin[i];
        out[i] = base[i];
        if (w.weights[0] + w.weights[1] + w.weights[2] + w.weights[3] <= 0) continue;  // unskinned part
        // Adds the joints' matrices by weight and moves the vertex once: with 0.75 and 0.25 it
        // ends three quarters of the way towards where the first joint alone would put it.
        Mat4 m = matrices[w.joints[0]] * w.weights[0];
        for (int c = 1; c < 4; ++c)
            if (w.weights[c] > 0) m += matrices[w.joints[static_cast<size_t>(c)]] * w.weights[c];
        out[i].position = Vec3(m * Vec4(base[i].position, 1));
        // The 3 x 3 part leaves the translation out, as a normal has no place. Blended matrices
        // change its length, so it is normalized again.
        out[i].normal = normalizedOrZero(glm::mat3(m) * base[i].normal);
    }
}

// Changes a in place: 0 leaves it, 1 gives b, and values outside are clamped. Joints that just one
// of the poses has are left alone; within a pose the three lists must be equally long, as the
// translations set the count.
void blendPose(Pose& a, const Pose& b, float t) {
    t = clamp01(t);
    for (size_t k = 0; k < a.translation.size() && k < b.translation.size(); ++k) {
        a.translation[k] = glm::mix(a.translation[k], b.translation[k], t);
        a.rotation[k] = glm::slerp(a.rotation[k], b.rotation[k], t);
        a.scale[k] = glm::mix(a.scale[k], b.scale[k], t);
    }
}

}  // namespace engine
