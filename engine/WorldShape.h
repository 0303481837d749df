// How a world object looks until it has art: a simple readable shape with a colour, an optional label
// and an optional bar (hit points). Game code puts one on its models; a renderer draws it from the
// camera. Pure data: nothing here draws.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class WorldShape : public Behaviour {
public:
    enum class Kind { Disc, Box, Diamond, Ring, Mark };

    Kind kind = Kind::Disc;
    Color colour = Color::white();
    /// Size in world units (radius of a disc or ring, half the side of a box or diamond).
    float size = 0.5f;
    /// Height above the object's position at which the shape stands.
    float height = 0;
    std::string label;
    /// Fill of the bar above the shape, 0 to 1; below 0 no bar is drawn.
    float bar = -1;
    Color barColour = Color(0.85f, 0.2f, 0.2f, 1);
    /// Lies flat on the ground (a map's floor): drawn beneath every standing shape, and walkable.
    bool ground() const { return ground_; }
    void SetGround(bool ground);

    /// Every enabled shape on an active object, in the order they were enabled.
    static const std::vector<WorldShape*>& All();
    /// Those of them that are ground: the walkable floors, few beside the many standing shapes.
    static const std::vector<WorldShape*>& Floors();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool ground_ = false;
    bool listed_ = false;
};

} // namespace engine
