#pragma once
// Opens a web page in the user's browser through the platform (never a shell). Only http://
// and https:// addresses are accepted. Runs without a window (headless) log the address
// instead of opening it. False when the address is refused or could not be opened.
#include <functional>
#include <string>

namespace engine {

bool openUrl(const std::string& address);
// An http:// or https:// address with a host and no spaces or control characters.
bool isWebAddress(const std::string& address);

namespace detail {
// Set by the desktop runner while it has a window.
void setUrlOpening(bool on);
// Takes the platform's place (a test's machine without a browser); empty: the platform again.
void setUrlOpener(std::function<bool(const std::string&)> opener);
}  // namespace detail

}  // namespace engine
