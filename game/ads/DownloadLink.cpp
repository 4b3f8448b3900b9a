#include "game/ads/DownloadLink.h"

namespace game {

ENGINE_COMPONENT(DownloadLink)

}  // namespace game
