// An image: a sprite by name (none draws a plain rectangle of the colour), tinted by the colour; a filled
// image shows only the fill fraction.
#pragma once

#include <optional>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::optional<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    /// Kept within [0, 1]; NaN reads as 0.
    void SetFillAmount(float amount);
    /// The sprite of a resource path (none when unknown; logged once per path).
    void SetSprite(std::string_view path);
    const std::string& spriteName() const;

private:
    float fillAmount_ = 1;
};

} // namespace engine::ui
