// The main screen's top bar: the profile line, gold and gems, and the currency boxes popups switch on.
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

constexpr const char* kGrouped = "{0:#,###0.#}";

std::string Amount(const BigInteger& value) {
    const LanguageManager* language = LanguageManager::Instance();
    return language ? language->NumberToString(value) : value.ToString();
}

int64_t Feathers(const InventoryModel& inventory) {
    const int64_t hotTime = inventory.HotTimeItemContainer ? inventory.HotTimeItemContainer->HotTimeFeather : 0;
    return int64_t{inventory.Feather} + hotTime;
}

bool Shown(const engine::Ref<engine::SceneObject>& box) { return box && box->activeSelf(); }

void SetBox(const engine::Ref<engine::SceneObject>& box, bool value) {
    if (box && box->activeSelf() != value) box->SetActive(value);
}

} // namespace

std::string UIViewMain::AddOrdinal(int number) {
    const int lastTwo = number % 100;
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
    if (rank != 0) {
        OptionManager* options = OptionManager::Instance();
        const bool english = !options || options->Language() == OptionManager::LanguageModeType::en;
        rankText = english ? AddOrdinal(rank) : std::to_string(rank);
    }
    const InterSceneManager* scene = InterSceneManager::Instance();
    const std::string colour = scene ? scene->GetColorForRank(rank) : std::string("#FFFFFF");
    SetLabel(profileNicknameText, Format(UiText("ranking_format"), rankText, colour) + " " + user->NickName);

    SetLabel(gemAmountText, Format(kGrouped, live->TotalGem()));
    SetLabel(goldAmountText, Amount(inventory->Gold));
    if (Shown(heartAmountInfo)) SetLabel(heartAmountText, Amount(inventory->Heart));
    if (Shown(raidTicketAmountInfo)) SetLabel(raidTicketAmountText, Format(kGrouped, inventory->TicketRaid));
    if (Shown(featherAmountInfo)) SetLabel(featherAmountText, Format(kGrouped, Feathers(*inventory)));
    if (Shown(guildTokenAmountInfo)) SetLabel(guildTokenAmountText, Format(kGrouped, inventory->GuildToken));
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

void UIViewMain::SetGuildTokenAmountInfoActive(bool value) {
    if (!guildTokenAmountInfo || guildTokenAmountInfo->activeSelf() == value) return;
    if (value) {
        if (const InventoryModel* inventory = ServerNetworkManager::LiveInventory())
            SetLabel(guildTokenAmountText, Format(kGrouped, inventory->GuildToken));
    }
    SetBox(guildTokenAmountInfo, value);
}

} // namespace game
