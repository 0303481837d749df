/*
 * Builds a relic row and keeps it in step with the player's tokens. Create lays out the widgets
 * and wires both buttons; UpdateEntity stores the id and price and picks one of three looks:
 * locked, at the last level, or open to upgrade. A button press runs Request, which checks the
 * balance again and hands the id to the first guild popup found above the row in the scene tree.
 * The popup sends the request and calls UpdateEntity once more after the reply, so the row has to
 * sit under that popup.
 */
#include "game/ui/guild/ListItemGuildRelic.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/GuildRelicModel.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/SoundManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/guild/UIPopupGuild.h"

namespace game {

namespace ui = engine::ui;
using engine::SceneObject;
using engine::Vector2;
using namespace layout;

// ---- layout: the icon at the left, the name and level and the effect beside it, the chance in the
// middle, the price and UPGRADE at the right; a locked relic's panel covers the right with its price and
// UNLOCK
namespace {

constexpr float kRowHeight = 90;

// Walks the balance table for the id, stepping over empty entries. The pointer is borrowed from
// the table, and null means no table is loaded or the id is not in it.
const GuildRelicInfoModel* Row(const std::string& id) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return nullptr;
    for (const auto& row : balance->GuildRelicInfoList)
        if (row && row->Id == id) return row.get();
    return nullptr;
}

// Without a loaded inventory the balance reads 0, so a relic with a price counts as out of reach.
int32_t GuildTokens() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    return inventory ? inventory->GuildToken : 0;
}

} // namespace

// Positions are measured from the row's centre, so the left and right groups hang on half the
// list's width: at a width of 1200 the icon sits at -550 and UPGRADE at 500.
ListItemGuildRelic& ListItemGuildRelic::Create(ui::RectTransform& list) {
    const float w = list.sizeDelta.x;
    ui::RectTransform& rect = Box("Row", &list.gameObject(), {w, kRowHeight});
    Fill(rect, kPanel);
    SceneObject* o = &rect.gameObject();
    auto& row = o->AddComponent<ListItemGuildRelic>();
    ui::Image& icon = Fill(Box("Relic Icon", o, {80, 80}, {-w / 2 + 50, 0}), engine::Color::white());
    row.relicIcon = engine::Ref<ui::Image>(icon);
    row.relicNameAndLevelText = engine::Ref<ui::Text>(Label("Name Text", o, {300, 80}, {-w / 2 + 250, 0}, 24, ui::TextAnchor::MiddleLeft));
    row.statValueText = engine::Ref<ui::Text>(Label("Stat Text", o, {300, 80}, {-w / 2 + 560, 0}, 24, ui::TextAnchor::MiddleLeft));
    ui::Text& chance = Label("Chance Text", o, {220, 80}, {w / 2 - 390, 0}, 22);
    row.upgradeChanceInfo = engine::Ref<SceneObject>(chance.gameObject());
    row.upgradeChanceInfoText = engine::Ref<ui::Text>(chance);
    ui::Button& upgrade = TextButton("Upgrade Button", o, {w / 2 - 100, 0}, "UPGRADE", {170, 64});
    upgrade.onClick.AddListener(row, [&row] { row.OnUpgradeButtonClicked(); });
    row.upgradeButton = engine::Ref<ui::Button>(upgrade);
    row.upgradePriceText = engine::Ref<ui::Text>(Label("Upgrade Price Text", o, {120, 80}, {w / 2 - 250, 0}, 22));
    // The panel spans the right 480 units of the row. Its children are placed from its own centre,
    // so UNLOCK at 140 lands at w / 2 - 100, exactly over UPGRADE.
    ui::RectTransform& lock = Box("Lock Panel", o, {480, kRowHeight}, {w / 2 - 240, 0});
    Fill(lock, {0, 0, 0, 0.7f});
    row.lockPanel = engine::Ref<SceneObject>(lock.gameObject());
    row.unlockPriceText = engine::Ref<ui::Text>(Label("Unlock Price Text", &lock.gameObject(), {160, 80}, {-120, 0}, 22));
    ui::Button& unlock = TextButton("Unlock Button", &lock.gameObject(), {140, 0}, "UNLOCK", {170, 64});
    unlock.onClick.AddListener(row, [&row] { row.OnUnlockButtonClicked(); });
    row.unlockButton = engine::Ref<ui::Button>(unlock);
    return row;
}

// An id of fewer than two characters comes back whole, which keeps the substr start from wrapping
// below zero.
std::string ListItemGuildRelic::Number(const std::string& relicId) {
    return relicId.size() >= 2 ? relicId.substr(relicId.size() - 2) : relicId;
}

// Text that does not parse counts as 0, and only the power loses its sign. With a power of "-0.5"
// and a default of "1", level 4 gives 3 and reads "3", while level 3 gives 2.5 and reads "2.50".
std::string ListItemGuildRelic::EffectText(const GuildRelicInfoModel& row, int32_t level) {
    const double power = std::fabs(ParseDouble(row.EffectPower).value_or(0));
    const double base = ParseDouble(row.DefaultEffect).value_or(0);
    const double v = power * level + base;
    // a whole value shows without decimals
    if (std::isfinite(v) && std::fabs(v - std::round(v)) < 1e-9) return Format("{0:F0}", v);
    return Format("{0:F2}", v);
}

