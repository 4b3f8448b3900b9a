#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Text.h"

namespace game {

// Captions for players who cannot hear: while the setting is on, each sound that starts and
// has a caption in captionFile (a data file beside the sounds: clip → a few words) shows as
// "[a door slams, left]" in the lines container, for the clip's length held within 2 to 4
// seconds. A sound placed in the world says the side it came from relative to the view (left,
// right or behind; nothing when ahead). At most three stand at a time: a fourth pushes out the
// oldest, and a caption already shown is renewed rather than repeated. The player's own
// footsteps (emitters on the object tagged "Player") are not captioned.
class Captions : public engine::Component {
  public:
    std::string captionFile = "settings/captions.json";
    engine::Ref<engine::GameObject> lines;  // the captions are built inside, newest at the bottom

    static constexpr int kMaxLines = 3;
    static constexpr float kMinSeconds = 2, kMaxSeconds = 4;
    static constexpr float kAheadDegrees = 35, kBehindDegrees = 125;
    static constexpr int kFontSizes[3] = {22, 28, 36};  // small, medium, large

    // The captions shown now, oldest first.
    std::vector<std::string> shown() const;

    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

    static void describe(engine::Fields<Captions>& f) {
        f.field("captionFile", &Captions::captionFile).field("lines", &Captions::lines);
    }

  private:
    struct Line {
        std::string text;
        double until;
    };
    void heard(const engine::PlayEvent& e);
    std::string side(const engine::Vec3& position) const;
    void show();

    std::unordered_map<std::string, std::string> captions_;
    std::vector<Line> lines_;
    std::vector<engine::Ref<engine::Text>> texts_;
    int listener_ = 0;
};

}  // namespace game
