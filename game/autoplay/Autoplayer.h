#pragma once
// A player made of code: it goes from the menu into a level and plays it through the controls
// a person has, a finger on the movement joystick, a finger dragged over the look area, taps
// on doors where they show on screen and presses on menu buttons. It reads the scene as a
// person reads the screen (where things stand, what the counters say, where Vorrelle is when
// she is in view), never changes it directly, and plans its walk over the level's floor plans.
//
// Call frame() once per frame before the frame's input is applied (a runtime frame hook).
// Its own randomness (how quickly it notices her) is seeded apart from the game's generator,
// so a recording of its inputs replays without it.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "engine/app/Runtime.h"
#include "game/autoplay/PlanTask.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class LevelMap;

enum class Difficulty { Easy, Medium, Hard };
const char* difficultyName(Difficulty d);  // "Easy", "Medium", "Hard"

struct AutoplaySettings {
    std::string level = "Level1";
    Difficulty difficulty = Difficulty::Medium;
    std::uint64_t seed = 1;
};

class Autoplayer {
  public:
    enum class Outcome { Playing, Won, Died, Stuck, HandedOver };

    Autoplayer(engine::Runtime& runtime, AutoplaySettings settings);
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    void frame();
    // Lets go of every finger and stops for good (a person took over).
    void handOver();

    Outcome outcome() const { return outcome_; }
    // True once the run's plan has ended (after the level, back in the menu).
    bool finished() const;
    int lookAways() const { return lookAways_; }
    // Why it gave up, when it did.
    const std::string& problem() const { return problem_; }
    // True while frame() feeds input (so listeners can tell its input from a person's).
    bool feeding() const { return feeding_; }

  private:
    struct Eyes;
    PlanTask<> play();
    PlanTask<bool> throughMenu();
    PlanTask<std::string> playLevel();
    PlanTask<> press(const std::string& path);
    PlanTask<> press(engine::GameObject& button);
    engine::Button* closableAd() const;
    PlanTask<> idle(double seconds);
    PlanTask<> step(float turn, float forward);
    PlanTask<bool> face(engine::Vec3 target, float within);
    PlanTask<bool> walkTo(engine::Vec3 target, float near, double seconds, float pace);
    PlanTask<std::string> follow(std::vector<engine::Vec3> path);
    PlanTask<std::string> tap(engine::GameObject& door);
    PlanTask<std::string> open(engine::GameObject& door);
    PlanTask<std::string> fetch(engine::GameObject* item, std::vector<engine::Vec3> path);
    PlanTask<> waitForControl();
    PlanTask<> lookAway();

    void steerStick(float forward);
    // urgent: turning from her stare, when a finger goes down even where it taps a door.
    void steerLook(float turn, bool urgent = false);
    void down(int finger, engine::Vec2 at);
    void letGo();
    bool harmless(engine::Vec2 screen) const;
    float degreesPerPixel() const;
    bool controlled() const;
    bool over() const;  // the level has ended for the player (dead, or past the final door)
    // Whether Vorrelle shows on screen within her reach, and the turn that looks away from her.
    bool seesHer(float& bearing) const;

    // How the player reacts to Vorrelle in view: seconds before it begins to turn away (a
    // quick glance mostly, now and then a frozen stare), how fast a finger flicks the view, and
    // how long it keeps her out of view before it walks on.
    static constexpr double kReactMin = 0.25, kReactMax = 0.6;
    static constexpr double kFreezeChance = 0.2, kFreezeMin = 0.4, kFreezeMax = 1.6;
    static constexpr float kLookPixelsPerFrame = 64;
    static constexpr double kHoldAway = 0.4;
    static constexpr float kItemReach = 1.6f;  // metres from an item's cell to walk up from
    static constexpr float kBackOff = -0.5f;   // stick while a door leaves no room to turn

    engine::Runtime& rt_;
    AutoplaySettings settings_;
    std::mt19937_64 random_;
    Frames frames_;
    std::unique_ptr<PlanTask<>> plan_;
    std::unique_ptr<Eyes> eyes_;
    std::unique_ptr<LevelMap> map_;
    Outcome outcome_ = Outcome::Playing;
    std::string problem_;
    bool feeding_ = false;
    bool stickDown_ = false, lookDown_ = false;
    bool lookBlocked_ = false;  // the last turn found only doors to put the finger on
    engine::Vec2 stickAt_{0}, lookAt_{0};
    float wantTurn_ = 0, wantForward_ = 0;
    double noticedAt_ = -1;  // game time she came into view; -1 while out of view
    double reactAfter_ = 0;  // seconds this sighting takes to react to
    double lastSeen_ = -1;
    float health_ = 100, lastHealth_ = 100;  // at the end of the last two frames
    bool interrupted_ = false;               // the last step looked away or waited for the controls
    int lookAways_ = 0;
    bool finalTouch_ = false;  // the final door was touched with every book
};

}  // namespace game
