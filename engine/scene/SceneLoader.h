#pragma once
// Scene and prefab files (JSON) → objects. A scene file:
//
// { "settings": { ... read by the modules ... },
//   "objects": [
//     { "name": "Lamp", "tag": "Untagged", "layer": 0, "active": true, "keep": false,
//       "position": [0, 2, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   (local; Euler degrees)
//       "components": [ { "type": "Light", "intensity": 0.8 } ],
//       "children": [ ... ] },
//     { "prefab": "Player", "name": "Player", "position": [0, 1, 0],
//       "overrides": [ { "path": "Head/Main Camera", "active": true,
//                        "set": { "CameraFollowExample.YawSpeed": 5 },
//                        "children": [ ... objects added below that path ... ] } ],
//       "children": [ ... extra children ... ] } ] }
//
// A prefab file (assets/prefabs/NAME.json) holds one object in the same form. References are
// object paths: from the scene root in a scene file ("Player/Head"); in a prefab file from the
// prefab's own root ("Head", "." for the root itself), or from the scene root when they start
// with "/". Any error names the file, the object path and the field, and nothing is loaded.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace engine {

class World;
class Component;
struct FieldInfo;

struct BuiltScene {
    // Each root followed by its descendants.
    std::vector<std::unique_ptr<GameObject>> objects;
    nlohmann::json settings;
};

class SceneBuilder {
public:
    explicit SceneBuilder(World& world) : world_(world) {}

    // A few prefabs that each hold the next one twice would otherwise expand to millions of
    // objects; our largest level has a few hundred.
    static constexpr size_t kMaxObjectsPerLoad = 20000;

    // Logs one warning and returns nothing when the scene is missing or broken.
    std::optional<BuiltScene> buildScene(const std::string& sceneName);
    std::optional<BuiltScene> buildFromText(const std::string& text, const std::string& fileLabel);
    const std::string& lastError() const { return error_; }

    // Builds a prefab into the running world; null (and a warning) when it fails.
    GameObject* instantiate(const std::string& prefabName, GameObject* parent = nullptr);

    static bool isValidName(const std::string& name);

private:
    struct Pending {
        Component* component;
        const FieldInfo* field;
        nlohmann::json value;
        std::string file;
        GameObject* prefabRoot;
    };
    GameObject* build(const nlohmann::json& j, GameObject* parent, const std::string& file, GameObject* prefabRoot,
                      int depth);
    void applyPlacement(const nlohmann::json& j, GameObject& o, const std::string& file);
    void addComponents(const nlohmann::json& list, GameObject& o, const std::string& file, GameObject* prefabRoot);
    void applyOverride(const nlohmann::json& j, GameObject& root, const std::string& file);
    const nlohmann::json& prefab(const std::string& name, const std::string& fromFile, const GameObject* at);
    GameObject* resolve(const std::string& path, GameObject* prefabRoot);
    // Reads the pending fields, then orders the built objects root by root.
    void finish();

    World& world_;
    std::vector<std::unique_ptr<GameObject>> built_;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, nlohmann::json> prefabs_;
    std::string error_;
    bool intoWorld_ = false;
};

}  // namespace engine
