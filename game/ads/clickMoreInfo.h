#pragma once
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace game {

// The more-information button: opens the maker's web page (a build setting) in the browser.
// Where no browser opens, `noBrowser` (a text) says so, with the address, for a while.
class clickMoreInfo : public engine::Component {
  public:
    // The address opened, fixed by the build.
    static const char* const address;
    static constexpr double kNoticeSeconds = 6;

    engine::Ref<engine::Text> noBrowser;

    void openHemsida();

    static void describe(engine::Fields<clickMoreInfo>& f) {
        f.field("noBrowser", &clickMoreInfo::noBrowser).op("openHemsida", &clickMoreInfo::openHemsida);
    }

  private:
    engine::Sequence hideNotice();
};

}  // namespace game
