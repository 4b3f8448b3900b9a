/*
 * Tells a level's story by comparing the scene with what it was one frame earlier. frame notices a
 * change of scene; begin stores the starting values in a Watch, and watchLevel then compares
 * against them every frame, updates the summary and passes each event to say, which stamps and
 * keeps the line. The Watch lives only while a level is being played, but the summary and lines
 * stay readable afterwards. One report covers one level: once it has been left, no other begins.
 */
#include "game/autoplay/PlayReport.h"

#include <cmath>
#include <cstdio>

#include "game/autoplay/LevelMap.h"
#include "game/health/PlayerHealth.h"
#include "game/monster/NPCMovement.h"
#include "game/state/BetweenScenesValues.h"
#include "game/world/CountKey.h"
#include "game/world/Counter.h"

using namespace engine;

namespace game {
namespace {

template <class T>
void collect(GameObject& o, std::vector<T*>& out) {
    if (!o.activeInHierarchy()) return;
    for (T* c : o.getComponents<T>()) out.push_back(c);
    for (GameObject* child : o.children()) collect(*child, out);
}
// The first match in hierarchy order among active objects, or null.
template <class T>
T* first(World& w) {
    std::vector<T*> all;
    for (GameObject* root : w.roots()) collect(*root, all);
    return all.empty() ? nullptr : all.front();
}

constexpr double kDrainOver = 0.5;  // seconds without loss that end one drain

}  // namespace

// The values seen last frame. begin may find no keys, counter or monster, and objects can go
// during play, so each Ref is tested before use.
struct PlayReport::Watch {
    Ref<CountKey> keys;
    Ref<Counter> books;
    Ref<PlayerHealth> health;
    Ref<NPCMovement> vorrelle;
    std::vector<std::pair<Ref<GameObject>, std::string>> doors;  // and the tag they had
    int lastKeys = 0, lastBooks = 0;
    float lastHealth = 100, lowest = 100;
    bool draining = false, dead = false, near = false, far = false;
    double lastLoss = 0;
    int points = 0;
};

PlayReport::PlayReport(std::function<void(const std::string&)> out) : out_(std::move(out)) {}

void PlayReport::say(const std::string& what) {
    char head[48];
    // Lines said before the level begins or after it is left carry t=0.0.
    std::snprintf(head, sizeof head, "autoplay t=%.1f ", inLevel_ ? Time::time() - start_ : 0.0);
    lines_.push_back(head + what);
    if (out_) out_(lines_.back());
}

void PlayReport::begin(World& w) {
    watch_ = std::make_shared<Watch>();
    Watch& k = *watch_;
    k.keys = first<CountKey>(w);
    k.books = first<Counter>(w);
    k.health = first<PlayerHealth>(w);
    k.vorrelle = first<NPCMovement>(w);
    // What is already held at the start becomes the baseline, so it is not reported as found.
    if (k.keys) k.lastKeys = k.keys->keys;
    if (k.books) k.lastBooks = k.books->counter;
    if (k.health) k.lastHealth = k.lowest = k.health->health;
    k.points = Prefs::getInt("stcPoints");
    for (const auto& tags : {LevelMap::doorTags(), LevelMap::wardrobeTags()})
        for (const std::string& tag : tags)
            for (GameObject* d : w.findAllWithTag(tag)) k.doors.emplace_back(d, tag);
    summary_ = Summary{};
    summary_.level = scene_;
    using D = BetweenScenesValues::Difficulty;
    const D d = BetweenScenesValues::chosen();
    summary_.difficulty = d == D::Easy     ? "Easy"
                          : d == D::Medium ? "Medium"
                          : d == D::Hard   ? "Hard"
                                           : "the scene's own";
    // The totals are taken once, at the start, and do not shrink as things are picked up.
    summary_.keysInLevel = static_cast<int>(w.findAllWithTag("key").size());
    summary_.booksInLevel = static_cast<int>(w.findAllWithTag("book").size());
    start_ = Time::time();
    inLevel_ = true;
    say("start " + scene_ + " " + summary_.difficulty);
}

void PlayReport::frame(World& w) {
    // Scenes are told apart by name alone, and the test for a level runs only on the frame the
    // name changes, so the health and the counter must be active by then.
    if (w.sceneName() != scene_) {
        if (inLevel_) {
            inLevel_ = false;
            left_ = true;
            watch_.reset();
        }
        scene_ = w.sceneName();
        // A level is a scene with a player who has health and counters to fill.
        if (!left_ && scene_ != "Menu" && first<PlayerHealth>(w) && first<Counter>(w)) begin(w);
    }
    if (inLevel_) watchLevel(w);
}

void PlayReport::watchLevel(World& w) {
    (void)w;
    Watch& k = *watch_;
    const double now = Time::time();
    summary_.seconds = now - start_;
    // Only rises count, while the stored value also follows falls. With 2 keys found and one
    // spent, the counter reads 1; the next find brings it to 2 and the total to 3.
    if (k.keys && k.keys->keys > k.lastKeys) {
        summary_.keys += k.keys->keys - k.lastKeys;
        say("key " + std::to_string(summary_.keys) + "/" + std::to_string(summary_.keysInLevel));
    }
    if (k.keys) k.lastKeys = k.keys->keys;
    if (k.books && k.books->counter > k.lastBooks) {
        summary_.books += k.books->counter - k.lastBooks;
        say("book " + std::to_string(summary_.books) + "/" + std::to_string(summary_.booksInLevel));
    }
    if (k.books) k.lastBooks = k.books->counter;
    // A changed tag is taken as an opening. The kind is read from the old tag before it is
    // overwritten, and storing the new one keeps the same opening from being told again next
    // frame.
    for (auto& [door, tag] : k.doors) {
        if (!door || door->tag() == tag) continue;
        const bool wardrobe = LevelMap::among(tag, LevelMap::wardrobeTags());
        const bool last = tag == "headdoor";
        tag = door->tag();
        if (wardrobe) {
            say("wardrobe opened");
        } else {
            ++summary_.doors;
            say(last ? "final door opened" : "door opened");
        }
    }
    // A sighting counts when its flag turns on; the flag has to drop before the next one counts.
    if (NPCMovement* npc = k.vorrelle.get()) {
        if (npc->hasPlayedSeenSound && !k.near) {
            ++summary_.sightingsNear;
            say("sighted near");
        }
        if (npc->hasPlayedSeenSoundFar && !k.far) {
            ++summary_.sightingsFar;
            say("sighted far");
        }
        k.near = npc->hasPlayedSeenSound;
        k.far = npc->hasPlayedSeenSoundFar;
    }
    if (PlayerHealth* h = k.health.get()) {
        // Losses in quick succession become one line: a fall from 100 to 85 to 70 with gaps under
        // half a second says "health 70" once, half a second after the last loss, or at once on
        // death.
        if (h->health < k.lastHealth) {
            summary_.healthLost += k.lastHealth - h->health;
            k.draining = true;
            k.lowest = std::min(k.lowest, h->health);
            k.lastLoss = now;
        }
        if (k.draining && (now - k.lastLoss > kDrainOver || h->deadPlayer)) {
            k.draining = false;
            say("health " + std::to_string(static_cast<int>(std::max(0.0f, std::floor(k.lowest)))));
        }
        // Outside a drain the low mark follows the health, healing included, so the next drain
        // starts from the current value.
        if (!k.draining) k.lowest = h->health;
        k.lastHealth = h->health;
        summary_.health = h->health;
        summary_.position = h->transform().position();
        if (h->deadPlayer && !k.dead) {
            k.dead = true;
            summary_.died = true;
            say("died");
        }
    }
    const int points = Prefs::getInt("stcPoints");
    // A rise in the stored points while the player lives is the win: from 1000 to 4000 says "won
    // +3000". This comes after the health check, so a death in the same frame rules it out.
    if (points > k.points && !summary_.died) {
        summary_.won = true;
        summary_.points += points - k.points;
        say("won +" + std::to_string(points - k.points));
    }
    k.points = points;
}

// A win outranks a death that follows it. Text beyond 511 characters is cut off by snprintf.
std::string PlayReport::paragraph() const {
    const Summary& s = summary_;
    char text[512];
    const char* how = s.won ? "won" : s.died ? "died" : "left unfinished";
    std::snprintf(
        text, sizeof text,
        "%s on %s: %s after %.1f s of play, with %d of %d books and %d of %d keys, %d door%s "
        "opened, Vorrelle sighted %d time%s (%d near, %d far), %.0f health lost, %d points paid.",
        s.level.c_str(), s.difficulty.c_str(), how, s.seconds, s.books, s.booksInLevel, s.keys,
        s.keysInLevel, s.doors, s.doors == 1 ? "" : "s", s.sightingsNear + s.sightingsFar,
        s.sightingsNear + s.sightingsFar == 1 ? "" : "s", s.sightingsNear, s.sightingsFar,
        static_cast<double>(s.healthLost), s.points);
    return text;
}

}  // namespace game
