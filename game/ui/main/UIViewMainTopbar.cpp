// The main screen's top bar: the profile line, gold and gems, and the currency boxes popups switch on.
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BuffManager.h"
#include "game/model/HotTimeManager.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// A .NET-style number pattern: thousands grouped and at most one decimal, dropped when zero, so
// 1234567 reads 1,234,567.
constexpr const char* kGrouped = "{0:#,###0.#}";

// Gold and hearts are BigInteger and take this path rather than kGrouped. Without a language
// manager the number's own ToString stands in, so the label still gets a value.
std::string Amount(const BigInteger& value) {
    const LanguageManager* language = LanguageManager::Instance();
    return language ? language->NumberToString(value) : value.ToString();
}

// The hot-time container may be null and then counts as 0: 120 stored and 30 there show 150.
// Widening the stored count first makes the sum a 64-bit one.
int64_t Feathers(const InventoryModel& inventory) {
    const int64_t hotTime = inventory.HotTimeItemContainer ? inventory.HotTimeItemContainer->HotTimeFeather : 0;
    return int64_t{inventory.Feather} + hotTime;
}

bool Shown(const engine::Ref<engine::SceneObject>& box) { return box && box->activeSelf(); }

// Calls SetActive only on a real change, so refreshes can run often without switching a box again.
// An unset box is skipped.
void SetBox(const engine::Ref<engine::SceneObject>& box, bool value) {
    if (box && box->activeSelf() != value) box->SetActive(value);
}

} // namespace

std::string UIViewMain::AddOrdinal(int number) {
    const int lastTwo = number % 100;
    // The last two digits are tested before the last one, because 11, 12 and 13 take th: 112 gives
    // 112th, while 122 reaches the switch and gives 122nd.
    if (lastTwo >= 11 && lastTwo <= 13) return std::to_string(number) + "th";
    switch (number % 10) {
    case 1: return std::to_string(number) + "st";
    case 2: return std::to_string(number) + "nd";
    case 3: return std::to_string(number) + "rd";
    default: return std::to_string(number) + "th";
    }
}

void UIViewMain::RefreshTopbar() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const UserModel* user = ServerNetworkManager::LiveUser();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!live || !user || !inventory) return;

    const int rank = live->rankingPosition;
    std::string rankText = "?";
    // Rank 0 stands for no place and leaves the question mark. Only English gets the ordinal
    // (3rd); other languages show the bare number, and a missing option manager counts as English.
    if (rank != 0) {
        OptionManager* options = OptionManager::Instance();
        const bool english = !options || options->Language() == OptionManager::LanguageModeType::en;
        rankText = english ? AddOrdinal(rank) : std::to_string(rank);
    }
    const InterSceneManager* scene = InterSceneManager::Instance();
    const std::string colour = scene ? scene->GetColorForRank(rank) : std::string("#FFFFFF");
    // The pattern receives the place first and its colour second. The nickname is joined on after
    // formatting, so braces in a player's name are never read as placeholders.
    SetLabel(profileNicknameText, Format(UiText("ranking_format"), rankText, colour) + " " + user->NickName);

    SetLabel(gemAmountText, Format(kGrouped, live->TotalGem()));
    SetLabel(goldAmountText, Amount(inventory->Gold));
    // A hidden box is passed over and its text goes stale; the setters of these four boxes write
    // the amount anew when they switch one on.
    if (Shown(heartAmountInfo)) SetLabel(heartAmountText, Amount(inventory->Heart));
    if (Shown(raidTicketAmountInfo)) SetLabel(raidTicketAmountText, Format(kGrouped, inventory->TicketRaid));
    if (Shown(featherAmountInfo)) SetLabel(featherAmountText, Format(kGrouped, Feathers(*inventory)));
    if (Shown(guildTokenAmountInfo)) SetLabel(guildTokenAmountText, Format(kGrouped, inventory->GuildToken));
}

