// The enchant-scroll table "enchant_scroll_data" (member "ScrollEnchant"): each scroll's rank, the gear
// kind it enchants, its cost, what merging makes of it and its option and chance figures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/EnchantScrollRank.h"
#include "game/model/ModelBase.h"

namespace game {

struct ScrollEnchantModel : ModelBase {
    std::string Id;
    std::string Rank;             // an EnchantScrollRank name
    std::string EnchantEquipment; // the gear kind: weapon, class, mercenary
    std::string CostItem;
    int32_t CostItemCount = 0;
    std::string UpgradeRank;  // the rank merging makes
    int32_t UpgradeCount = 0; // scrolls a merge takes
    int32_t RankOptionCount = 0;
    int32_t DecreaseEquipRank = 0;
    int32_t DecreaseProbability = 0;
    int32_t MaxProbability = 0;

    /// Reads the document's rows and appends each whose Id is not in the list yet; on an error (naming
    /// "enchant_scroll_data" and the field) the list is unchanged.
    static RecordStatus AppendFromDocument(std::vector<ScrollEnchantModel>& list, std::string_view document);
};
HALBERD_RECORD_WITH(ScrollEnchantModel, HALBERD_FIELD(Id).Key("id"), HALBERD_FIELD(Rank).Key("rank"),
                    HALBERD_FIELD(EnchantEquipment).Key("enchantEquipment"),
                    HALBERD_FIELD(CostItem).Key("costItem"),
                    HALBERD_FIELD(CostItemCount).Key("costItemCount"),
                    HALBERD_FIELD(UpgradeRank).Key("upgradeRank"),
                    HALBERD_FIELD(UpgradeCount).Key("upgradeCount"),
                    HALBERD_FIELD(RankOptionCount).Key("rankOptionCount"),
                    HALBERD_FIELD(DecreaseEquipRank).Key("decreaseEquipRank"),
                    HALBERD_FIELD(DecreaseProbability).Key("decreaseProbability"),
                    HALBERD_FIELD(MaxProbability).Key("maxProbability"))

} // namespace game
