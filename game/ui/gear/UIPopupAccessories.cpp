#include "game/ui/gear/UIPopupAccessories.h"

#include <algorithm>
#include <cmath>

#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/AccessoryModel.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

ServerNetworkManager* Live() { return ServerNetworkManager::Instance(); }

// Gives RRGGBB for a rich-text colour tag and drops the alpha. Channels are clamped first, so each
// byte stays within two hex digits: 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string Hex(engine::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (int v : {byte(c.r), byte(c.g), byte(c.b)}) {
        out += kDigits[v / 16];
        out += kDigits[v % 16];
    }
    return out;
}

// Returns the number alone; the callers' format strings add the percent sign.
std::string Percent(float probability) { return FormatValue(double{probability} * 100, ""); }

} // namespace

// ---- status rows

std::string ListItemAccessoryStatus::StatusText(const AccessoryModel& accessory, AccessoryOption option) {
    // The numeric value of the option picks both the text key and the number format. Values above
    // 100 take their name from the Stat_ keys, the others from COSTUME_BUFF_. Renumbering the enum
    // therefore changes what the rows show.
    const int32_t n = static_cast<int32_t>(option);
    const std::string name = n > 100 ? UiText("Stat_" + EnumName(option) + "_Text") : UiText("COSTUME_BUFF_" + EnumName(option));
    const double p = accessory.GetPowerValue(option);
    const std::string sign = option == AccessoryOption::DOUBLEATTACKRATE ? "+" : "x";
    // The 0.001 makes up for binary fractions before the floor: 0.29 * 100 comes out just under 29
    // and would print 28, while 0.291 * 100 floors to 29. Options above 104 fall through to the
    // plain two-decimal form.
    if (n >= 101 && n <= 104) return Format("{0} {1}{2}%", name, sign, static_cast<int64_t>(std::floor((p + 0.001) * 100)));
    return Format("{0} {1}{2}", name, sign, FormatValue(RoundHalfEven(p * 100) / 100, ""));
}

void ListItemAccessoryStatus::UpdateEntity(const AccessoryModel& accessory, AccessoryOption option, bool isOwnedAccessory) {
    engine::Color colour = static_cast<int32_t>(option) > 100 ? _specialStatusColor : engine::Color::white();
    // Half transparency marks the options of an accessory that is only previewed.
    if (!isOwnedAccessory) colour.a = 0.5f;
    if (_icon) _icon->color = colour;
    if (_statusInfo) {
        _statusInfo->color = colour;
        _statusInfo->SetText(StatusText(accessory, option));
    }
}

// ---- the screen

const AccessoryConfigModel* UIPopupAccessories::Config() const {
    // The settings are a single row at index 0. Null means no balance data or an empty table, and
    // callers then fall back to zero costs and levels or refuse the level-up.
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance && balance->AccessoryConfig.size() > 0 ? balance->AccessoryConfig.At(0) : nullptr;
}

// The scene name of a tab object doubles as data: it is matched against accessory ids, prefixed to
// form the id to grant, and built into the key of the open-level text. Renaming a tab in the scene
// breaks all three.
std::string UIPopupAccessories::TabName(int32_t tab) const {
    if (tab < 0 || static_cast<size_t>(tab) >= _tabList.size() || !_tabList[static_cast<size_t>(tab)]) return {};
    return _tabList[static_cast<size_t>(tab)]->name();
}

std::shared_ptr<AccessoryModel> UIPopupAccessories::OwnedContaining(const std::string& name) const {
    ServerNetworkManager* live = Live();
    // An empty name is turned away because find("") matches at position 0, which would return the
    // first accessory owned.
    if (!live || name.empty()) return nullptr;
    for (const auto& accessory : live->OwnedAccessoryList())
        if (accessory && accessory->Id.find(name) != std::string::npos) return accessory;
    return nullptr;
}

// Level 0 lights nothing. Subtracting one before the modulo makes level kPoints show a full strip
// instead of an empty one, and kPoints + 1 start again at one point.
int UIPopupAccessories::ShownPoints(int32_t level) { return level <= 0 ? 0 : ((level - 1) % kPoints) + 1; }

void UIPopupAccessories::OpenWithValue() {
    Open();
    Init();
    OnTabButtonClicked(static_cast<int32_t>(_currentTab));
    // When the tab press leads to a grant, the screen refreshes only in the reply, so the tabs are
    // drawn here without waiting for it.
    RefreshTabUI();
}

void UIPopupAccessories::Open() {
    UIPopup::Open();
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->HideRightTopContent();
        main->SetSkyStoneActive(true);
    }
}