void UIViewMain::RefreshLeftBuffHorizontalBar() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const UserModel* user = ServerNetworkManager::LiveUser();
    const BuffManager* buffs = BuffManager::Instance();
    // A missing buff manager does not stop the refresh: each time left then counts as 0, which
    // reads as run out.
    if (!live || !user) return;
    struct Buff {
        const Ref<engine::ui::Text>& value;
        const Ref<engine::ui::Text>& left;
        const Object& button;
        int32_t secondsLeft;
    };
    const Buff bar[] = {
        {atkBuffValueText, atkBuffLeftTimeText, atkBuffButton, buffs ? buffs->AttackBuffTimeLeftSecond() : 0},
        {goldBuffValueText, goldBuffLeftTimeText, goldBuffButton, buffs ? buffs->GoldBuffTimeLeftSecond() : 0},
        {speedBuffValueText, speedBuffLeftTimeText, speedBuffButton, buffs ? buffs->SpeedBuffTimeLeftSecond() : 0},
    };
    // Owning a basic package decides the whole bar. With none, the buffs run on timers beside
    // fixed multipliers; with one or more, they read as applied and show the multiplier of the
    // player's tier.
    if (live->purchasedBasicPackageList.empty()) {
        SetLabel(atkBuffValueText, "x10");
        SetLabel(goldBuffValueText, "x10");
        SetLabel(speedBuffValueText, "x2");
        for (const Buff& buff : bar) {
            // a buff that has run out offers its ad; a running one shows its time left
            SetBox(buff.button, buff.secondsLeft <= 0);
            SetLabel(buff.left, buff.secondsLeft <= 0 ? std::string() : ConvertedTimeText(buff.secondsLeft));
        }
    } else {
        for (const Buff& buff : bar) {
            SetBox(buff.button, false);
            SetLabel(buff.left, UiText("button_applied"));
        }
        SetLabel(atkBuffValueText, Format("x{0}", BuffManager::GetAttackBuffValue(user->AttackBuffTier, true)));
        SetLabel(goldBuffValueText, Format("x{0}", BuffManager::GetGoldBuffValue(user->GoldBuffTier, true)));
        // Speed is shown relative to tier 0, so the label is a ratio: a tier value of 4 over a
        // base of 2 reads x2. The value for tier 0 must therefore not be zero.
        const double speed = BuffManager::GetSpeedBuffValue(user->SpeedBuffTier, true) / BuffManager::GetSpeedBuffValue(0, true);
        SetLabel(speedBuffValueText, Format("x{0}", speed));
    }
    SetLabel(totalAtkBuffValueText, Format("x{0}", BuffManager::GetTotalAttackBuffValue(user->AttackBuffTier, true)));
    SetLabel(totalGoldBuffValueText, Format("x{0}", BuffManager::GetTotalGoldBuffValue(user->GoldBuffTier, true)));
}

void UIViewMain::RefreshHotTimeCountDown(const std::string& countDown) { SetLabel(_hotTimeCountDownText, countDown); }
void UIViewMain::SetHotTimeInfoText(const std::string& info) { SetLabel(_hotTimeInfoText, info); }
void UIViewMain::SetActiveHotTimeBtn(bool isActive) { SetBox(_hotTimeButton, isActive); }
void UIViewMain::SetActiveHotTimeInfoObj(bool isActive) { SetBox(_hotTimeInfoObject, isActive); }

// While no event is open a press or release hides the button; otherwise the banner follows the finger.
void UIViewMain::OnHotTimeButtonDown() { HotTimeHeld(true); }
void UIViewMain::OnHotTimeButtonUp() { HotTimeHeld(false); }

// The event is asked anew on press and on release, since it can close while the finger is down.
// The banner is then left for RefreshHotTime to hide.
void UIViewMain::HotTimeHeld(bool down) {
    HotTimeManager* hotTime = HotTimeManager::Instance();
    if (!hotTime || !hotTime->IsHotTimeEventOpen()) {
        SetBox(_hotTimeButton, false);
        return;
    }
    SetBox(_hotTimeInfoObject, down);
}

