/*
 * Holds the one process-wide quad list, built on first use.
 */
#include "engine/render/DrawList2D.h"

namespace engine {

DrawList2D& DrawList2D::frame() {
    static DrawList2D list;
    return list;
}

}  // namespace engine
