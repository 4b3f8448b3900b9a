/*
 * Builds indexed triangle meshes and packs them, with skeleton and clips, into one GLB byte
 * vector. New vertices start with a zero normal, so smoothNormals has to run once the last vertex
 * is in place and before writeGlb reads the mesh. Clip keys become quaternions or absolute
 * translations as they are entered. writeGlb checks the indices, then feeds a Writer whose binary
 * buffer, JSON fragments and running numbers grow together, and frames both parts as chunks at the
 * end.
 */
#include "meshkit.h"

#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace assetgen::mesh {

double length(V3 a) {
    return std::sqrt(dot(a, a));  // correctly rounded, as IEEE requires
}
// Lengths up to 1e-12 give straight up instead of a division by almost zero; smoothNormals relies
// on this for vertices without a face.
V3 normalize(V3 a) {
    const double l = length(a);
    return l > 1e-12 ? a * (1.0 / l) : V3{0, 1, 0};
}
V3 lerp(V3 a, V3 b, double t) {
    return a + (b - a) * t;
}

// The clamp lets callers pass a raw ramp such as (y - 0.44) / 0.12: below 0.44 it is rigid on a,
// above 0.56 rigid on b, and at 0.5 half of both.
Weights blend(int a, int b, double t) {
    t = fm::clamp(t, 0.0, 1.0);
    if (t <= 0) return rigid(a);
    if (t >= 1) return rigid(b);
    return {{a, b, 0, 0}, {1 - t, t, 0, 0}};
}

std::uint32_t Mesh::add(V3 p, double u, double v, Weights w) {
    verts.push_back({p, {0, 0, 0}, u, v, w});
    return std::uint32_t(verts.size() - 1);
}

// The back gets four vertices of its own because a vertex holds one normal and the sides need
// opposite ones. They copy the corners as they are now, so moving a corner later moves the front
// alone.
void Mesh::card(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    quad(a, b, c, d);
    const auto base = std::uint32_t(verts.size());
    for (std::uint32_t k : {a, b, c, d}) verts.push_back(verts[k]);
    // Walking the copies as 0, 3, 2 and 0, 2, 1 reverses the winding of the quad above.
    tri(base, base + 3, base + 2);
    tri(base, base + 2, base + 1);
}

// Sums face normals per vertex, then lets vertices at one place add each other's sums. The second
// stage reads verts[].n and writes to sum, so no vertex picks up a neighbour's finished normal.
void Mesh::smoothNormals() {
    for (auto& v : verts) v.n = {0, 0, 0};
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vert &a = verts[idx[t]], &b = verts[idx[t + 1]], &c = verts[idx[t + 2]];
        // Left unnormalised on purpose: the length is twice the triangle's area, so large faces
        // weigh more and collapsed triangles add nothing.
        const V3 f = cross(b.p - a.p, c.p - a.p);
        a.n = a.n + f;
        b.n = b.n + f;
        c.n = c.n + f;
    }
    // Vertices at one place (a loft's seam, a cap's ring) share their normal, unless they face
    // apart (the two sides of a card).
    std::map<std::array<long long, 3>, std::vector<std::uint32_t>> at;
    // Keys are positions rounded to steps of 0.00001 (0.123456 becomes 12346), so seam points that
    // differ by rounding error can meet.
    for (std::uint32_t k = 0; k < verts.size(); ++k) {
        const V3 p = verts[k].p;
        at[{std::llround(p.x * 1e5), std::llround(p.y * 1e5), std::llround(p.z * 1e5)}].push_back(k);
    }
    std::vector<V3> sum(verts.size());
    for (const auto& [key, list] : at)
        for (auto a : list) {
            // Adds the normals less than 90 degrees from its own. A card's back gives a negative
            // dot product and a zero normal gives 0, so both stay out.
            sum[a] = verts[a].n;
            for (auto b : list)
                if (b != a && dot(verts[a].n, verts[b].n) > 0) sum[a] = sum[a] + verts[b].n;
        }
    for (size_t k = 0; k < verts.size(); ++k) verts[k].n = normalize(sum[k]);
}

// With 100 vertices present, the other mesh's index 3 becomes 103. Joint numbers are copied
// unchanged, so both meshes must be meant for the same skeleton.
void Mesh::append(const Mesh& m) {
    const auto base = std::uint32_t(verts.size());
    verts.insert(verts.end(), m.verts.begin(), m.verts.end());
    for (auto i : m.idx) idx.push_back(base + i);
}

