/*
 * Encodes 8-bit pixels as PNG in memory: encode gives stb_image_write the callback append, which
 * adds each piece of output to the vector that encode returns.
 */
#include "png.h"

#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace assetgen::png {

namespace {
void append(void* context, void* data, int size) {
    // context is the address of encode's local vector, handed back by stb.
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<std::uint8_t> encode(int width, int height, int channels, const std::uint8_t* pixels) {
    std::vector<std::uint8_t> out;
    if (!stbi_write_png_to_func(append, &out, width, height, channels, pixels, width * channels))
        throw std::runtime_error("PNG encoding failed");
    return out;
}

}  // namespace assetgen::png
