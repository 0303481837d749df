// The store-review prompt, asked at the first clear of stage 21 and after good summons.
#include "engine/Prefs.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/UIManager.h"

namespace game {

// Either stored key ends the question for good; only the presence of the key counts, not its
// value. A positive answer leads to CheckReviewPopup, the other one stores kNotEnjoyingKey.
void OutgameController::CheckEnjoyingPopup() {
    if (engine::Prefs::HasKey(kReviewedMarketKey) || engine::Prefs::HasKey(kNotEnjoyingKey)) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::Ref<OutgameController> self(*this);
    ui->ShowAlertLocalized(
        "message_check_enjoying",
        [self] {
            if (OutgameController* live = self.get()) live->CheckReviewPopup();
        },
        [] { engine::Prefs::SetInt(kNotEnjoyingKey, 1); }, false, true);
}

// Declining here stores nothing, so CheckEnjoyingPopup can ask again.
void OutgameController::CheckReviewPopup() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowAlertLocalized(
        "message_review_market",
        [] {
            if (PageOpenController* pages = PageOpenController::Instance()) pages->OpenReview();
            // Written even when no PageOpenController exists, so accepting always ends the
            // prompts.
            engine::Prefs::SetInt(kReviewedMarketKey, 1);
        },
        [] {});
}

} // namespace game
