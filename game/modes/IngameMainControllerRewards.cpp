// The stage hunt's boss challenge and stage advance, the kill rewards and drops, and berserk.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/PostEffectVolume.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/GearRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/EffectController.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/live/EventDailyMissionController.h"
#include "game/live/GameEventController.h"
#include "game/ui/shop/UIPopupShop.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/EnchantScrollIds.h"
#include "game/model/EnchantScrollRankText.h"
#include "game/model/HotTimeManager.h"
#include "game/model/RowNumber.h"
#include "game/modes/IngameMainController.h"

#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/shell/AnalyticsController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/live/GuideMissionController.h"
#include "game/live/TitleNamingController.h"
#include "game/shell/SoundManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/UIPopupEnchant.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupToast.h"

namespace game {
namespace {

// Upper limit for the kill counter of the best stage; OnMonsterKill stops adding once it is
// reached, so long farming on one stage can't run the number up without end.
constexpr int kMaxKillCountForBestStage = 99999;
constexpr float kBerserkChargePerKill = 15; // times the charge speed
// Both fade times go to StartBerserkPostProcess: the screen effect comes in twice as fast as it
// goes out.
constexpr float kBerserkFadeInSeconds = 0.25f;
constexpr float kBerserkFadeOutSeconds = 0.5f;
// Handed to ResetNormal when the flight of a killed monster ends; a boss that merely ran out its
// time gets 0 there instead.
constexpr float kRespawnAfterKnockback = 3;

// The toast texts of the enchant-scroll kinds 0 weapon, 1 class, 2 mercenary (EnchantScrollIds.h).
constexpr std::array<std::string_view, 3> kScrollToastKeys = {
    "scroll_enchant_weapon_scrolltoast", "scroll_enchant_class_scrolltoast", "scroll_enchant_mercenary_scrolltoast"};


// Falls back to default-constructed settings while no live ones are loaded, so callers need no
// null check. The reference may point at the live object, so fetch it anew for each use rather
// than storing it.
const SettingModel& Settings() {
    static const SettingModel defaults;
    const SettingModel* live = ServerNetworkManager::LiveSetting();
    return live ? *live : defaults;
}

// The highest stage the hunt can reach, as stages per world times the number of the last world: 20
// and 5 give 100. A product of zero or below becomes 1, so the stage index keeps a valid upper
// bound.
int LastStage() {
    const SettingModel& setting = Settings();
    // In 64 bits, capped: the two remote settings may be any 32-bit numbers.
    const int64_t last = int64_t{setting.MaxStageInWorld} * setting.LastWorldIndex;
    return static_cast<int>(std::clamp<int64_t>(last, 1, std::numeric_limits<int32_t>::max()));
}

// Logs when the engine is absent but still returns null, so callers have to test the result.
NumberMainController* Stats() {
    NumberMainController* stats = NumberMainController::Instance();
    if (!stats) Debug::LogError("IngameMainController: no stage stat engine");
    return stats;
}

void PlaySound(std::string_view name) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySound(name);
}

std::string Formatted(std::string_view format, const std::string& value) {
    return Format(format, value);
}

// One more copy of an owned item: a new record (count 0, level 1, new) when none is owned.
template <class T> void AddCopy(std::vector<std::shared_ptr<T>>& list, const std::string& id) {
    // Empty slots in the list are skipped, since the lambda tests the pointer before reading its
    // id.
    auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& item) { return item && item->Id == id; });
    // The pointer is shared with the list, so the increment at the end reaches the stored record
    // in both cases. A new record goes from 0 to 1 there, while an owned one keeps its level and
    // its new mark.
    std::shared_ptr<T> item = found != list.end() ? *found : nullptr;
    if (!item) {
        item = std::make_shared<T>();
        item->Id = id;
        item->Count = 0;
        item->Level = 1;
        item->IsNew = true;
        list.push_back(item);
    }
    item->Count += 1;
}

} // namespace

// ---- boss challenge ------------------------------------------------------------------------------------

void IngameMainController::ShowToast(const std::string& text, bool isImportant) {
    if (UIPopupToast* toast = uiPopupToast.get()) toast->ShowToast(text, isImportant);
}

