// Small game helpers shared by screens and the backend client: item display names by id, Unix-second
// conversions, the week counter, the backend's virtual-currency codes, a wait-until-or-timeout routine
// and the test for the iOS build under store review.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "game/model/GameItemType.h"
#include "game/shell/Timer.h"

namespace game {

class CostumeInstanceModel;
enum class COSTUME_BUFF;

class InGameUtil {
public:
    /// Ends when the predicate holds or when the real time has run out, checking once per frame.
    static engine::Routine WaitUtilOrRealTime(float time, std::function<bool()> predicate);

    /// The display name of an item id by its family ("weapon_12" -> ENTITY "weapon_name_12"); empty
    /// for an id of no family.
    static std::string GetItemName(std::string_view itemId);
    /// The ENTITY text of the header followed by the id's last two digits ("D2"); empty when the id
    /// does not end in a number.
    static std::string itemNameSetting(std::string_view itemId, std::string_view nameHeader);

    /// 1970-01-01 00:00:00 plus that many seconds.
    static UtcTime GetServerSecToDate(int32_t seconds);
    /// Whole seconds since 1970-01-01 00:00:00, truncated toward zero (clamped to 32 bits).
    static int32_t GetDateToServerTimeSec(UtcTime date);
    /// Weeks since the Monday 2021-01-04 (week 0), truncating toward zero.
    static int GetWeekCount(UtcTime date);

    /// Every combat actor of the scene stops its damage-over-time and delayed extra hits (the side
    /// modes' battles end with it).
    static void CharactersStopAttackByDemageDotCoroutine();

    /// The backend's virtual-currency code of an item type, or none.
    static std::optional<std::string> GerVirtualCurrencyCode(GameItemType itemType);

    /// On iOS only: the running version equals the remote `ReviewingVersion` or one of
    /// `ReviewingVersions`, compared as dotted versions (1.2 and 1.2.0 differ). A text that is no
    /// dotted version matches nothing.
    static bool IsiOSReviewVersion();
    /// The components of a dotted version ("1.2.10" -> 1, 2, 10); none for any other text.
    static std::optional<std::vector<int32_t>> ParseVersion(std::string_view text);

    using OwnedCostumes = std::vector<std::shared_ptr<CostumeInstanceModel>>;
    /// The extra-buff kinds (1 to 16) that at least their cap of the owned costumes carry, with that
    /// cap: the caps' entry by kind, else the costume setting LimitedMaxCount_AddBuff; empty when that
    /// setting is 0.
    static std::vector<std::pair<COSTUME_BUFF, int32_t>> GetOwnerCostumeAddBuffTypeCount(
        const OwnedCostumes& list, const std::vector<int32_t>* caps);
    /// The combined factor of one buff kind over the owned costumes' base and extra buffs: MOVE and
    /// ATTACKSPEED add, the others multiply; capped by MAX_VALUE per contribution; four decimals, cut.
    static float GetOwnedCostumesBuffTotalValue(const OwnedCostumes* list, int32_t buffType);
};

} // namespace game