void UIPopupAccessories::Close() {
    // A refused close returns before the main view is touched, so the header that Open changed
    // stays as it is while the screen remains up.
    if (_isUpgrading || !CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->ShowRightTopContent();
        main->SetSkyStoneActive(false);
    }
}

void UIPopupAccessories::Init() {
    if (_isInit) return;
    _isInit = true;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    std::string text;
    if (balance)
        for (long long i = 0; i < static_cast<long long>(balance->AccessoryEnhance.size()); ++i) {
            const AccessoryEnhanceModel& row = *balance->AccessoryEnhance.At(i);
            // The fourth colour serves every row from index 3 on, so a longer table does not read
            // past the colours.
            const std::string colour = Hex(_probabilityColors[static_cast<size_t>(std::min<long long>(i, 3))]);
            if (i == 0)
                text = Format("<color=#{0}>Lv +{1} : {2}%</color>", colour, row.LevelUpValue, Percent(row.Probability));
            else
                text = Format("{0} {1} <color=#{2}>Lv +{3} : {4}%</color>", text, "<color=#" + Hex(_probabilitySlashColor) + ">/</color>",
                              colour, row.LevelUpValue, Percent(row.Probability));
        }
    if (_probabilityInfo) _probabilityInfo->SetText(text);
    if (_Level5UpText) _Level5UpText->SetText("+5 " + UiText("button_item_upgrade"));
    const AccessoryConfigModel* config = Config();
    const int64_t sky = config ? config->CostItem1Count : 0, gem = config ? config->CostItem2Count : 0;
    if (_skyStone1LvPrice) _skyStone1LvPrice->SetText(Format("{0:N0}", sky));
    if (_gem1LvPrice) _gem1LvPrice->SetText(Format("{0:N0}", gem));
    // Five levels cost exactly five times one level, the same sum IsLevelUpPossible(5) checks.
    if (_skyStone5LvPrice) _skyStone5LvPrice->SetText(Format("{0:N0}", sky * 5));
    if (_gem5LvPrice) _gem5LvPrice->SetText(Format("{0:N0}", gem * 5));
}

void UIPopupAccessories::Refresh() {
    RefreshTabUI();
    RefreshStatusInfoUI();
    RefreshAccessoryInfoUI();
    RefreshButtonActive();
}

// Works through four cases in order: owned, first tab not yet owned, previous accessory at the
// open level, still closed. Ignored during a level-up, because the animation and its closing step
// read the current tab and selection.
void UIPopupAccessories::OnTabButtonClicked(int32_t tabNumber) {
    if (_isUpgrading) return;
    if (tabNumber < 0 || tabNumber > 3) tabNumber = 0;
    _currentTab = static_cast<AccessoryTab>(tabNumber);
    const std::string name = TabName(tabNumber);
    if (auto owned = OwnedContaining(name)) {
        _selectedAccessory = owned;
        Refresh();
        return;
    }
    if (tabNumber == 0) {
        GrantAccessory("Accessory_" + name, "", true);
        return;
    }
    const std::string previous = TabName(tabNumber - 1);
    const AccessoryConfigModel* config = Config();
    const int32_t openLevel = config ? config->GetAccessoryOpenLevel(_currentTab) : 0;
    // A tab opens by the level of the accessory before it. With an open level of 100, a previous
    // accessory at 99 gives the preview and one at 100 sends the grant.
    if (auto before = OwnedContaining(previous); before && before->Level >= openLevel) {
        GrantAccessory("Accessory_" + name, "Accessory_" + previous, false);
        return;
    }
    // not open yet: the accessory at level 0
    _selectedAccessory.reset();
    if (const BalanceInfoManager* balance = BalanceInfoManager::Instance())
        for (const auto& [id, options] : balance->AccessoryOptionInfo)
            if (id.find(name) != std::string::npos) {
                // Level 0 makes the rows half transparent and keeps both level-up buttons off. If
                // no id contains the tab's name the selection stays null, which the refresh
                // methods draw as level 0 with no rows.
                _selectedAccessory = std::make_shared<AccessoryModel>(id, 0);
                break;
            }
    Refresh();
}

void UIPopupAccessories::GrantAccessory(const std::string& openAccessoryId, const std::string& prevAccessoryId, bool isFirstOpen) {
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    engine::Ref<UIPopupAccessories> self(*this);
    // The reply can come after the screen is gone, so the callback holds a Ref and checks it. A
    // failed grant leaves the selection unchanged.
    gear->GrantAccessory(openAccessoryId, prevAccessoryId, isFirstOpen, [self, openAccessoryId](bool success) {
        UIPopupAccessories* popup = self.get();
        ServerNetworkManager* live = Live();
        if (!popup || !success || !live) return;
        for (const auto& accessory : live->OwnedAccessoryList())
            if (accessory && accessory->Id == openAccessoryId) popup->_selectedAccessory = accessory;
        popup->Refresh();
    });
}

