/*
 * Recolours a menu button and its extra graphics according to the live user's stage progress, and
 * stands between the tap and the button's real action. Update polls through Refresh, which does
 * work only when the best stage differs from the one painted last. OnClick tests the gates again
 * on its own, boss first and stage second, so a tap depends on the present state and not on the
 * colour shown.
 */
#include "game/ui/main/ButtonRestrictor.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

int BestStage() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    return user ? user->StageProgress : 0;
}

void Toast(const std::string& text) {
    if (OutgameController* outgame = OutgameController::Instance()) outgame->ShowToast(text, true);
}

/// Every component below the object (itself included) whose object's name holds "Tutorial" is hidden.
void HideTutorials(engine::SceneObject& object) {
    for (const auto& child : object.children()) {
        if (child->name().find("Tutorial") != std::string::npos) child->SetActive(false);
        HideTutorials(*child);
    }
}

} // namespace

// Both colours are taken before the first Refresh, because Refresh overwrites normalColor; read
// later, the locked colour could be taken for the normal one.
void ButtonRestrictor::Start() {
    if (auto* button = gameObject().GetComponent<engine::ui::Button>()) {
        originalNormaColor = button->colors.normalColor;
        originalPressedColor = button->colors.pressedColor;
    }
    Refresh();
}

void ButtonRestrictor::Update() { Refresh(); }

void ButtonRestrictor::Refresh() {
    const int best = BestStage();
    // With no user BestStage is 0, which still differs from the initial -1, so the first call
    // paints.
    if (best == previousLevel) return;
    // a locked button keeps the pressed colour, so it looks held down
    const engine::Color colour = best >= requiredStageProgress ? originalNormaColor : originalPressedColor;
    if (auto* button = gameObject().GetComponent<engine::ui::Button>()) {
        button->colors.normalColor = colour;
        button->colors.highlightedColor = colour;
        button->colors.selectedColor = colour;
    }
    for (const auto& item : additionalItemsToChange)
        if (engine::ui::Graphic* graphic = item.get()) graphic->color = colour;
    previousLevel = best;
}

void ButtonRestrictor::OnClick() {
    const UIManager* ui = UIManager::Instance();
    if (blockWhenBossIsShowing && ui && ui->NeedUIForBoss) {
        Toast(UiText("message_boss_is_showing"));
        return;
    }
    if (BestStage() < requiredStageProgress) {
        Toast(Format(UiText("message_avail_after_level"), requiredStageProgress));
        return;
    }
    HideTutorials(gameObject());
    onClick.Invoke();
}

} // namespace game