// Turns one monster of the running stage into the boss. It does nothing during a challenge or
// until the cooldown has filled up to bossCooldown; BossTiming then runs the clock, and the
// challenge ends through EndBossMode on a kill or a timeout.
void IngameMainController::StartBossMode() {
    if (IsShowingBoss || bossCooldownPassed < bossCooldown) return;
    HeroIdentity* hero = heroIdentity.get();
    if (hero) hero->MoveStop();

    // The nearest living monster; the first in the list wins a tie.
    MobIdentity* nearest = nullptr;
    // Starting at infinity lets the first living monster win the comparison. Without a hero every
    // distance is 0, so the strict comparison keeps the first living one in the list.
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : mobIdentityList) {
        MobIdentity* mob = ref.get();
        if (!mob || !(mob->HP > 0)) continue;
        const float distance =
            hero ? engine::Vector3::Distance(mob->transform().position(), hero->transform().position()) : 0;
        if (!nearest || distance < nearestDistance) {
            nearest = mob;
            nearestDistance = distance;
        }
    }
    if (nearest)
        bossIdentity = nearest;
    else if (!bossIdentity && !mobIdentityList.empty())
        bossIdentity = mobIdentityList.front();
    // With no living monster, the boss of the previous challenge is taken again, or else the front
    // of the list. Null is left only if that reference is empty too, and the challenge then ends
    // before any state has changed.
    MobIdentity* boss = bossIdentity.get();
    if (!boss) {
        Debug::LogError("IngameMainController: no monster to challenge as boss");
        return;
    }
    // The state flags are set after a boss is certain, because BossTiming and ReceiveBounty read
    // IsShowingBoss together with bossIdentity.
    boss->ResetBoss();
    IsShowingBoss = true;
    if (auto* ui = UIManager::Instance()) ui->NeedUIForBoss = true;
    bossPassed = 0;
    // The timer waits for an attack under way; a hold left from an earlier challenge does not carry over.
    shouldWaitNextAttack = hero && hero->IsAttacking();
}

// Runs one of two clocks per call: the cooldown outside a challenge, the boss timer during one.
// The timer stands still while shouldWaitNextAttack is set.
void IngameMainController::BossTiming() {
    const float dt = engine::Time::deltaTime();
    if (!IsShowingBoss) {
        // The cooldown counts up and stops at its full value, which is the value StartBossMode
        // waits for. For example, 9.99 plus a frame of 0.02 becomes 10 for a cooldown of 10.
        bossCooldownPassed = std::min(bossCooldownPassed + dt, bossCooldown);
        return;
    }
    // The time is capped at the duration, so an expired timer stays expired while a skill attack
    // holds back the failure below. If that attack kills the boss, the kill path ends the
    // challenge and no failure is shown.
    const float duration = BossDuration();
    if (bossPassed < duration && !shouldWaitNextAttack) bossPassed = std::min(bossPassed + dt, duration);
    // A skill attack under way may still finish the boss.
    HeroIdentity* hero = heroIdentity.get();
    if (bossPassed >= duration && !(hero && hero->IsInSkillAttack())) {
        // A timeout leaves the stage as it is: the boss turns back into a normal monster, and the
        // cooldown starts over from 0 through EndBossMode.
        MobIdentity* boss = bossIdentity.get();
        EndBossMode();
        if (boss) boss->ResetNormal(0);
        ShowToast(UiText("message_hunt_boss_failed"), true);
    }
}

// Shared by the win and the timeout. It keeps bossIdentity, which StartBossMode can fall back on,
// and it empties the cooldown; a win fills it again afterwards.
void IngameMainController::EndBossMode() {
    Debug::Log("End Boss Mode");
    IsShowingBoss = false;
    if (auto* ui = UIManager::Instance()) ui->NeedUIForBoss = false;
    bossCooldownPassed = 0;
}

namespace {

// The Play Games edition syncs at once after a first clear and holds the screen a moment after it; a
// failed sync reports itself, and the routine then waits on without the overlay.
engine::Routine PlayGamesSyncRoutine() {
    // The flag is held by a shared pointer because the callback and this routine may outlive one
    // another; a reference to a local could dangle.
    auto synced = std::make_shared<bool>(false);
    if (OutgameController* outgame = OutgameController::Instance())
        outgame->SyncPlayerData(true, "OnMonsterKill", [synced] { *synced = true; });
    co_await engine::WaitUntil([synced] { return *synced; });
    // The controller is looked up again after each wait, since it may have gone while the routine
    // was suspended.
    if (OutgameController* outgame = OutgameController::Instance()) outgame->ShowLoading();
    co_await engine::WaitForSeconds(2.5f);
    if (OutgameController* outgame = OutgameController::Instance()) outgame->HideLoading();
}

/// A first clear pushes the player's state (unforced: at most once a minute).
void SyncAfterFirstClear() {
    OutgameController* outgame = OutgameController::Instance();
    if (!outgame) return;
    // Other platforms need no wait, so a plain request is enough; the Play Games path runs as a
    // coroutine on the network manager, because a free function has no object of its own to run it
    // on.
    if (ServerNetworkManager::EditorControllerData().PlatformType != PlatformType::GPG) {
        outgame->SyncPlayerData(false, "OnMonsterKill");
        return;
    }
    if (ServerNetworkManager* live = ServerNetworkManager::Instance()) live->StartCoroutine(PlayGamesSyncRoutine());
}

} // namespace

