#include "game/ui/common/RatioSetter.h"

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/Debug.h"

namespace game {

void RatioSetter::Start() {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    auto* image = GetComponent<engine::ui::Image>();
    if (!rect || !image) return;
    const engine::ui::Rect r = rect->rect();
    // A rectangle without height has no ratio; the material keeps what it had.
    if (!(r.height > 0)) {
        Debug::LogWarning("RatioSetter: " + gameObject().name() + " has no height");
        return;
    }
    image->OwnMaterial().SetFloat(kZoomProperty, r.width / r.height);
}

} // namespace game
