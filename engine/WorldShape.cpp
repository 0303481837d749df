#include "engine/WorldShape.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<WorldShape*>& shapes() {
    static std::vector<WorldShape*> list;
    return list;
}

} // namespace

const std::vector<WorldShape*>& WorldShape::All() { return shapes(); }

void WorldShape::OnEnable() { shapes().push_back(this); }
void WorldShape::OnDisable() { std::erase(shapes(), this); }

} // namespace engine