// Moves the hunt one stage on after a boss kill. The gold has already been paid by ReceiveBounty
// and is passed in for the toast alone. The old progress must be read before it is overwritten,
// because the first-clear rewards, events and sync depend on the difference.
void IngameMainController::OnBossKillAndNextStage(const BigInteger& receivedGold) {
    EndBossMode();
    UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) {
        Debug::LogError("IngameMainController: a boss kill without a signed-in player");
        return;
    }
    // At the last stage the index stays put, so beating that boss again replays the stage and does
    // not count as a first clear.
    currentStageIndex = currentStageIndex < LastStage() ? currentStageIndex + 1 : LastStage();
    // With progress 20, beating the boss of stage 20 moves the index to 21, and 20 < 21 is a first
    // clear. Beating stage 5 moves it to 6, and 20 < 6 fails, so it is a replay.
    const int clearedStage = user->StageProgress;
    const bool isFirstClear = clearedStage < currentStageIndex;
    if (isFirstClear) {
        // The counter belongs to the best stage, and a first clear makes the next stage the best
        // one.
        user->KillCountForBestStage = 0;
        if (auto* analytics = AnalyticsController::Instance()) {
            // Progress 1 before the clear means that the boss of the first stage fell, which has
            // an event of its own besides the general clear event.
            if (clearedStage == 1)
                analytics->SingleEventPush(AnalyticsController::EVENTNAME::firstbosskill_event);
            analytics->SingleEventPush(AnalyticsController::EVENTNAME::Stage_Clear, clearedStage, true);
        }
    }
    // The maximum keeps a replay of a lower stage from pulling the progress back; the selected
    // stage follows the hunt in both directions.
    user->StageProgress = std::max(user->StageProgress, currentStageIndex);
    user->SelectedStage = currentStageIndex;

    // The battle is set up after the new stage index and the player's progress are in place.
    // Monsters reset here stop being handled by a knockback routine that is still to run for the
    // old kill.
    InitBattle(false);

    auto* language = LanguageManager::Instance();
    // Without the language manager the gold is shown as a plain number.
    const std::string gold = language ? language->NumberToString(receivedGold) : receivedGold.ToString();
    ShowToast(
        UiText("message_hunt_boss_success") + "\n" +
            Formatted(UiText(isFirstClear ? "message_hunt_boss_first_reward" : "message_hunt_boss_reward"),
                      gold),
        true);
    // EndBossMode set the cooldown to 0; filling it here lets a winner challenge the next boss at
    // once, while a failed challenge has to wait.
    bossCooldownPassed = bossCooldown;
    if (isFirstClear) SyncAfterFirstClear();
    // Index 21 on a first clear means that stage 20 has just been beaten, so replays do not bring
    // the popup up again.
    if (isFirstClear && currentStageIndex == 21)
        if (auto* outgame = OutgameController::Instance()) outgame->CheckEnjoyingPopup();
    PlaySound("New");
    if (auto* sound = SoundManager::Instance()) sound->Vibrate();
}

// ---- kill rewards ----------------------------------------------------------------------------------------

