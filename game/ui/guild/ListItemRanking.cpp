/*
 * Turns ranking data into one row's texts and medal, and unpacks stage scores. Both UpdateEntity
 * forms share ShowRankAndName and differ in the score text alone; DecodeStageScore touches no row.
 */
#include "game/ui/guild/ListItemRanking.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/common/RankRowText.h"

namespace game {

// With 100 stages a world and 5 worlds, 12300045 splits into stage 123 and 45 kills; n is 122
// counted from 0, which gives world 2, stage 23.
StageRankingPlace ListItemRanking::DecodeStageScore(int32_t score, int32_t maxStageInWorld, int32_t lastWorldIndex) {
    const int32_t perWorld = std::max(maxStageInWorld, 1);
    const int32_t n = std::max(score / 100000 - 1, 0);
    const int32_t w = n / perWorld;
    StageRankingPlace place;
    place.kills = std::max(score % 100000, 0);
    if (w < lastWorldIndex) {
        place.world = w + 1;
        place.stage = n % perWorld + 1;
    } else {
        // Past the last world both parts are pinned, while the kills stay as decoded. The outer
        // max keeps the world at 1 when the last index is 0.
        place.world = std::max(std::min(w + 1, lastWorldIndex), 1);
        place.stage = perWorld;
    }
    return place;
}

void ListItemRanking::ShowRankAndName(const std::string& name, const std::string& titleNaming, int32_t rank) {
    // The list's size is checked too, so a place without an icon falls back to its number.
    const bool iconShown = rank >= 1 && rank <= 3 && static_cast<size_t>(rank) <= rankIconList.size();
    if (engine::ui::Image* icon = rankIcon.get()) {
        icon->gameObject().SetActive(iconShown);
        if (iconShown) icon->SetSprite(rankIconList[static_cast<size_t>(rank - 1)]);
    }
    if (engine::ui::Text* text = rankText.get()) {
        text->gameObject().SetActive(!iconShown);
        text->SetText(rank == -1 ? std::string("-") : std::to_string(rank));
    }
    if (engine::ui::Text* text = nameText.get()) text->SetText(NameWithTitle(text->fontSize, titleNaming, name));
}

void ListItemRanking::UpdateEntity(const std::string& name, const std::string& titleNaming, int32_t rank, int32_t world,
                                   int32_t stage, int32_t killCount) {
    ShowRankAndName(name, titleNaming, rank);
    SetLabel(scoreText, Format(UiText("ranking_world_score"), world, stage, killCount));
}

void ListItemRanking::UpdateEntity(const std::string& name, const std::string& titleNaming, int32_t rank, int32_t score) {
    ShowRankAndName(name, titleNaming, rank);
    SetLabel(scoreText, std::to_string(score));
}

} // namespace game
