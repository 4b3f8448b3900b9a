/*
 * Records start-up names in call order, in a function-local static list that the first call
 * constructs, even during static initialisation.
 */
#include "engine/scene/Startup.h"

namespace engine {
namespace {
std::vector<std::string>& ran() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void recordStartup(const char* name) {
    ran().emplace_back(name);
}
const std::vector<std::string>& startupsRun() {
    return ran();
}

}  // namespace engine