void IngameMainController::OnMonsterKill(BaseIdentity* target, float /*delayAfterKill*/) {
    // The rest of the kill runs in a fixed order: counters and events, then the gold, then the
    // berserk charge, then either the stage advance or the drops, and last the knockback.
    if (!target || target->IsDying) return; // a kill counts once
    target->IsDying = true;
    UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) {
        Debug::LogError("IngameMainController: a kill without a signed-in player");
        return;
    }
    if (auto* outgame = OutgameController::Instance()) outgame->UpdateAchievement("achievement_01", 1);
    // Taken before the boss branch, which changes both values. The berserk charge below relies on
    // this earlier answer.
    const bool onBestStage = currentStageIndex == user->StageProgress;
    if (onBestStage)
        user->KillCountForBestStage = std::min(user->KillCountForBestStage + 1, kMaxKillCountForBestStage);
    // the running events' currencies (the pass screen that would refresh here is not built yet)
    GameEventController* events = GameEventController::Instance();
    if (events->IsGetEventCost(EVENT_COST::MonKillCount)) {
        UIPopupShop::OnEventTokenEarned();
        events->AddPoint(EVENT_COST::MonKillCount, 1);
    }
    if (events->IsGetEventCost(EVENT_COST::DungeonPassPoint)) events->AddPoint(EVENT_COST::DungeonPassPoint, 1);
    // Counts towards the echo stones on every stage, replayed ones included, since it looks at the
    // progress and not at the stage being played.
    CountEchoStoneKill(*user);
    EventDailyMissionController::Instance()->AddPoint(EventDailyMissionType::MONSTER_KILL, 1);
    TitleNamingController::Instance()->UpdateCondition(TitleNamingConditionType::MONSTER_KILL, 1);

    // The gold has to be paid while the challenge still stands: ReceiveBounty checks IsShowingBoss
    // to find the boss's payment, and OnBossKillAndNextStage clears that flag.
    const BigInteger gold = ReceiveBounty(target);
    if (auto* outgame = OutgameController::Instance()) outgame->PowerSavingUpdateItemAlarm(GameItemType::GOLD, gold);
    // Both conditions matter, as bossIdentity still points at the last boss after its challenge is
    // over. The answer is kept because the flag changes below.
    const bool isBoss = IsShowingBoss && bossIdentity.get() == target;
    if (auto* effects = EffectController::Instance()) effects->ShowGoldEffect(target->gameObject());

    // Replayed lower stages charge nothing; a full gauge starts berserk at the battle routine's next check.
    if (!isBerserk && onBestStage) {
        // The gauge lives in InterSceneManager, not in this controller. A charge speed of 2 adds 2
        // * 15 = 30 points per kill, and the sum stops at the target that BerserkStartAndTiming
        // compares with.
        auto* scene = InterSceneManager::Instance();
        if (auto* stats = Stats(); stats && scene)
            scene->BerserkPoint =
                std::min(scene->BerserkPoint + stats->FinalBerserkChargeSpeed * kBerserkChargePerKill,
                         stats->FinalBerserkTargetPoint);
    }

    // A boss brings its gold and the next stage but no item, scroll or stone; the three drop rolls
    // belong to normal kills and are independent of each other, so one kill can give several.
    if (isBoss) {
        GuideMissionController::Report(GuideMissionType::KILL, MobType::BOSS, 1);
        OnBossKillAndNextStage(gold);
    } else {
        DropItem();
        DropEnchantScroll();
        DropEnhanceStone();
    }
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
    // Started last, so that after a boss kill the routine sees whether the stage set-up has
    // already reset the monster.
    StartCoroutine(KnockbackRoutine(engine::Ref<BaseIdentity>(*target)));
}

// Gives echo stones once the kill count reaches the number in the table row for the player's
// region. The count is kept in the user model, so it carries on across stages.
void IngameMainController::CountEchoStoneKill(UserModel& user) {
    const SettingModel& setting = Settings();
    if (user.StageProgress < setting.EchoOpenStageProgress) return;
    user.EchoKillCount += 1;
    // The value comes from the remote settings and is the divisor below, so zero has to be ruled
    // out. The kill has been counted by then.
    if (setting.MaxStageInWorld <= 0) {
        Debug::LogError("IngameMainController: MaxStageInWorld is not positive");
        return;
    }
    // Turns the 1-based stage into a 1-based region. With 20 stages per region, stage 20 gives 19
    // / 20 + 1 = 1 and stage 21 gives 20 / 20 + 1 = 2. The 64-bit step keeps the subtraction from
    // overflowing.
    const int64_t region = (int64_t{user.StageProgress} - 1) / setting.MaxStageInWorld + 1;
    auto* balance = BalanceInfoManager::Instance();
    if (!balance) return;
    // The first row whose range holds the region decides, both ends included, and the search stops
    // there even without a payout. A row whose range can't be read is passed over.
    for (const auto& row : balance->RewardEchoStone) {
        const auto start = rownumber::Int32(row->StartRegionId, row->Index, "StartRegionId");
        const auto end = rownumber::Int32(row->EndRegionId, row->Index, "EndRegionId");
        if (!start || !end || *start > region || region > *end) continue;
        const auto kills = rownumber::Int32(row->KillMonster, row->Index, "KillMonster");
        const auto reward = rownumber::Int32(row->RewardEchoStone, row->Index, "RewardEchoStone");
        // A count already past the row's kills (after a table change) grows on without a reward.
        if (kills && reward && user.EchoKillCount == *kills) {
            user.EchoKillCount = 0;
            user.SavedEchoStone += *reward;
        }
        return;
    }
}

