#pragma once
#include "engine/Engine.h"

namespace game {

// Holds the current look sensitivity of a level.
class saveSensitivityData : public engine::Component {
public:
    float sliderValue = 0;

    // Stores sliderValue, cut towards zero, under "SensSlideData".
    void SaveData();

    static void describe(engine::Fields<saveSensitivityData>& f) {
        f.field("sliderValue", &saveSensitivityData::sliderValue).op("SaveData", &saveSensitivityData::SaveData);
    }
};

}  // namespace game
