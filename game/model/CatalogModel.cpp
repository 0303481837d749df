/*
 * Turns raw catalog data into what the shop records hold: currency codes into reward fields, a
 * growth-reward value into a typed list, and a numeric price into display text.
 */
#include "game/model/CatalogModel.h"

#include "game/shell/Format.h"

namespace game {

// Absent currencies reset their field to 0, except reward2, which keeps its earlier value when the
// bundle has none of its three codes.
void DungeonPassBundleModel::SetBundleRewards(const BundleCurrencies& bundle) {
    auto amount = [&](const char* code) -> std::optional<int32_t> {
        auto it = bundle.find(code);
        return it == bundle.end() ? std::nullopt : std::optional<int32_t>(it->second);
    };
    reward0 = amount("GE").value_or(0);
    reward1 = amount("FE").value_or(0);
    // The third currency: the last of these the bundle holds.
    for (const char* code : {"LA", "KA", "KU"})
        if (auto n = amount(code)) reward2 = *n;
    VIPReward = amount("VP").value_or(0);
    BonusStatReward = amount("BS").value_or(0);
}

std::vector<GrowthRewardModel> GrowthPackageModel::ReadGrowthRewardList(const Json& value) {
    Json list = value;
    if (value.is_string()) {
        std::string error;
        auto parsed = ParseJsonText(value.get_ref<const std::string&>(), "growth_reward_list", &error);
        // Text that is not valid JSON fails the read instead of giving an empty list.
        if (!parsed) record::Fail(error);
        list = *parsed;
    }
    std::vector<GrowthRewardModel> rewards;
    record::Codec<std::vector<GrowthRewardModel>>::Read(list, rewards, record::EnumForm::Number);
    return rewards;
}

std::string CostumePackageModel::PriceText(int32_t costType, uint32_t price) {
    // 1999 cents show as $19.99, while a gem price of 12345 shows as 12,345.
    if (costType == kRealMoney) return Format("${0}", static_cast<double>(price) / 100);
    return Format("{0:N0}", price);
}

} // namespace game