// Pays the gold for one kill into the inventory and returns the sum, so that the alarm and the
// boss toast show what was really paid. Without a target, user or inventory it pays nothing and
// returns 0.
BigInteger IngameMainController::ReceiveBounty(BaseIdentity* target) {
    UserModel* user = ServerNetworkManager::LiveUser();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!target || !user || !inventory) return BigInteger(0);
    if (auto* hotTime = HotTimeManager::Instance()) hotTime->DropHotTimeItem(user->SelectedStage);

    BigInteger gold;
    // Berserk is tested first, so a boss killed during berserk pays ten times the berserk income
    // and not its own bounty. Otherwise a bounty of 50 pays 500 for the boss of the best stage and
    // 50 for a replayed boss or a normal monster.
    if (isBerserk) {
        if (auto* stats = Stats()) gold = stats->FinalBerserkGoldIncome * 10;
    } else if (IsShowingBoss && bossIdentity.get() == target) {
        // The best stage's boss pays tenfold.
        gold = user->StageProgress == user->SelectedStage ? target->Bounty * 10 : target->Bounty;
    } else {
        gold = target->Bounty;
    }
    inventory->Gold += gold;
    PlaySound("Coin");
    return gold;
}

// A stage without a row is logged and returned as null; the drop methods take that as no drop.
const StageInfoModel* IngameMainController::CurrentStageRow() const {
    auto* balance = BalanceInfoManager::Instance();
    const StageInfoModel* row = balance ? balance->StageInfoList.Nth(currentStageIndex) : nullptr;
    if (!row) Debug::LogErrorFormat("IngameMainController: no stage row for stage {0}", currentStageIndex);
    return row;
}

// ---- drops -----------------------------------------------------------------------------------------------

void IngameMainController::DropItem() {
    // The comparison below is strict, so a chance of 0 gives no drop even when the roll is 0.
    const float r = engine::Random::value();
    NumberMainController* stats = Stats();
    if (!stats || !(stats->FinalFarmingChance > r)) return;
    const StageInfoModel* row = CurrentStageRow();
    UserModel* user = ServerNetworkManager::LiveUser();
    if (!row || !user) return;
    // The index is the tier of the drop and becomes part of the item id. A cell that can't be read
    // as a number ends the drop.
    const auto index = rownumber::Int32(row->FarmItemIndex, row->Id, "FarmItemIndex");
    if (!index) return;

    std::vector<GameItemType> kinds = {GameItemType::WEAPON, GameItemType::CLASS};
    // Pet ids run three behind the stage's index, so index 4 is the first that has a pet. The
    // kinds open to the player are collected first and one is drawn from them; early on that is a
    // weapon or a class.
    if (*index > 3) kinds.push_back(GameItemType::PET);
    if (user->StageProgress >= Settings().MercenaryOpenStageProgress)
        kinds.push_back(GameItemType::MERCENARY);
    // The upper bound is exclusive, as the indexing needs: with four kinds the draw gives 0 to 3.
    const GameItemType kind =
        kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))];

    // Two digits with a leading zero, matching the ids and the text keys: index 4 gives weapon_04,
    // while the pet of the same stage is pet_01.
    const std::string i = Format("{0:D2}", *index);
    std::string nameKey;
    std::string id;
    switch (kind) {
    case GameItemType::WEAPON:
        id = "weapon_" + i;
        MakeAndAddItemToInventory(kind, id);
        nameKey = "weapon_name_" + i;
        break;
    case GameItemType::CLASS:
        id = "class_" + i;
        MakeAndAddItemToInventory(kind, id);
        nameKey = "class_name_" + i;
        break;
    case GameItemType::MERCENARY:
        id = "mercenary_" + i;
        MakeAndAddItemToInventory(kind, id);
        nameKey = "mercenary_name_" + i;
        break;
    // Reached by pets alone, as the three other kinds have their own cases. The index is at least
    // 4 here, so the pet number starts at 1.
    default: {
        const std::string j = Format("{0:D2}", *index - 3);
        id = "pet_" + j;
        MakeAndAddPetToInventory(id);
        nameKey = "pet_name_" + j;
        break;
    }
    }
    OutgameGearScreens::CheckBatchMergePossible(); // a dropped copy may make a batch merge possible
    GuideMissionController::Report(GuideMissionType::KILL, MobType::NORMAL, 1); // only kills that drop count
    if (auto* outgame = OutgameController::Instance()) outgame->PowerSavingUpdateItemAlarm(kind, 1, id);
    ShowToast(Formatted(UiText("message_hunt_got_item"), TableText(LanguageDataType::ENTITY, nameKey)), true);
}

