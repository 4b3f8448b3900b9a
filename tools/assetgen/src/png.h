#pragma once

#include <cstdint>
#include <vector>

namespace assetgen::png {
// PNG bytes for tightly packed 8-bit rows (channels 3 or 4).
std::vector<std::uint8_t> encode(int width, int height, int channels, const std::uint8_t* pixels);
}  // namespace assetgen::png
