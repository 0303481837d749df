// One row of the rankings: the place (an icon for the first three, the number beyond, "-" for none),
// the name under its worn title, and the score: a world, stage and kills for the stage ranking, the
// points for the arena's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

/// Where a stage ranking's score stands: the world and the stage in it counted from 1, and the kills.
struct StageRankingPlace {
    int32_t world = 1, stage = 1, kills = 0;
    bool operator==(const StageRankingPlace&) const = default;
};

class ListItemRanking : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> rankText, nameText, scoreText;
    engine::Ref<engine::ui::Image> rankIcon;
    /// The icons of places 1 to 3.
    std::vector<std::string> rankIconList;

    /// The stage ranking's form.
    void UpdateEntity(const std::string& name, const std::string& titleNaming, int32_t rank, int32_t world, int32_t stage,
                      int32_t killCount);
    /// The arena rankings' form.
    void UpdateEntity(const std::string& name, const std::string& titleNaming, int32_t rank, int32_t score);

    /// A stage score packs the stage (counted from 1 over every world) times 100000 plus the kills; a stage
    /// past the last world reads as the last world's last stage.
    static StageRankingPlace DecodeStageScore(int32_t score, int32_t maxStageInWorld, int32_t lastWorldIndex);

private:
    void ShowRankAndName(const std::string& name, const std::string& titleNaming, int32_t rank);
};

} // namespace game
