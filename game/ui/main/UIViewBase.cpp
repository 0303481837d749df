#include "game/ui/main/UIViewBase.h"

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/Format.h"

namespace game {

void UIViewBase::UpdateSkillCoolTimeText(const engine::SceneObject* baseButton, engine::ui::Text* cooltimeObject,
                                         float time) {
    if (!cooltimeObject) return;
    cooltimeObject->SetText(Format("{0:0.0}", static_cast<double>(time)));
    const bool shown = baseButton && baseButton->activeSelf() && time != 0;
    if (cooltimeObject->gameObject().activeSelf() != shown) cooltimeObject->gameObject().SetActive(shown);
}

} // namespace game