void UIPopupAccessories::RefreshTabUI() {
    const AccessoryConfigModel* config = Config();
    for (size_t i = 0; i < _tabList.size(); ++i) {
        engine::SceneObject* tab = _tabList[i].get();
        if (!tab) continue;
        if (auto* image = tab->GetComponent<engine::ui::Image>())
            image->color = static_cast<int32_t>(i) == static_cast<int32_t>(_currentTab) ? _activeTabImg : _deactiveTabImg;
        // The first tab has no accessory before it and so no open level to show. In the others the
        // text is found by child position, so the order of a tab's children matters.
        if (i == 0 || tab->children().size() <= static_cast<size_t>(_tabOpenLevelTextIdx)) continue;
        engine::SceneObject& openText = *tab->children()[_tabOpenLevelTextIdx];
        const int32_t openLevel = config ? config->GetAccessoryOpenLevel(static_cast<AccessoryTab>(i)) : 0;
        auto before = OwnedContaining(TabName(static_cast<int32_t>(i) - 1));
        const bool open = before && before->Level >= openLevel;
        openText.SetActive(!open);
        if (!open)
            if (auto* text = openText.GetComponent<engine::ui::Text>())
                text->SetText(Format(UiText("Accessory_" + tab->name() + "_Open_Text"), openLevel));
    }
}

void UIPopupAccessories::RefreshStatusInfoUI() {
    if (!_statusInfoContents) return;
    std::vector<ListItemAccessoryStatus*> rows = _statusInfoContents->gameObject().GetComponentsInChildren<ListItemAccessoryStatus>(true);
    // Rows are reused: all are hidden, then one per option is filled and shown. With three rows
    // and five options, indexes 3 and 4 each create a new one; with fewer options, the surplus
    // stays hidden.
    for (auto* row : rows) row->gameObject().SetActive(false);
    if (!_selectedAccessory) return;
    for (size_t i = 0; i < _selectedAccessory->Options.size(); ++i) {
        if (i >= rows.size()) {
            if (!_listItemAccessoryStatus) return;
            rows.push_back(&_listItemAccessoryStatus(_statusInfoContents->gameObject()));
        }
        rows[i]->UpdateEntity(*_selectedAccessory, _selectedAccessory->Options[i].OptionType, _selectedAccessory->Level != 0);
        rows[i]->gameObject().SetActive(true);
    }
}

void UIPopupAccessories::RefreshAccessoryInfoUI() {
    const int32_t level = _selectedAccessory ? _selectedAccessory->Level : 0;
    if (_accessoryLv) _accessoryLv->SetText(Format("Lv. {0}", level));
    const int shown = ShownPoints(level);
    for (size_t i = 0; i < _upgradePoint.size(); ++i)
        if (_upgradePoint[i]) _upgradePoint[i]->SetActive(static_cast<int>(i) < shown);
}

bool UIPopupAccessories::IsLevelUpPossible(int32_t n) const {
    ServerNetworkManager* live = Live();
    const AccessoryConfigModel* config = Config();
    if (!live || !live->Inventory() || !config || !_selectedAccessory) return false;
    // All n levels must fit under the cap and both currencies must cover them; there is no partial
    // purchase. With a cap of 100, level 96 allows +1 but not +5, since that would reach 101.
    return _selectedAccessory->Level + n <= config->AccessoryMaxLevel && live->Inventory()->Gem() >= n * config->CostItem2Count &&
           live->Inventory()->SkyStone >= n * config->CostItem1Count;
}

void UIPopupAccessories::RefreshButtonActive() {
    const bool owned = _selectedAccessory && _selectedAccessory->Level != 0;
    if (_upgrade1LvButton) _upgrade1LvButton->SetInteractable(owned && IsLevelUpPossible(1) && !_isUpgrading);
    if (_upgrade5LvButton) _upgrade5LvButton->SetInteractable(owned && IsLevelUpPossible(5) && !_isUpgrading);
}

