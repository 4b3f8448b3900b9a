/*
 * Writes a scene and its sounds to temporary assets, loads them into a seeded runtime and keeps
 * plain pointers to the objects and components the tests read or change. A test steps one frame so
 * that the components start, uses pose to set distance and view, adds boxes as obstacles and steps
 * again. Moves and new boxes are handed to the physics by sync, which pose calls itself. The play
 * log and the view angle then show what the frames did.
 */
#pragma once
// A small greybox level for the monster and health tests: a Terrain floor, the player (capsule,
// see point, head with the main camera, health), Vorrelle (capsule body, eyes, side points,
// "LookAt"), the tension sound holder, a HUD with the blood overlay and the death set piece,
// and the controller with PlayAds. Real physics, null audio.
#include <cmath>
#include <string>

#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "game/health/PlayerHealth.h"
#include "game/monster/NPCMovement.h"

namespace monstertest {

// The floor's box is centred at y = -0.5 and 1 high, so its top is 0; a capsule of height 2 stands
// with its centre at 1, which puts eyes and see point at 1.6. The teleport area, 20 to 22 on x and
// z, lies away from the poses, so her position alone tells whether she was sent there.
// startupLevel searches this text for exact matches, so spacing and line breaks matter.
inline const char* kLevel = R"({
  "objects": [
    { "name": "Floor", "tag": "Terrain", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
    { "name": "Player", "tag": "Player", "position": [0, 1, 0],
      "components": [
        { "type": "CharacterController", "radius": 0.4, "height": 2 },
        { "type": "PlayerHealth", "vorrelle": "Vorrelle", "playerHead": "Player/Head",
          "bloodScreenVorrelle": "HUD/Blood", "screenSoundHolder": "ScreenSound",
          "stopWalk": "Player", "gameController": "Controller", "blackScreen": "HUD/Black",
          "gameOverText": "HUD/GameOver", "VorrelleOnFace": "HUD/Face",
          "joystickMovement": "HUD/Stick", "swipeMovement": "HUD/LookArea",
          "OptionButton": "HUD/Options", "differentHealtNumbers": 25,
          "playerGethit": "sounds/hit.wav" } ],
      "children": [
        { "name": "Head", "position": [0, 0.6, 0],
          "children": [ { "name": "Main Camera", "tag": "MainCamera",
                          "components": [ { "type": "Camera", "nearClipPlane": 0.1 } ] } ] },
        { "name": "SeePoint", "position": [0, 0.6, 0] },
        { "name": "HightPoint", "position": [0, 0, 0] } ] },
    { "name": "Vorrelle", "tag": "vorrelle", "position": [0, 1, 6], "rotation": [0, 180, 0],
      "components": [
        { "type": "CapsuleCollider", "radius": 0.3, "height": 2 },
        { "type": "Rigidbody" },
        { "type": "NPCMovement", "targetSeePoint": "Player/SeePoint",
          "targetHightPoint": "Player/HightPoint", "vorrelleEyes": "Vorrelle/Eyes",
          "vorrelleRight": "Vorrelle/Right", "vorrelleLeft": "Vorrelle/Left",
          "minimumRange": 3, "middleRange": 8, "maximumRange": 15,
          "teleportPositionXmin": 20, "teleportPositionXmax": 22, "teleportPositionY": 1,
          "teleportPositionZmin": 20, "teleportPositionZmax": 22, "teleportRepeating": 100,
          "killTimeShortDist": 30, "killTimeLongDist": 15,
          "enemySightedSound": "sounds/near.wav", "enemySightedSoundFar": "sounds/far.wav" } ],
      "children": [
        { "name": "Eyes", "position": [0, 0.6, 0] },
        { "name": "Right", "position": [0.25, 0.5, 0] },
        { "name": "Left", "position": [-0.25, 0.5, 0] },
        { "name": "LookAt", "position": [0, 0.6, 0.2] } ] },
    { "name": "ScreenSound",
      "components": [ { "type": "AudioSource", "clip": "sounds/drone.wav", "loop": true },
                      { "type": "PlayMusic" } ] },
    { "name": "HUD", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Blood", "components": [ { "type": "Image", "color": [0.6, 0, 0, 1] } ] },
        { "name": "Face", "active": false, "components": [ { "type": "Image" } ] },
        { "name": "Black", "active": false, "components": [ { "type": "Image", "color": [0, 0, 0, 1] } ] },
        { "name": "GameOver", "active": false },
        { "name": "Stick" }, { "name": "LookArea" }, { "name": "Options" } ] },
    { "name": "Controller", "components": [ { "type": "PlayAds", "blackScreen": "Controller/Cover" } ],
      "children": [ { "name": "Cover", "active": false } ] }
  ]
})";