// Reads the stored id, so UpdateEntity has to set it before asking for the name.
std::string ListItemGuildRelic::Name() const { return TableText(LanguageDataType::ENTITY, "guild_relic_name_" + Number(id)); }

void ListItemGuildRelic::UpdateEntity(const std::string& relicId, int32_t level, int32_t relicPrice, bool isOwned,
                                      bool isMaxLevel, bool isShowUpgradeEffect) {
    // Both are stored before anything else: Name reads the id below, and a later button press uses
    // the id and the price.
    price = relicPrice;
    id = relicId;
    // A relic missing from the balance table keeps its former icon, prices and effect text; the
    // name, the level and the buttons are still updated.
    const GuildRelicInfoModel* row = Row(relicId);
    if (row) {
        if (relicIcon) relicIcon->sprite = ui::Sprites::Load("Thumbnails/Guild_Relic_" + Number(relicId));
        SetLabel(upgradePriceText, std::to_string(price));
        SetLabel(unlockPriceText, std::to_string(price));
    }
    // This is a snapshot of what the player can afford, so the row needs another update when the
    // balance changes.
    isAvailableUnlockOrUpgrade = GuildTokens() >= price;
    if (row) SetLabel(statValueText, Format(UiText(relicId + "_upgrade_desc"), EffectText(*row, level)));
    const std::string name = Name();
    const std::string nameAndLevel = Format("{0}\n" + UiText("level") + "{1}", name, level);
    auto shown = [](const engine::Ref<SceneObject>& o, bool on) {
        if (SceneObject* s = o.get()) s->SetActive(on);
    };
    // A relic not yet owned ends here, so the last-level flag and the effect flag do not count for
    // it. UNLOCK alone can be pressed, and only when the price is covered.
    if (!isOwned) {
        shown(upgradeChanceInfo, false);
        if (upgradeButton) upgradeButton->gameObject().SetActive(false);
        shown(lockPanel, true);
        SetLabel(relicNameAndLevelText, nameAndLevel);
        SetLabel(upgradeChanceInfoText, Format(UiText("upgrade_percentage_info"), 100));
        if (upgradeButton) upgradeButton->SetInteractable(false);
        if (unlockButton) unlockButton->SetInteractable(isAvailableUnlockOrUpgrade);
        return;
    }
    shown(upgradeChanceInfo, true);
    if (upgradeButton) upgradeButton->gameObject().SetActive(true);
    shown(lockPanel, false);
    // At the last level the chance reads 0 and UPGRADE is off, however many tokens there are.
    if (isMaxLevel) {
        SetLabel(relicNameAndLevelText, Format("{0} {1}", name, "\n" + UiText("level_max")));
        SetLabel(upgradeChanceInfoText, Format(UiText("upgrade_percentage_info"), 0));
        if (upgradeButton) upgradeButton->SetInteractable(false);
    } else {
        SetLabel(relicNameAndLevelText, nameAndLevel);
        SetLabel(upgradeChanceInfoText, Format(UiText("upgrade_percentage_info"), 100));
        if (upgradeButton) upgradeButton->SetInteractable(isAvailableUnlockOrUpgrade);
    }
    if (unlockButton) unlockButton->SetInteractable(false);
    // An owned relic at level 1 has just been unlocked; a higher level is the result of an
    // upgrade.
    if (isShowUpgradeEffect) level == 1 ? ShowUnlockEffect() : ShowUpgradeEffect();
}

void ListItemGuildRelic::ShowUnlockEffect() {
    if (OutgameController* controller = OutgameController::Instance())
        controller->ShowToast(Format(UiText("message_hunt_got_item"), Name()));
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound("Upgrade");
}

void ListItemGuildRelic::ShowUpgradeEffect() {
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowToast(UiText("message_upgrade_success"));
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound("Upgrade");
}

// The stored flag turns the press away silently. The live balance is then read again, since tokens
// may have gone since the last update: a row updated at 100 tokens with a price of 80 still has
// its flag at 50 tokens, and the player gets the alert.
void ListItemGuildRelic::Request(bool isUnlock) {
    if (!isAvailableUnlockOrUpgrade) return;
    if (GuildTokens() < price) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UiText("message_not_enough_guild_token"));
        return;
    }
    // The row holds no link to its popup, so it climbs the parents and stops at the first one that
    // has it. With none above, the press does nothing.
    for (SceneObject* up = gameObject().parent(); up; up = up->parent())
        if (auto* guild = up->GetComponent<UIPopupGuild>()) return guild->OnGuildRelicUpgrade(id, isUnlock);
}

void ListItemGuildRelic::OnUnlockButtonClicked() { Request(true); }
void ListItemGuildRelic::OnUpgradeButtonClicked() { Request(false); }

} // namespace game
