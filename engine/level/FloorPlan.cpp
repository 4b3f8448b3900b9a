/*
 * Turns a floor plan into scene objects and answers questions about its cells in world space.
 * build compiles the plan into boxes, makes one child per storey and hangs an object per box below
 * it, with a collider and a mesh where the box asks for them. The plan's coordinates are this
 * component's local space, so the cell queries just pass through its transform.
 */
#include "engine/level/FloorPlan.h"

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_COMPONENT(FloorPlan)

namespace {

// Six faces of an axis-aligned box, positions relative to `origin`, texture coordinates from
// plan space so neighbouring boxes continue the same pattern.
void appendBox(std::vector<Vertex>& v, std::vector<std::uint32_t>& idx, const Vec3& centre,
               const Vec3& size, const Vec3& origin, float tile) {
    struct Face {
        Vec3 n, u, w;  // normal and the two in-face axes, u × w = n
    };
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    // The products below are componentwise, so multiplying by a unit axis picks the half extent
    // along it: a box 4 wide in x has its +x face 2 from the centre.
    const Vec3 half = size * 0.5f;
    for (const Face& f : faces) {
        // Faces don't share vertices because their normals differ. Counting from the current end
        // of the list lets several boxes, such as the steps of a flight, go into one mesh.
        const auto base = static_cast<std::uint32_t>(v.size());
        const Vec3 c = centre + f.n * half;
        const Vec3 du = f.u * half, dw = f.w * half;
        const Vec3 corners[4] = {c - du - dw, c + du - dw, c + du + dw, c - du + dw};
        // Texture coordinates use the point before the origin is taken off: with a tile of 2, a
        // point 3 units along u gets 1.5 wherever the object stands.
        for (const Vec3& p : corners)
            v.push_back(Vertex{p - origin, f.n, Vec2(glm::dot(p, f.u), glm::dot(p, f.w)) / tile});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

const char* partName(PlanBox::Part p) {
    switch (p) {
        case PlanBox::Part::Floor:
            return "floor";
        case PlanBox::Part::Ceiling:
            return "ceiling";
        case PlanBox::Part::Wall:
            return "wall";
        case PlanBox::Part::Lintel:
            return "lintel";
        case PlanBox::Part::Jamb:
            return "jamb";
        case PlanBox::Part::Ramp:
            return "ramp";
        case PlanBox::Part::Steps:
            return "steps";
    }
    return "box";
}

}  // namespace

void FloorPlan::awake() {
    build();
}

void FloorPlan::build() {
    // awake calls this too, so geometry already built from code is not built a second time.
    if (built_) return;
    built_ = true;
    World* world = gameObject().world();
    if (!world) return;
    std::vector<GameObject*> storeyRoots;
    for (const FloorStorey& s : plan.storeys)
        storeyRoots.push_back(&world->createObject(s.name, &gameObject()));

    // A plan that fails to compile gives an empty list, which leaves the storey objects without
    // children.
    for (const PlanBox& b : compileFloorPlan(plan)) {
        GameObject& o = world->createObject(b.name, storeyRoots[b.storey]);
        // Components are set up while the object sleeps, so colliders join the world whole.
        o.setActive(false);
        const bool ground = b.part == PlanBox::Part::Floor || b.part == PlanBox::Part::Ramp;
        // What is neither ground nor ceiling takes the wall tag, including the drawn steps, which
        // have no collider.
        o.setTag(ground                             ? plan.floorTag
                 : b.part == PlanBox::Part::Ceiling ? "Untagged"
                                                    : plan.wallTag);
        if (ground) o.setLayer(plan.floorLayer);
        o.transform().setLocalPosition(b.centre);
        o.transform().setLocalRotation(b.rotation);
        if (b.collider) {
            o.addComponent<BoxCollider>().size = b.size;
            ++colliders_;
        }
        // A negative material index stands for no material, and then no mesh is made.
        if (b.renderer && b.material >= 0) {
            const FloorMaterial& m = plan.materials[b.material];
            std::vector<Vertex> verts;
            std::vector<std::uint32_t> idx;
            // The vertices are taken relative to b.centre because the object is placed there; the
            // blocks of a flight share that one origin.
            if (b.part == PlanBox::Part::Steps)
                for (auto& [c, sz] : b.steps) appendBox(verts, idx, c, sz, b.centre, m.tile);
            else
                appendBox(verts, idx, b.centre, b.size, b.centre, m.tile);
            auto& r = o.addComponent<MeshRenderer>();
            r.mesh = Mesh::fromData(
                std::move(verts), std::move(idx),
                gameObject().name() + "/" + plan.storeys[b.storey].name + " " + partName(b.part));
            r.color = m.color;
            r.mainTexture = m.texture;
            r.emission = m.emission;
            ++renderers_;
        }
        o.setActive(true);
    }
}

Vec3 FloorPlan::cellCentre(int storey, int row, int column) const {
    return transform().transformPoint(plan.cellCentre(storey, row, column));
}

bool FloorPlan::cellAt(int storey, const Vec3& world, int& row, int& column) const {
    return plan.cellAt(storey, transform().inverseTransformPoint(world), row, column);
}

// Returns the first match, or -1 if no storey has the name.
int FloorPlan::storeyIndex(const std::string& name) const {
    for (size_t i = 0; i < plan.storeys.size(); ++i)
        if (plan.storeys[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
