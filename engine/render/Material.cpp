/*
 * Hands out one live Material per distinct look from a pool of weak pointers, comparing each entry
 * as it looks now, so a material edited since still counts.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <vector>

namespace engine {

std::shared_ptr<Material> Material::shared(const Material& look) {
    static std::vector<std::weak_ptr<Material>> pool;
    for (auto& w : pool)
        if (auto m = w.lock(); m && m->sameLook(look)) return m;
    // Forget materials nobody uses any more before growing.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](auto& w) { return w.expired(); }),
               pool.end());
    auto m = std::make_shared<Material>(look);
    pool.push_back(m);
    return m;
}

}  // namespace engine