// Picks the list for the kind and leaves the counting to AddCopy. Pets have a list and a method of
// their own and count as an error here.
void IngameMainController::MakeAndAddItemToInventory(GameItemType type, const std::string& targetId) {
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!inventory) {
        Debug::LogError("IngameMainController: no inventory for " + targetId);
        return;
    }
    switch (type) {
    case GameItemType::WEAPON:
        AddCopy(inventory->WeaponList, targetId);
        break;
    case GameItemType::CLASS:
        AddCopy(inventory->ClassList, targetId);
        break;
    case GameItemType::MERCENARY:
        AddCopy(inventory->MercenaryList, targetId);
        break;
    default:
        Debug::LogError("IngameMainController: " + targetId + " is no weapon, class or mercenary");
        break;
    }
}

void IngameMainController::MakeAndAddPetToInventory(const std::string& targetId) {
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!inventory) {
        Debug::LogError("IngameMainController: no inventory for " + targetId);
        return;
    }
    AddCopy(inventory->PetList, targetId);
}

// Rolls for a scroll of the rank the stage row names, then draws its kind. Each missing piece,
// such as an empty rank, an unknown rank or no scroll of that kind and rank, ends the drop without
// a message.
void IngameMainController::DropEnchantScroll() {
    const float r = engine::Random::value();
    NumberMainController* stats = Stats();
    const StageInfoModel* row = CurrentStageRow();
    if (!stats || !row) return;
    const std::string& rankText = row->ScrollRank;
    if (!(stats->FinalEnchantScrollFarmingChance > r) || rankText.empty()) return;
    // The parsed rank proves that the text is known and supplies the number for the toast; the
    // search below compares the text itself.
    const auto rank = EnchantScrollRankOfText(rankText);
    if (!rank) return;

    // The same number indexes kEnchantScrollKinds and kScrollToastKeys, so the two tables must
    // keep the same order of kinds.
    const auto kind = static_cast<size_t>(engine::Random::Range(0, 3));
    const auto& scrolls = ServerNetworkManager::EnchantScrollList();
    auto scroll = std::find_if(scrolls.begin(), scrolls.end(), [&](const ScrollEnchantModel& s) {
        return s.Id.find(kEnchantScrollKinds[kind].marker) != std::string::npos && s.Rank == rankText;
    });
    if (scroll == scrolls.end()) return;

    if (auto* backend = ServerNetworkManager::Instance(); backend && backend->User())
        GearRequests::LogEnchantScrollDrops(*backend, scroll->Id, backend->User()->SelectedStage);
    AddEnchantScroll(scroll->Id, 1, true);
    // The toast is built from the inside out: the rank name goes into the scroll name, and that
    // goes into the message.
    const std::string rankName = UiText("scroll_enchant_rank_" + std::to_string(EnchantScrollRankTextNumber(*rank)));
    const std::string scrollName = Formatted(TableText(LanguageDataType::ENTITY, kScrollToastKeys[kind]), rankName);
    ShowToast(Formatted(UiText("message_hunt_got_item"), scrollName), true);
}

