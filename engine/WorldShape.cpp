/*
 * Keeps the list of enabled shapes and that of the ground ones among them: OnEnable adds,
 * OnDisable removes, and SetGround moves a listed shape in or out of the floors.
 */
#include "engine/WorldShape.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<WorldShape*>& shapes() {
    static std::vector<WorldShape*> list;
    return list;
}

std::vector<WorldShape*>& floors() {
    static std::vector<WorldShape*> list;
    return list;
}

} // namespace

const std::vector<WorldShape*>& WorldShape::All() { return shapes(); }
const std::vector<WorldShape*>& WorldShape::Floors() { return floors(); }

void WorldShape::SetGround(bool ground) {
    if (ground == ground_) return;
    ground_ = ground;
    // While not enabled, only the flag is kept; OnEnable reads it later.
    if (!listed_) return;
    if (ground) floors().push_back(this);
    else std::erase(floors(), this);
}

void WorldShape::OnEnable() {
    listed_ = true;
    shapes().push_back(this);
    if (ground_) floors().push_back(this);
}

void WorldShape::OnDisable() {
    listed_ = false;
    std::erase(shapes(), this);
    if (ground_) std::erase(floors(), this);
}

} // namespace engine
