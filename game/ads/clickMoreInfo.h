#pragma once
#include "engine/Engine.h"

namespace game {

// The more-information button: opens the maker's web page (a build setting) in the browser.
class clickMoreInfo : public engine::Component {
  public:
    // The address opened, fixed by the build.
    static const char* const address;

    void openHemsida();

    static void describe(engine::Fields<clickMoreInfo>& f) {
        f.op("openHemsida", &clickMoreInfo::openHemsida);
    }
};

}  // namespace game
