/*
 * Each address must pass isWebAddress() first, then takes the first of three routes that applies:
 * the replacement opener, a log line while opening is switched off, or SDL. The switch starts off,
 * so until setUrlOpening(true) an accepted address is only logged, unless a replacement is set.
 */
#include "engine/app/desktop/OpenUrl.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {
bool gOpening = false;
std::function<bool(const std::string&)> gOpener;
}  // namespace

namespace detail {
void setUrlOpening(bool on) {
    gOpening = on;
}
void setUrlOpener(std::function<bool(const std::string&)> opener) {
    gOpener = std::move(opener);
}
}  // namespace detail

bool isWebAddress(const std::string& a) {
    std::string lower = a.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    size_t rest = 0;
    if (lower.rfind("https://", 0) == 0)
        rest = 8;
    else if (lower.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    if (std::any_of(a.begin(), a.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return false;
    const size_t hostEnd = a.find_first_of("/?#", rest);
    return (hostEnd == std::string::npos ? a.size() : hostEnd) > rest;
}

bool openUrl(const std::string& address) {
    if (!isWebAddress(address)) {
        Log::warning("Not opening \"", address,
                     "\": only http:// and https:// addresses are opened");
        return false;
    }
    if (gOpener) return gOpener(address);
    if (!gOpening) {
        Log::info("open url: ", address);
        // A logged address counts as success.
        return true;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::warning("Could not open ", address, ": ", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
