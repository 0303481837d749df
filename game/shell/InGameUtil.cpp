/*
 * Turns item ids, dates, version texts and owned costumes into the names, numbers and lists that
 * game code asks for. InGameUtil keeps no state of its own; its methods work from their arguments,
 * the scene and shared managers for texts, balance data and live settings. When such a manager or
 * setting is absent, the result is empty or false. Item names go from GetItemName, which finds the
 * family, to itemNameSetting, which builds the text key. The review test sends both sides of its
 * comparison through ParseVersion.
 */
#include "game/shell/InGameUtil.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/BaseIdentity.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/CostumeInstanceModel.h"
#include "game/model/HeldBonuses.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/Numbers.h"

namespace game {

// The predicate is taken by value because the coroutine keeps its parameters across frames, where
// a reference could dangle. Both endings are a plain co_return, so a caller that needs to know
// which one happened must test the condition itself.
engine::Routine InGameUtil::WaitUtilOrRealTime(float time, std::function<bool()> predicate) {
    float remaining = time;
    for (;;) {
        // Unscaled time keeps the wait at its real length while the game is paused or slowed. Time
        // is tested first, so in the frame it runs out the predicate is no longer asked.
        remaining -= engine::Time::unscaledDeltaTime();
        if (remaining < 0) co_return;
        // A missing predicate never holds: the routine then only waits out the time.
        if (predicate && predicate()) co_return;
        co_await engine::NextFrame();
    }
}

// The first family part found anywhere in the id wins. "legendary_relic_12" also contains
// "relic_", and only its length keeps it out of the plain relic branch: it has 18 characters,
// "relic_12" has 8.
std::string InGameUtil::GetItemName(std::string_view itemId) {
    auto has = [&](std::string_view part) { return itemId.find(part) != std::string_view::npos; };
    std::string_view header;
    if (has("weapon_"))
        header = "weapon_name_";
    else if (has("class_"))
        header = "class_name_";
    else if (has("pet_"))
        header = "pet_name_";
    else if (has("mercenary_"))
        header = "mercenary_name_";
    else if (has("relic_") && itemId.size() < 10)
        header = "relic_name_";
    else if (has("legendary_relic_"))
        header = "legendary_relic_name_";
    // A matched family ends the search here, even when its text comes back empty.
    if (!header.empty()) return itemNameSetting(itemId, header);

    const auto* language = LanguageManager::Instance();
    if (!language) return {};
    if (has("vip")) return language->GetTextData(LanguageDataType::UI, "vip_point");
    if (itemId == "enhanceStone") return language->GetTextData(LanguageDataType::UI, "item_enhanceStone");
    return {};
}

std::string InGameUtil::itemNameSetting(std::string_view itemId, std::string_view nameHeader) {
    const auto* language = LanguageManager::Instance();
    // With fewer than two characters, size() - 2 below would wrap around and substr would throw.
    if (itemId.size() < 2 || !language) return {};
    // Only the last two characters count: "weapon_07" gives 7, then "07" again through "D2", and
    // the key "weapon_name_07". "weapon_7" leaves "_7", which is no number, so ids need two
    // digits.
    auto number = ParseInt32(itemId.substr(itemId.size() - 2), NumberStyle::Integer);
    if (!number) return {};
    const std::string key = std::string(nameHeader) + FormatValue(*number, "D2");
    return language->GetTextData(LanguageDataType::ENTITY, key);
}

UtcTime InGameUtil::GetServerSecToDate(int32_t seconds) { return UtcTime{std::chrono::seconds{seconds}}; }

int32_t InGameUtil::GetDateToServerTimeSec(UtcTime date) {
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    // The count is compared before it is narrowed, since the cast alone would wrap: 2147483648
    // seconds gives 2147483647.
    if (secs > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (secs < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(secs);
}

int InGameUtil::GetWeekCount(UtcTime date) {
    using namespace std::chrono;
    const sys_days yearOne{year{1} / 1 / 1};
    const sys_days weekZero{year{2021} / 1 / 4};
    // Whole days since year 1, as the count of a date-time after year 1 truncates.
    const auto days = duration_cast<std::chrono::days>(date - yearOne).count();
    const auto zero = (weekZero - yearOne).count();
    // 2021-01-10 is 6 days after week zero and gives 0, 2021-01-11 is 7 days after and gives 1;
    // 2020-12-28 is 7 days before and gives -1.
    return static_cast<int>((days - zero) / 7);
}

void InGameUtil::CharactersStopAttackByDemageDotCoroutine() {
    for (BaseIdentity* actor : engine::FindObjectsOfType<BaseIdentity>()) actor->StopAttackByDemageDotCoroutine();
}

// Item types without a case here have no code, so callers must test the result before using it.
std::optional<std::string> InGameUtil::GerVirtualCurrencyCode(GameItemType itemType) {
    switch (itemType) {
    case GameItemType::GEM: return "GE";
    case GameItemType::FEATHER: return "FE";
    case GameItemType::RUNEDUST: return "RD";
    case GameItemType::LATENT_ABILITY_STONE: return "LA";
    case GameItemType::VIP: return "VP";
    case GameItemType::KEY_OF_ANGEL: return "KA";
    case GameItemType::KEY_OF_URIEL: return "KU";
    default: return std::nullopt;
    }
}

std::optional<std::vector<int32_t>> InGameUtil::ParseVersion(std::string_view text) {
    // Two to four components, as a system version has them.
    std::vector<int32_t> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        const std::string_view piece =
            text.substr(start, dot == std::string_view::npos ? text.size() - start : dot - start);
        // Digits only, so signs, spaces and suffixes such as "1.2b" are refused before parsing. An
        // empty piece covers a leading, doubled or trailing dot: "1.2." leaves start at the end of
        // the text and an empty last piece.
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        auto value = ParseInt32(piece, NumberStyle::Integer);
        if (!value) return std::nullopt;
        parts.push_back(*value);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

bool InGameUtil::IsiOSReviewVersion() {
    if (ApplicationEx::platform() != APP_PLATFORM::iOS) return false;
    const auto* setting = ServerNetworkManager::LiveSetting();
    auto running = ParseVersion(engine::Application::version());
    if (!setting || !running) return false;
    auto matches = [&](const std::string& text) {
        auto version = ParseVersion(text);
        // Components are compared as numbers, so "1.02" matches "1.2".
        return version && *version == *running;
    };
    if (matches(setting->ReviewingVersion)) return true;
    for (const auto& text : setting->ReviewingVersions)
        if (matches(text)) return true;
    return false;
}

std::vector<std::pair<COSTUME_BUFF, int32_t>> InGameUtil::GetOwnerCostumeAddBuffTypeCount(
    const OwnedCostumes& list, const std::vector<int32_t>* caps) {
    std::vector<std::pair<COSTUME_BUFF, int32_t>> reached;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const CostumeSettingData* setting = balance ? balance->CostumeData.Setting() : nullptr;
    const int32_t limit = setting ? setting->LimitedMaxCount_AddBuff : 0;
    // A limit of 0 switches the whole check off, even when the caller passes caps.
    if (limit == 0) return reached;
    constexpr int kKinds = static_cast<int>(COSTUME_BUFF::MAX_CNT);
    std::array<int32_t, kKinds> counts{};
    for (const auto& costume : list) {
        if (!costume) continue;
        const int type = static_cast<int>(costume->AddBuff.AddBuffType);
        // The range test also guards the array index against kinds outside the enum's span.
        if (type >= 1 && type < kKinds) ++counts[static_cast<size_t>(type)];
    }
    for (int i = 0; i < kKinds; ++i) {
        // The limit stands in for kinds past the end of caps. With caps {5, 5, 3} and a limit of
        // 10, kind 2 is reached at 3 costumes and kind 3 at 10. Results come out in ascending
        // order of kind.
        const int32_t cap = caps && static_cast<size_t>(i) < caps->size() ? (*caps)[static_cast<size_t>(i)] : limit;
        if (counts[static_cast<size_t>(i)] >= cap) reached.emplace_back(static_cast<COSTUME_BUFF>(i), cap);
    }
    return reached;
}

float InGameUtil::GetOwnedCostumesBuffTotalValue(const OwnedCostumes* list, int32_t buffType) {
    return OwnedCostumesBuffTotal(list, buffType, CostumeDataModel::MAX_VALUE);
}

} // namespace game