void UIPopupAccessories::OnLevelUpButtonClicked(int32_t n) {
    if (_isUpgrading || !_selectedAccessory || _selectedAccessory->Level == 0) return;
    if (!IsLevelUpPossible(n)) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("Accessory_NotEnoughGoods_PopupText");
        return;
    }
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    // Set before the request goes out, so a second press cannot send another while the reply is
    // pending.
    _isUpgrading = true;
    RefreshButtonActive();
    // Saved now because the level read in the reply is already the new one.
    const int32_t before = _selectedAccessory->Level;
    engine::Ref<UIPopupAccessories> self(*this);
    const std::string id = _selectedAccessory->Id;
    gear->LevelUpAccessory(id, n, [self, before](bool success) {
        UIPopupAccessories* popup = self.get();
        if (!popup) return;
        if (!success || !popup->_selectedAccessory) {
            popup->_isUpgrading = false;
            popup->RefreshButtonActive();
            return;
        }
        if (UIViewMain* main = UIViewMain::Instance()) main->Refresh();
        // the server's level; the strip counts up to it from the level before
        const int32_t after = popup->_selectedAccessory->Level;
        // The old level is put back just long enough for RefreshAccessoryInfoUI to draw it, then
        // the new one is restored before the coroutine starts. The buttons stay off, as
        // _isUpgrading is still set.
        popup->_selectedAccessory->Level = before;
        popup->RefreshAccessoryInfoUI();
        popup->RefreshButtonActive();
        popup->_selectedAccessory->Level = after;
        popup->StartCoroutine(popup->LevelUpDirect(before, after));
    });
}

namespace {

void Restart(const engine::Ref<engine::ParticleSystem>& effect) {
    if (engine::ParticleSystem* particles = effect.get()) {
        // Clearing between stop and play removes particles left over from an earlier run.
        particles->Stop();
        particles->Clear();
        particles->Play();
    }
}

} // namespace

void UIPopupAccessories::SetCardLocalPosition(engine::Vector3 position) { gameObject().transform().SetLocalPosition(position); }

engine::Routine UIPopupAccessories::LevelUpDirect(int32_t before, int32_t after) {
    // the accessory shakes while its points count up, and settles where it stood
    Restart(_upgradeEffect_01);
    engine::ui::RectTransform* image = _selectedAccessoryImage ? _selectedAccessoryImage->rectTransform() : nullptr;
    // Remembered before the shake starts moving the image, so that it can be put back exactly at
    // the end.
    const engine::Vector2 stood = image ? engine::Vector2(image->anchoredPosition) : engine::Vector2{};
    engine::ui::TweenHandle shake;
    if (image) shake = engine::ui::Tween::ShakeAnchored(*image, during, {strenght, strenght}, vibrato, randomSeed, true);
    co_await engine::WaitForSeconds(1.5f);
    currentSpeed = startSpeed;
    const int points = static_cast<int>(_upgradePoint.size());
    // Starts at the old level, so the first step repeats what is already on screen.
    for (int32_t v = before; v <= after; ++v) {
        if (points > 0 && v >= 1) {
            const int index = (v - 1) % points;
            // A new round of the strip begins, so all points go dark first. With ten points,
            // levels 9 to 11 use indexes 8, 9 and 0, and level 11 leaves one lit. The wrap here
            // follows the number of widgets while ShownPoints uses kPoints; the two must agree.
            if (index == 0)
                for (const auto& point : _upgradePoint)
                    if (point) point->SetActive(false);
            if (_upgradePoint[static_cast<size_t>(index)]) _upgradePoint[static_cast<size_t>(index)]->SetActive(true);
        }
        if (_accessoryLv) _accessoryLv->SetText(Format("Lv. {0}", v));
        // Despite its name this is the wait in seconds between steps. It grows by the frame time
        // times the multiplier up to maxSpeed, so a positive multiplier slows the count towards
        // the end.
        currentSpeed = std::min(currentSpeed + engine::Time::deltaTime() * speedMultipler, maxSpeed);
        co_await engine::WaitForSeconds(currentSpeed);
    }
    shake.Kill(true);
    // The image is looked up again because time has passed since the start. Its tweens are ended
    // before the position is set, or one still running would move it again.
    if (engine::ui::RectTransform* settled = _selectedAccessoryImage ? _selectedAccessoryImage->rectTransform() : nullptr) {
        engine::ui::Tween::KillAll(settled->gameObject());
        settled->anchoredPosition = stood;
    }
    if (engine::ParticleSystem* glow = _upgradeEffect_01.get()) glow->Stop();
    Restart(_upgradeEffect_02);
    LevelUpDirectAfter(after);
}

void UIPopupAccessories::LevelUpDirectAfter(int32_t after) {
    if (ServerNetworkManager* live = Live()) live->GetInventory_Accessory();
    // The tab after the last wraps round to the first. The tabs are redrawn only if the level
    // reached could open the next one.
    const int32_t next = (static_cast<int32_t>(_currentTab) + 1) % 4;
    const AccessoryConfigModel* config = Config();
    if (after >= (config ? config->GetAccessoryOpenLevel(static_cast<AccessoryTab>(next)) : 0)) RefreshTabUI();
    // Must be cleared before RefreshButtonActive, which keeps both buttons off while it is set.
    _isUpgrading = false;
    RefreshButtonActive();
    RefreshStatusInfoUI();
    outgame::RefreshStats();
}

} // namespace game