// Each ring gets segments + 1 points, the last in the first one's place but with texture u1, so
// the texture does not run backwards across the seam. Point s of ring k is at first + k *
// (segments + 1) + s, which callers use to move the edge of a finished loft; cap centres follow
// after the rings. segments must be at least 1, and capping needs at least one ring.
std::uint32_t loft(Mesh& m, const std::vector<Ring>& rings, int segments, double u0, double u1,
                   bool closeStart, bool closeEnd) {
    const auto first = std::uint32_t(m.verts.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            const double t = double(s) / segments;
            const double k = r.shape ? r.shape(t, r.shapeData) : 1.0;
            const V3 p = r.centre + r.a * (r.rx * k * fm::sinTurns(t)) + r.b * (r.rz * k * fm::cosTurns(t));
            m.add(p, fm::mix(u0, u1, t), r.v, r.w);
        }
    const auto stride = std::uint32_t(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            const std::uint32_t a = first + r * stride + s;
            // Round anticlockwise seen from above, rings rising: outward fronts.
            m.quad(a, a + 1, a + stride + 1, a + stride);
        }
    auto cap = [&](size_t ring, bool bottom) {
        const Ring& r = rings[ring];
        const std::uint32_t c = m.add(r.centre, fm::mix(u0, u1, 0.5), r.v, r.w);
        const std::uint32_t base = first + std::uint32_t(ring) * stride;
        // The start cap faces against the loft's direction and the end cap along it, hence the
        // swapped corners.
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s)
            if (bottom) m.tri(c, base + s + 1, base + s);
            else m.tri(c, base + s, base + s + 1);
    };
    if (closeStart) cap(0, true);
    if (closeEnd) cap(rings.size() - 1, false);
    return first;
}

// Multiplies one quaternion per axis as y * (z * x), which applies x first. For 90 degrees h is
// 0.125 turns, so the axis part and w are both about 0.7071.
std::array<double, 4> turn(double xDeg, double yDeg, double zDeg) {
    auto axis = [](double deg, int a) {
        const double h = deg / 720.0;  // half the angle, in turns
        std::array<double, 4> q{0, 0, 0, fm::cosTurns(h)};
        q[size_t(a)] = fm::sinTurns(h);
        return q;
    };
    auto mul = [](const std::array<double, 4>& a, const std::array<double, 4>& b) {
        return std::array<double, 4>{
            a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
            a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
            a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
            a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
    };
    return mul(axis(yDeg, 1), mul(axis(zDeg, 2), axis(xDeg, 0)));
}

void Clip::rotate(int joint, const std::vector<std::array<double, 4>>& keys) {
    Channel c;
    c.joint = joint;
    for (const auto& k : keys) {
        c.times.push_back(k[0]);
        c.values.push_back(turn(k[1], k[2], k[3]));
    }
    channels.push_back(std::move(c));
}

// A glTF translation channel replaces the node's translation, so the rest offset is added here:
// with a rest height of 0.92, a key of -0.02 is stored as 0.90. The fourth value is filler that
// writeGlb drops.
void Clip::move(int joint, V3 rest, const std::vector<std::array<double, 4>>& keys) {
    Channel c;
    c.joint = joint;
    c.translation = true;
    for (const auto& k : keys) {
        c.times.push_back(k[0]);
        c.values.push_back({rest.x + k[1], rest.y + k[2], rest.z + k[3], 0});
    }
    channels.push_back(std::move(c));
}

namespace {

// The order of use is align, note the start, append the bytes, then view and accessor. A view
// spans from the start to the present end of bin, so stray bytes added in between would be counted
// in.
struct Writer {
    std::vector<std::uint8_t> bin;
    std::string views, accessors;
    int nViews = 0, nAccessors = 0;

    void align() {
        while (bin.size() % 4) bin.push_back(0);
    }
    void putF(double v) {
        const auto f = float(v);
        std::uint8_t b[4];
        std::memcpy(b, &f, 4);
        bin.insert(bin.end(), b, b + 4);
    }
    // A target of 0 leaves the key out, as for animation data and bind matrices; vertex data
    // passes 34962 and the index list 34963.
    int view(size_t start, int target) {
        views += std::string(nViews ? "," : "") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(start) +
                 ",\"byteLength\":" + std::to_string(bin.size() - start) +
                 (target ? ",\"target\":" + std::to_string(target) : "") + "}";
        return nViews++;
    }
    int accessor(int v, int component, size_t count, const char* type, const std::string& extra = "") {
        accessors += std::string(nAccessors ? "," : "") + "{\"bufferView\":" + std::to_string(v) +
                     ",\"componentType\":" + std::to_string(component) + ",\"count\":" +
                     std::to_string(count) + ",\"type\":\"" + type + "\"" + extra + "}";
        return nAccessors++;
    }
    int floats(const std::vector<double>& values, int per, const char* type, int target,
               bool minmax = false) {
        align();
        const size_t start = bin.size();
        for (double v : values) putF(v);
        std::string extra;
        if (minmax) {
            std::vector<double> lo(size_t(per), 1e300), hi(size_t(per), -1e300);
            for (size_t k = 0; k < values.size(); ++k) {
                // Bounds are taken after narrowing to float, so they match the stored bytes
                // exactly. k % per sorts the flat array into components.
                lo[k % size_t(per)] = std::min(lo[k % size_t(per)], double(float(values[k])));
                hi[k % size_t(per)] = std::max(hi[k % size_t(per)], double(float(values[k])));
            }
            auto list = [](const std::vector<double>& x) {
                std::string s = "[";
                for (size_t k = 0; k < x.size(); ++k) s += (k ? "," : "") + number(x[k]);
                return s + "]";
            };
            extra = ",\"min\":" + list(lo) + ",\"max\":" + list(hi);
        }
        return accessor(view(start, target), 5126, values.size() / size_t(per), type, extra);
    }
    // Nine significant digits are enough to bring a float back exactly.
    static std::string number(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", double(float(v)));
        return buf;
    }
};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";  // our names are plain words
}

}  // namespace

