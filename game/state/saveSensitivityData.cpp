#include "game/state/saveSensitivityData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/state/GameNames.h"

namespace game {

void saveSensitivityData::SaveData() {
    // Cut towards zero; clamp so that an absurd value cannot overflow the stored integer.
    const double v = std::trunc(static_cast<double>(sliderValue));
    const double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    const std::int32_t stored = std::isnan(v) ? 0 : static_cast<std::int32_t>(std::clamp(v, lo, hi));
    engine::Prefs::setInt(prefkeys::SensSlideData, stored);
}

ENGINE_COMPONENT(saveSensitivityData)

}  // namespace game
