#pragma once
// The points balance under "stcPoints".
#include <cstdint>

namespace game {

// Adds to the stored balance and returns the new one. The balance has no lower bound of its
// own, but a sum past the limits of the stored 32-bit integer stops at the limit instead of
// wrapping round to the other sign.
std::int32_t addToBalance(std::int64_t amount);

}  // namespace game
