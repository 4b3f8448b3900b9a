#pragma once
// What happens in a level, one line per event, as a player would tell it:
//
//   autoplay t=12.3 key 1/4          autoplay t=40.2 sighted near     autoplay t=41.0 health 70
//   autoplay t=20.8 book 3/8         autoplay t=55.1 door opened      autoplay t=190.4 won +3000
//
// t is the game time since the level began. It reads the scene only, so a replay of the
// same inputs tells the same lines.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

class PlayReport {
  public:
    struct Summary {
        std::string level, difficulty;
        bool won = false, died = false;
        double seconds = 0;
        int books = 0, booksInLevel = 0, keys = 0, keysInLevel = 0, doors = 0;
        int sightingsNear = 0, sightingsFar = 0;
        float healthLost = 0;
        int points = 0;
        // Where the level ended for the player.
        engine::Vec3 position{0};
        float health = 0;
    };

    // `out` receives each line; none prints nothing.
    explicit PlayReport(std::function<void(const std::string&)> out = {});

    // Call after every frame.
    void frame(engine::World& world);
    // True once a level was played and left (for the menu, after a win or a death).
    bool levelLeft() const { return left_; }
    bool inLevel() const { return inLevel_; }
    const Summary& summary() const { return summary_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // The summary as one paragraph.
    std::string paragraph() const;
    // Adds a line of the caller's at the current level time.
    void say(const std::string& what);

  private:
    struct Watch;
    void begin(engine::World& world);
    void watchLevel(engine::World& world);

    std::function<void(const std::string&)> out_;
    std::vector<std::string> lines_;
    Summary summary_;
    std::string scene_;
    bool inLevel_ = false, left_ = false;
    double start_ = 0;
    std::shared_ptr<Watch> watch_;
};

}  // namespace game