// Loads the level; the first frame (which starts every component) is left to the test.
struct Level {
    // Must stay ahead of rt: members are built in this order, and options() reads assets to set up
    // the runtime. Destruction runs the other way, so the runtime goes first.
    testsupport::TempAssets assets{"monster"};
    engine::Runtime rt{options()};
    engine::World& world = rt.world();
    // These stay null when the scene fails to load, so a test can check npc before using the rest.
    engine::GameObject* player = nullptr;
    engine::GameObject* vorrelle = nullptr;
    game::PlayerHealth* health = nullptr;
    game::NPCMovement* npc = nullptr;
    engine::Rigidbody* body = nullptr;

    explicit Level(const std::string& scene = kLevel) {
        assets.wav("near", 0.5);
        assets.wav("far", 0.5);
        assets.wav("hit", 0.3);
        assets.wav("drone", 2.0);
        assets.file("scenes/Level.json", scene);
        assets.file("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot"}]})");
        if (!rt.loadScene("Level")) return;
        // A scene passed in must keep root objects named Player and Vorrelle, because the
        // component lookups go straight through these pointers.
        player = world.findPath("Player");
        vorrelle = world.findPath("Vorrelle");
        health = player->getComponent<game::PlayerHealth>();
        npc = vorrelle->getComponent<game::NPCMovement>();
        body = vorrelle->getComponent<engine::Rigidbody>();
    }
    engine::RuntimeOptions options() const {
        engine::RuntimeOptions o = assets.options();
        // The fixed seed makes the random draws repeat from run to run.
        o.seeded = true;
        o.seed = 11;
        return o;
    }

    // The player at (0, 1, 0) turned `yaw` degrees from facing +z; Vorrelle `d` ahead, facing him.
    void pose(float d, float yaw) {
        player->transform().setPosition({0, 1, 0});
        player->transform().setEulerAngles({0, yaw, 0});
        vorrelle->transform().setPosition({0, 1, d});
        vorrelle->transform().setEulerAngles({0, 180, 0});
        // Speed left from earlier frames would carry her off the set distance in the next step.
        body->setVelocity(engine::Vec3(0));
        sync();
    }
    // Size is the full extent: centre x -0.6 with width 1.1 covers -1.15 to -0.05, which stops a
    // line at -0.125 and leaves one at 0.125 open. Name and tag matter too, as with a decoy named
    // Player or a slanted Terrain wall. Call sync after adding a box.
    engine::GameObject& box(const std::string& name, engine::Vec3 centre, engine::Vec3 size,
                            const std::string& tag = "Untagged",
                            engine::Vec3 euler = engine::Vec3(0)) {
        engine::GameObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(centre);
        o.transform().setEulerAngles(euler);
        o.addComponent<engine::BoxCollider>().size = size;
        return o;
    }
    void sync() { engine::Physics::current()->syncTransforms(); }
    int plays(const std::string& clip) const {
        int n = 0;
        // Compares the whole path, so "near" alone would not match; counting starts at the last
        // clearPlayLog.
        for (auto& r : engine::Audio::current()->playLog()) n += r.clip == clip;
        return n;
    }
    // Degrees between the player's view (horizontal) and the direction to Vorrelle.
    float offAngle() const {
        engine::Vec3 to = vorrelle->transform().position() - player->transform().position();
        engine::Vec3 f = player->transform().forward();
        // Dropping the height from both leaves a pure turn about y: after pose(6, 10) the result
        // is about 10.
        to.y = f.y = 0;
        return engine::angleBetween(f, to);
    }
};

}  // namespace monstertest
