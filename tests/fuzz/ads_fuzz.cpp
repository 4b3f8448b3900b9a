// The house ads' settings file: the input is settings/ads.json; whatever it holds, the
// settings that come out are in their ranges.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/ads/HouseAds.h"
#include "engine/core/Assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::Session session("ads");
    session.write("settings/ads.json", data, size);
    engine::Assets::setRoots({session.root().string()});
    const engine::HouseAdsSettings s = engine::HouseAdsSettings::load();
    auto inRange = [](double v, double lo, double hi) {
        return std::isfinite(v) && v >= lo && v <= hi;
    };
    if (!inRange(s.fillRate, 0, 1) || !inRange(s.preloadSeconds, 0, 600) ||
        !inRange(s.closeDelaySeconds, 0, 600) || !inRange(s.rewardedSeconds, 0, 600))
        std::abort();
    return 0;
}
