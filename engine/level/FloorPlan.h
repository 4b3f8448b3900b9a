#pragma once
// Static level geometry from a floor plan (see FloorPlanData.h for the format):
//
//   { "type": "FloorPlan", "plan": { "cellSize": 1, "materials": {...}, "symbols": {...},
//                                    "storeys": [...] } }
//
// When it is created the component builds, below its object, one child per storey holding
// the merged boxes: floors (named by their symbol, tagged floorTag, on floorLayer), ceilings,
// walls, lintels and jambs with box colliders and textured renderers, and for each flight of
// stairs an invisible ramp collider (named by the symbol, tagged and layered as floors) under
// drawn steps. Texture coordinates follow plan space, so a texture runs on seamlessly across
// merged boxes and repeats every `tile` units. A broken plan fails the scene file with a
// message that names the storey, row and column (counting from 1).
#include <vector>

#include "engine/level/FloorPlanData.h"
#include "engine/scene/Registry.h"

namespace engine {

class FloorPlan : public Component {
  public:
    FloorPlanData plan;

    void awake() override;
    // Builds the geometry now if it has not been built (for plans set up in code).
    void build();
    bool built() const { return built_; }

    // World position of a cell's centre on its storey's floor.
    Vec3 cellCentre(int storey, int row, int column) const;
    // The cell of `storey` under a world position; false outside the rows.
    bool cellAt(int storey, const Vec3& world, int& row, int& column) const;
    int storeyIndex(const std::string& name) const;

    int colliderCount() const { return colliders_; }
    int rendererCount() const { return renderers_; }

    static void describe(Fields<FloorPlan>& f) { f.field("plan", &FloorPlan::plan); }

  private:
    bool built_ = false;
    int colliders_ = 0;
    int renderers_ = 0;
};

}  // namespace engine