void UIViewMain::RefreshHotTime() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    HotTimeManager* hotTime = HotTimeManager::Instance();
    // This returns before anything is written, so the button and the banner stay as they are until
    // all of these are there.
    if (!setting || !setting->IsHotTimeOpen || !hotTime || !_hotTimeButton || !_hotTimeInfoObject) return;
    if (!hotTime->IsHotTimeEventOpen()) {
        SetActiveHotTimeInfoObj(false);
        SetActiveHotTimeBtn(false);
        return;
    }
    SetActiveHotTimeBtn(true);
    RefreshHotTimeCountDown(hotTime->CountDownText());
    const HotTimeDataStruct* open = hotTime->CurrentlyOpenEvent();
    const auto values = hotTime->BannerValues();
    // The banner needs both the open event and its values, otherwise the old text stays.
    // BannerText is a text key whose pattern may use {0} to {7}.
    if (open && values) {
        const auto& v = *values;
        SetHotTimeInfoText(Format(UiText(open->EventData.BannerText), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
    }
}

// A box switched on shows its amount first; each refresh writes only the boxes shown.
void UIViewMain::SetRaidTicketAmountInfoActive(bool value) {
    if (value) {
        if (const InventoryModel* inventory = ServerNetworkManager::LiveInventory())
            SetLabel(raidTicketAmountText, Format(kGrouped, inventory->TicketRaid));
    }
    SetBox(raidTicketAmountInfo, value);
}

void UIViewMain::SetHeartAmountInfoActive(bool value) {
    if (value) {
        if (const InventoryModel* inventory = ServerNetworkManager::LiveInventory())
            SetLabel(heartAmountText, Amount(inventory->Heart));
    }
    SetBox(heartAmountInfo, value);
}

void UIViewMain::SetFeatherAmountInfoActive(bool value) {
    if (value) {
        if (const InventoryModel* inventory = ServerNetworkManager::LiveInventory())
            SetLabel(featherAmountText, Format(kGrouped, Feathers(*inventory)));
    }
    SetBox(featherAmountInfo, value);
}

// This box and the ones after it, up to the enhance stones, are only switched; no amount is
// written for them here.
void UIViewMain::SetRuneDustAmountInfoActive(bool value) { SetBox(runeDustAmountInfo, value); }
void UIViewMain::SetKeyOfAngelAmountInfoActive(bool value) { SetBox(keyOfAngelAmountInfo, value); }
void UIViewMain::SetSkyStoneActive(bool isActive) { SetBox(skyStoneAmountInfo, isActive); }
void UIViewMain::SetSkyEmberActive(bool isActive) { SetBox(skyEmberAmountInfo, isActive); }
void UIViewMain::SetEchoStoneActive(bool isActive) { SetBox(echoStoneAmountInfo, isActive); }
void UIViewMain::SetLatentAbilityStoneAmountInfoActive(bool value) { SetBox(latentAbilityStoneAmountInfo, value); }
void UIViewMain::SetEnhanceStoneAmountInfoActive(bool value) { SetBox(enhanceStoneAmountInfo, value); }
// Drives the same box as SetEnhanceStoneAmountInfoActive, so the later of the two calls decides
// whether it shows.
void UIViewMain::SetEnhanceStoneActive(bool isActive) { SetBox(enhanceStoneAmountInfo, isActive); }

void UIViewMain::SetGuildTokenAmountInfoActive(bool value) {
    // A box already in the wanted state is left alone, so showing it twice does not rewrite the
    // amount; RefreshTopbar keeps it current while it is shown.
    if (!guildTokenAmountInfo || guildTokenAmountInfo->activeSelf() == value) return;
    if (value) {
        if (const InventoryModel* inventory = ServerNetworkManager::LiveInventory())
            SetLabel(guildTokenAmountText, Format(kGrouped, inventory->GuildToken));
    }
    SetBox(guildTokenAmountInfo, value);
}

} // namespace game