// Adds to an owned stack or opens a new one. Only a new stack sets the new mark, saves the local
// cache and, if asked, informs the backend; a larger count on an owned stack changes just the
// model in memory.
void IngameMainController::AddEnchantScroll(const std::string& targetNameId, int addCount,
                                            bool updateNewScrollFromServer) {
    auto* backend = ServerNetworkManager::Instance();
    ScrollInventoryModel* inventory = backend ? backend->ScrollInventory() : nullptr;
    // A non-null inventory also proves that the backend exists, which the dereference further down
    // relies on.
    if (!inventory) {
        Debug::LogError("IngameMainController: no scroll inventory for " + targetNameId);
        return;
    }
    auto& owned = inventory->OwnedScrollList;
    auto found =
        std::find_if(owned.begin(), owned.end(), [&](const auto& s) { return s.Id == targetNameId; });
    if (found != owned.end()) {
        found->Count += addCount;
    } else {
        // The push may move the list's storage, so the iterator found above must not be used after
        // it.
        ScrollItemModel entry;
        entry.Id = targetNameId;
        entry.Count = addCount;
        owned.push_back(std::move(entry));
        // The new-scroll mark of the first kind the id names.
        if (auto kind = EnchantScrollKindOfId(targetNameId)) NewEnchantScrollMark(*inventory, *kind) = true;
        // A new kind of scroll is kept at once and, for a drop, told to the backend as well.
        if (OutgameController* controller = OutgameController::Instance()) controller->SaveLocalCache(true);
        if (updateNewScrollFromServer)
            GearRequests::SendEnchantScrollInvetory(
                *backend, {}, [](const std::string& reason) { Debug::LogError("updateEnchantScrollInventory: " + reason); }, 1.5f);
    }
    // An open enchant screen follows: its grid lists a new scroll, and its cells show the new count.
    if (UIPopupEnchant* enchant = OutgameGearScreens::uiPopupEnchant.get(); enchant && enchant->gameObject().activeInHierarchy()) {
        enchant->Refresh();
        enchant->InitGridViewAdapter();
    }
}

// Unlike the other drops, both chance and count come from the stage row and no player stat takes
// part.
void IngameMainController::DropEnhanceStone() {
    const StageInfoModel* row = CurrentStageRow();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // Empty cells mean that the stage gives no stones, so they are sorted out before the parsing.
    if (!row || !inventory || row->EStoneChance.empty() || row->EStoneCount.empty()) return;
    const float r = engine::Random::value();
    const auto chance = rownumber::Double(row->EStoneChance, row->Id, "EStoneChance");
    const auto count = rownumber::Int32(row->EStoneCount, row->Id, "EStoneCount");
    // The chance is a fraction compared with the roll: 0.25 lets a roll of 0.2 through and stops
    // one of 0.25. Nothing is added unless both cells could be read.
    if (!chance || !count || !(r < *chance)) return;
    inventory->EnhanceStone += *count;
    if (auto* outgame = OutgameController::Instance())
        outgame->PowerSavingUpdateItemAlarm(GameItemType::ENHANCE_STONE, BigInteger(*count));
    ShowToast(Formatted(UiText("purgatory_lobby_reward"), std::to_string(*count)) +
                  UiText("SlotEvent_RewardPopup_Text"),
              true);
}

// Throws a killed monster backwards in an arc and then hands it to ResetNormal for its return.
// IsDying is the sign that the monster still belongs to this routine, so it is checked again after
// each wait.
engine::Routine IngameMainController::KnockbackRoutine(engine::Ref<BaseIdentity> target) {
    // A monster that the stage set-up respawned meanwhile (after a boss kill) is no longer dying and
    // is left where it is.
    auto* mob = engine::Cast<MobIdentity>(target.get());
    if (!mob || !mob->IsDying) co_return;
    // The flight holds a reference and not the raw pointer, because the monster may be destroyed
    // between two frames.
    const engine::Ref<MobIdentity> monster(*mob);
    const float distance = engine::Random::Range(knockbackDistanceMin, knockbackDistanceMax);
    const float height = engine::Random::Range(knockbackHeightMin, knockbackHeightMax);
    const engine::Vector3 start = mob->transform().position();
    // Backwards is seen from the monster's own facing, and the start point is kept so that each
    // frame is computed from it and errors don't add up.
    const engine::Vector3 end = start - mob->transform().forward() * distance;
    if (MobAnimation* animation = mob->GetMobAnimation()) animation->PlayDieAnimation();

    // There is no character controller: the flight moves the monster's transform.
    float elapsed = 0;
    // A duration of 0 skips the loop, and with it the division, and the monster lands at once.
    while (elapsed < knockbackDuration) {
        MobIdentity* flying = monster.get();
        if (!flying || !flying->IsDying) co_return;
        const float t = elapsed / knockbackDuration;
        const float c = std::clamp(t, 0.0f, 1.0f);
        // The ground position moves evenly, while the height follows a parabola that is 0 at both
        // ends. At t = 0.5 it is 4 * height * 0.25 = height, and at t = 0.25 three quarters of it.
        flying->transform().SetPosition({start.x + c * (end.x - start.x), start.y + 4 * height * t * (1 - t),
                                         start.z + c * (end.z - start.z)});
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    MobIdentity* landed = monster.get();
    if (!landed || !landed->IsDying) co_return;
    // The last frame of the flight stops short of the end, so the landing point is set exactly.
    landed->transform().SetPosition(end);
    landed->ResetNormal(kRespawnAfterKnockback);
}

// ---- berserk ---------------------------------------------------------------------------------------------

void IngameMainController::OnMonsterHit(bool isDoubleAttack) {
    // Hits pay gold during berserk only; the flag notes that something changed, so that no view is
    // refreshed here on each hit.
    if (!isBerserk) return;
    ReceiveBerserkBounty(isDoubleAttack);
    needToRefreshByBerserk = true;
}

// Pays one berserk income per hit, two for a double attack. goldByThisBerserk sums up these hits;
// the tenfold payment for a kill in ReceiveBounty goes to the inventory without being added to it.
void IngameMainController::ReceiveBerserkBounty(bool isDoubleAttack) {
    NumberMainController* stats = Stats();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!stats || !inventory) return;
    const BigInteger gold = stats->FinalBerserkGoldIncome * (isDoubleAttack ? 2 : 1);
    goldByThisBerserk += gold;
    inventory->Gold += gold;
}

