/*
 * Merges a bundle's item ids into counted rewards and works out how long a package timer has left.
 * Only neighbouring equal ids merge, so the order of the list shapes the result. The timer text is
 * parsed again on each call, so a changed text takes effect at once.
 */
#include "game/model/TimeLimitPackageModel.h"

#include <algorithm>
#include <cctype>

#include "game/shell/DateText.h"

namespace game {

namespace {

std::string Upper(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return Upper(a) == Upper(b);
}

std::string RewardType(const std::string& itemId) {
    // This search respects case. An id with neither "Costume" nor an underscore becomes the type
    // whole, since find then gives npos.
    if (itemId.find("Costume") != std::string::npos)
        return Upper(itemId.substr(0, itemId.size() >= 3 ? itemId.size() - 3 : 0));
    return Upper(itemId.substr(0, itemId.find('_')));
}

} // namespace

std::vector<TimeLimitPackageRewardModel>
TimeLimitPackageInfoModel::BuildServerRewardInfo(const std::vector<std::string>& itemIds) {
    std::vector<TimeLimitPackageRewardModel> rewards;
    const std::string* previous = nullptr;
    for (const auto& id : itemIds) {
        // Gem_1, gem_1, Key_1, Gem_1 give three rewards with counts 2, 1 and 1; a merged reward
        // keeps its first spelling.
        if (previous && !rewards.empty() && EqualIgnoringCase(*previous, id)) {
            ++rewards.back().ItemCount;
        } else {
            TimeLimitPackageRewardModel reward;
            reward.ItemId = id;
            reward.Type = RewardType(id);
            reward.ItemCount = 1;
            rewards.push_back(std::move(reward));
        }
        previous = &id;
    }
    return rewards;
}

std::optional<UtcTime> TimePackageProgressModel::StartTime() const {
    return datetext::Parse(_targetTime);
}

std::optional<std::chrono::microseconds> TimePackageProgressModel::RemainTime() const {
    auto start = StartTime();
    if (!start) return std::nullopt;
    return *start - Timer::NowUTC();
}

} // namespace game
