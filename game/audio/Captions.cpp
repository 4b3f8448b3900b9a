/*
 * Turns sounds that start playing into short lines of text. At start-up the words for each clip
 * name are loaded, the text slots are built and a listener is registered with the audio engine.
 * The listener adds to lines_, the frame update drops what has run out, and both then copy lines_
 * into the slots. lines_ stays oldest first, and what is displayed is rebuilt from it and the size
 * setting.
 */
#include "game/audio/Captions.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/state/GameNames.h"
#include "game/state/GameSettings.h"

namespace game {

void Captions::awake() {
    if (const auto text = engine::Assets::readText(captionFile)) {
        // The parser is told not to throw: a broken file gives a value that is no object and ends
        // in the warning below. Entries that are not strings are skipped.
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object() && j.contains("captions") && j["captions"].is_object()) {
            for (auto it = j["captions"].begin(); it != j["captions"].end(); ++it)
                if (it.value().is_string()) captions_[it.key()] = it.value().get<std::string>();
        } else {
            engine::Log::warning("Captions: ", captionFile,
                                 " is not {\"captions\": {clip: text}}; no captions");
        }
    } else {
        engine::Log::warning("Captions: no caption file ", captionFile);
    }
    if (lines)
        for (int i = 0; i < kMaxLines; ++i) {
            engine::GameObject& o = gameObject().world()->createObject("Caption", lines.get());
            auto& r = o.addComponent<engine::RectTransform>();
            r.setAnchors({0, 0}, {1, 0});
            r.pivot = {0.5f, 0};
            auto& t = o.addComponent<engine::Text>();
            t.alignment = engine::TextAnchor::LowerCenter;
            t.color = engine::Color(0.95f, 0.92f, 0.86f, 1);
            t.wrap = false;
            texts_.emplace_back(&t);
        }
    if (engine::Audio* audio = engine::Audio::current())
        listener_ = audio->addPlayListener([this](const engine::PlayEvent& e) { heard(e); });
}

// The registered callback holds this component's address, so it must be removed before the
// component goes.
void Captions::onDestroy() {
    if (engine::Audio* audio = engine::Audio::current(); audio && listener_)
        audio->removePlayListener(listener_);
    listener_ = 0;
}

std::vector<std::string> Captions::shown() const {
    std::vector<std::string> out;
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

std::string Captions::side(const engine::Vec3& position) const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return "";
    const engine::Transform& view = cam->transform();
    const engine::Vec3 d = position - view.position();
    const float x = glm::dot(d, view.right()), z = glm::dot(d, view.forward());
    // A sound at the camera, or straight above or below it, has no direction to measure.
    if (std::abs(x) < 1e-3f && std::abs(z) < 1e-3f) return "";
    const float angle = glm::degrees(std::atan2(x, z));  // 0 ahead, positive to the right
    // Tested before left and right, which would otherwise claim these angles: x 1, z -2 gives
    // about 153 degrees, behind, while x 1, z 1 gives 45, right.
    if (std::abs(angle) >= kBehindDegrees) return ", behind";
    if (angle <= -kAheadDegrees) return ", left";
    if (angle >= kAheadDegrees) return ", right";
    return "";
}

void Captions::heard(const engine::PlayEvent& e) {
    if (!e.clip || settings::read(settings::captions) == 0) return;
    const auto it = captions_.find(e.clip->name());
    if (it == captions_.end()) return;
    if (e.source)
        if (engine::GameObject* player = gameObject().world()->findWithTag(tags::Player);
            player && (e.source == player || e.source->isDescendantOf(*player)))
            return;  // the player's own steps
    const std::string text = "[" + it->second + (e.positional ? side(e.position) : "") + "]";
    // A clip of 0.5 s stays for 2 s, one of 9 s for 4 s. Unscaled time lets captions run out even
    // while game time stands still.
    const double until =
        engine::Time::unscaledTime() + std::clamp(static_cast<double>(e.clip->length()),
                                                  static_cast<double>(kMinSeconds),
                                                  static_cast<double>(kMaxSeconds));
    // Dropping an equal text first gives a repeated sound a new end time and moves it to the
    // newest place.
    lines_.erase(
        std::remove_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }),
        lines_.end());
    lines_.push_back({text, until});
    if (lines_.size() > static_cast<size_t>(kMaxLines)) lines_.erase(lines_.begin());
    show();
}

void Captions::lateUpdate() {
    const double now = engine::Time::unscaledTime();
    const size_t before = lines_.size();
    lines_.erase(
        std::remove_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.until <= now; }),
        lines_.end());
    // Clearing changes the count taken above, so show runs once more and blanks the slots. While
    // lines stand it runs every frame, which picks up a changed text size.
    if (settings::read(settings::captions) == 0) lines_.clear();
    if (lines_.size() != before || !lines_.empty()) show();
}

void Captions::show() {
    const int size = kFontSizes[settings::read(settings::captionSize)];
    const float step = static_cast<float>(size) * 1.35f;
    for (size_t i = 0; i < texts_.size(); ++i) {
        engine::Text* t = texts_[i].get();
        if (!t) continue;
        // Newest at the bottom: the last line sits lowest.
        const size_t n = lines_.size();
        // With two lines, slot 0 shows lines_[1], slot 1 shows lines_[0] and slot 2 is blanked.
        t->text = i < n ? lines_[n - 1 - i].text : "";
        t->fontSize = size;
        if (auto* r = t->getComponent<engine::RectTransform>()) {
            r->setSizeDelta({0, step});
            r->setAnchoredPosition({0, static_cast<float>(i) * step});
        }
    }
}

ENGINE_COMPONENT(Captions)

}  // namespace game
