/*
 * Keeps the running points total in the preference store by a read, an add and a write back.
 */
#include "game/state/Balance.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "game/state/GameNames.h"

namespace game {

std::int32_t addToBalance(std::int64_t amount) {
    using Limits = std::numeric_limits<std::int32_t>;
    // Widened before adding: 2147483647 + 1 gives 2147483648 here and is then clamped to
    // 2147483647.
    const std::int64_t sum = std::int64_t{engine::Prefs::getInt(prefkeys::stcPoints)} + amount;
    const auto balance =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
    engine::Prefs::setInt(prefkeys::stcPoints, balance);
    return balance;
}

}  // namespace game
