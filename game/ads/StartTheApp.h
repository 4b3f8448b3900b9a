#pragma once
#include "engine/Engine.h"

namespace game {

// Starts the advertising service once at launch and forwards application pauses to it in every
// scene: its object is kept across scene loads.
class StartTheApp : public engine::Component {
  public:
    // The service's application key: a build setting.
    static const std::string appKey;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void OnApplicationPause(bool paused);

    static void describe(engine::Fields<StartTheApp>& f) {
        f.op("OnApplicationPause", &StartTheApp::OnApplicationPause);
    }

  private:
    int pauseListener_ = 0;
};

}  // namespace game