std::vector<std::uint8_t> writeGlb(const Model& model, const std::string& name) {
    const Mesh& m = model.mesh;
    if (m.verts.empty() || m.idx.empty() || m.idx.size() % 3)
        throw std::runtime_error("model " + name + " has no triangles");
    for (auto i : m.idx)
        if (i >= m.verts.size()) throw std::runtime_error("model " + name + " has a stray index");
    const bool skinned = !model.joints.empty();
    Writer w;
    std::vector<double> pos, nor, uv, wts;
    for (const Vert& v : m.verts) {
        pos.insert(pos.end(), {v.p.x, v.p.y, v.p.z});
        nor.insert(nor.end(), {v.n.x, v.n.y, v.n.z});
        uv.insert(uv.end(), {v.u, v.v});
        if (skinned) wts.insert(wts.end(), v.w.weight.begin(), v.w.weight.end());
    }
    // C++ does not fix the order in which these calls run, so the numbering may vary by compiler;
    // the text stays right because each call returns the number it took.
    std::string attributes = "\"POSITION\":" + std::to_string(w.floats(pos, 3, "VEC3", 34962, true)) +
                             ",\"NORMAL\":" + std::to_string(w.floats(nor, 3, "VEC3", 34962)) +
                             ",\"TEXCOORD_0\":" + std::to_string(w.floats(uv, 2, "VEC2", 34962));
    if (skinned) {
        w.align();
        const size_t start = w.bin.size();
        for (const Vert& v : m.verts)
            for (int j : v.w.joint) {
                // Slots with weight 0 are checked too, so they need a valid joint; rigid and blend
                // fill them with 0. A joint is stored in one byte, which limits the index to 255.
                if (j < 0 || j >= int(model.joints.size()))
                    throw std::runtime_error("model " + name + " weights a joint it lacks");
                w.bin.push_back(std::uint8_t(j));
            }
        attributes += ",\"JOINTS_0\":" + std::to_string(w.accessor(w.view(start, 34962), 5121, m.verts.size(), "VEC4"));
        attributes += ",\"WEIGHTS_0\":" + std::to_string(w.floats(wts, 4, "VEC4", 34962));
    }
    w.align();
    size_t start = w.bin.size();
    for (auto i : m.idx)
        for (int b = 0; b < 4; ++b) w.bin.push_back(std::uint8_t((i >> (8 * b)) & 0xffu));
    const int indices = w.accessor(w.view(start, 34963), 5125, m.idx.size(), "SCALAR");

    // Node 0 carries the mesh; the joints follow as nodes 1...
    std::string nodes = "{\"name\":" + quoted(name) + ",\"mesh\":0" + (skinned ? ",\"skin\":0" : "") + "}";
    std::string skins, animations, sceneNodes = "0";
    if (skinned) {
        std::vector<double> ibm;
        for (size_t k = 0; k < model.joints.size(); ++k) {
            const Joint& j = model.joints[k];
            // Parents first also rules out loops and lets the search for children start at k + 1.
            // A negative parent marks a root.
            if (j.parent >= int(k)) throw std::runtime_error("model " + name + ": a joint's parent follows it");
            // Joints are bound without turns, so the difference of two heads is already the offset
            // in the parent's space.
            const V3 local = j.parent < 0 ? j.head : j.head - model.joints[size_t(j.parent)].head;
            std::string children;
            for (size_t c = k + 1; c < model.joints.size(); ++c)
                if (model.joints[c].parent == int(k)) children += (children.empty() ? "" : ",") + std::to_string(c + 1);
            nodes += ",{\"name\":" + quoted(j.name) + ",\"translation\":[" + Writer::number(local.x) + "," +
                     Writer::number(local.y) + "," + Writer::number(local.z) + "]" +
                     (children.empty() ? "" : ",\"children\":[" + children + "]") + "}";
            if (j.parent < 0) sceneNodes += "," + std::to_string(k + 1);
            // Column-major, so the translation comes last. Moving by -head takes the bind position
            // to the origin, which leaves the vertices where they were built while the skeleton is
            // at rest.
            ibm.insert(ibm.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -j.head.x, -j.head.y, -j.head.z, 1});
        }
        std::string jointList;
        for (size_t k = 0; k < model.joints.size(); ++k) jointList += (k ? "," : "") + std::to_string(k + 1);
        skins = ",\"skins\":[{\"joints\":[" + jointList + "],\"inverseBindMatrices\":" +
                std::to_string(w.floats(ibm, 16, "MAT4", 0)) + "}]";
        std::string list;
        for (const Clip& c : model.clips) {
            std::string samplers, channels;
            for (size_t k = 0; k < c.channels.size(); ++k) {
                const Channel& ch = c.channels[k];
                if (ch.times.empty() || ch.times.size() != ch.values.size())
                    throw std::runtime_error("model " + name + ": clip " + c.name + " has keys without values");
                std::vector<double> vals;
                for (const auto& v : ch.values)
                    vals.insert(vals.end(), v.begin(), v.begin() + (ch.translation ? 3 : 4));
                const int in = w.floats(ch.times, 1, "SCALAR", 0, true);
                const int out = w.floats(vals, ch.translation ? 3 : 4, ch.translation ? "VEC3" : "VEC4", 0);
                // Samplers are numbered within the clip, accessors through the whole file. No
                // interpolation is named, so glTF's default, linear, applies.
                samplers += std::string(k ? "," : "") + "{\"input\":" + std::to_string(in) + ",\"output\":" + std::to_string(out) + "}";
                channels += std::string(k ? "," : "") + "{\"sampler\":" + std::to_string(k) +
                            ",\"target\":{\"node\":" + std::to_string(ch.joint + 1) + ",\"path\":\"" +
                            (ch.translation ? "translation" : "rotation") + "\"}}";
            }
            // glTF has no field for looping, so a one-shot clip carries a note in extras for the
            // player.
            list += std::string(list.empty() ? "" : ",") + "{\"name\":" + quoted(c.name) +
                    (c.loop ? "" : ",\"extras\":{\"wrap\":\"once\"}") + ",\"samplers\":[" + samplers +
                    "],\"channels\":[" + channels + "]}";
        }
        if (!list.empty()) animations = ",\"animations\":[" + list + "]";
    }
    // Pads the binary data before its size goes into the JSON. GLB chunks must be multiples of 4
    // long; the JSON is filled up with spaces, which keep it valid.
    w.align();
    std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"vorrelle-assetgen\"},\"scene\":0,"
                       "\"scenes\":[{\"nodes\":[" + sceneNodes + "]}],\"nodes\":[" + nodes +
                       "],\"meshes\":[{\"name\":" + quoted(name) + ",\"primitives\":[{\"attributes\":{" +
                       attributes + "},\"indices\":" + std::to_string(indices) + "}]}]" + skins +
                       animations + ",\"buffers\":[{\"byteLength\":" + std::to_string(w.bin.size()) +
                       "}],\"bufferViews\":[" + w.views + "],\"accessors\":[" + w.accessors + "]}";
    while (json.size() % 4) json += ' ';
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        for (int b = 0; b < 4; ++b) out.push_back(std::uint8_t((v >> (8 * b)) & 0xffu));
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    put32(2);
    // The 28 is a 12-byte header and two 8-byte chunk headers: 1000 bytes of JSON and 4000 of data
    // give 5028.
    put32(std::uint32_t(28 + json.size() + w.bin.size()));
    put32(std::uint32_t(json.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), json.begin(), json.end());
    put32(std::uint32_t(w.bin.size()));
    out.insert(out.end(), {'B', 'I', 'N', 0});
    out.insert(out.end(), w.bin.begin(), w.bin.end());
    return out;
}

}  // namespace assetgen::mesh
