/*
 * Keeps an image's fill fraction in range and sets its sprite by path.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine::ui {

void Image::SetFillAmount(float amount) {
    // NaN is tested first because it fails both comparisons and would be stored.
    fillAmount_ = std::isnan(amount) ? 0 : (amount < 0 ? 0 : (amount > 1 ? 1 : amount));
}

void Image::SetSprite(std::string_view path) { sprite = path.empty() ? std::nullopt : Sprites::Load(path); }

const std::string& Image::spriteName() const {
    static const std::string none;
    return sprite ? sprite->name : none;
}

} // namespace engine::ui