// Starts berserk at a full gauge, drains the gauge while it runs and ends it. The start falls
// through into the timing, so the first frame already counts.
void IngameMainController::BerserkStartAndTiming() {
    auto* scene = InterSceneManager::Instance();
    NumberMainController* stats = Stats();
    if (!scene || !stats) return;
    const float targetPoint = stats->FinalBerserkTargetPoint;
    HeroAnimation* hero = heroIdentity ? heroIdentity->GetHeroAnimation() : nullptr;
    if (!isBerserk && scene->BerserkPoint >= targetPoint) {
        goldByThisBerserk = 0;
        berserkPassed = 0;
        isBerserk = true;
        if (hero) hero->SetFeverEffect(true);
        StartBerserkPostProcess(true, kBerserkFadeInSeconds);
    }
    if (!isBerserk) return;
    // Read anew on each call, so a change of the stat takes effect during a running berserk.
    const float berserkTime = stats->FinalBerserkTime;
    if (berserkPassed < berserkTime) {
        berserkPassed = std::min(berserkPassed + engine::Time::deltaTime(), berserkTime);
        // After 4 of 10 seconds with a target of 100, the gauge stands at (1 - 0.4) * 100 = 60.
        // The surrounding test also keeps a berserk time of 0 away from the division.
        scene->BerserkPoint = (1 - berserkPassed / berserkTime) * targetPoint; // the gauge drains linearly
    }
    // Setting the gauge to 0 keeps the next call from starting berserk again on leftover points.
    if (berserkPassed >= berserkTime) {
        scene->BerserkPoint = 0;
        isBerserk = false;
        if (hero) hero->SetFeverEffect(false);
        StartBerserkPostProcess(false, kBerserkFadeOutSeconds);
    }
}

void IngameMainController::StartBerserkPostProcess(bool isOn, float duration) {
    // An earlier fade has to stop first, or two routines would write the same intensity in turn.
    StopCoroutine(berserkPostProcess_);
    berserkPostProcess_ = StartCoroutine(BerserkPostProcess(isOn, duration));
}

engine::Routine IngameMainController::BerserkPostProcess(bool isOn, float duration) {
    const engine::Ref<engine::PostEffectVolume> volume = postEffectVolume;
    engine::ChromaticAberration* chromatic = volume ? volume->GetChromaticAberration() : nullptr;
    if (!chromatic) co_return;
    // From where the intensity stands, so a fade that replaces another goes on from its point.
    const float start = chromatic->intensity;
    const float end = isOn ? 1.0f : 0.0f;
    float elapsed = 0;
    while (true) {
        // Looked up again on each pass, since the volume may vanish while the routine waits.
        chromatic = volume ? volume->GetChromaticAberration() : nullptr;
        if (!chromatic) co_return;
        // The target value is written exactly on the last pass. A duration of 0 ends here on the
        // first pass, before the division below.
        if (elapsed >= duration) {
            chromatic->intensity = end;
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        // A fade-out that takes over at 0.6 stands at 0.3 halfway through its duration.
        chromatic->intensity = start + std::clamp(elapsed / duration, 0.0f, 1.0f) * (end - start);
        co_await engine::NextFrame();
    }
}

} // namespace game
