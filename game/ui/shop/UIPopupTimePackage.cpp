/*
 * Builds the popup that sells one time-limited package, fills it, runs its countdown and pays out
 * the purchase. BuildUIPopupTimePackage makes the widgets and registers the reward-line template,
 * which has to happen before Open creates rows from it. OpenWithValues fills the texts and starts
 * the countdown, while Open alone just rebuilds the reward lines. Texts and rewards come from the
 * first package in the catalog; the time left and the id to buy come from the first entry of
 * TimePackageProgress. A purchase goes through OutgameShop, PayRewardItem and a sync, and the last
 * callback removes the progress entry and closes the popup.
 */
#include "game/ui/shop/UIPopupTimePackage.h"

#include <cstdio>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameShop.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/TimeSpanText.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Headline, description, the reward lines in a column, "time left" with the timer, the buy button, close.
namespace {

// Size of one reward line. Its width is also the width of the reward column, so a change here
// moves both.
constexpr engine::Vector2 kRowSize{700, 80};

// Factory behind kRowTemplate: the row is built without a parent, and Open names the parent when
// it instantiates the template. The widget references have to be set here, because UpdateEntity
// writes through them.
engine::SceneObject& BuildTimePackageRow() {
    using namespace layout;
    engine::ui::RectTransform& root = Box(UIPopupTimePackage::kRowTemplate, nullptr, kRowSize);
    engine::SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemTimePackage>();
    engine::ui::Image& picture = Fill(Box("Thumbnail", o, {70, 70}, {-300, 0}), engine::Color::white());
    picture.raycastTarget = false;
    row._thumbnail = engine::Ref<engine::ui::Image>(picture);
    row._rewardInfo = engine::Ref<engine::ui::Text>(
        Label("Reward Info Text", o, {580, 70}, {50, 0}, 34, engine::ui::TextAnchor::MiddleLeft));
    return *o;
}

} // namespace

UIPopupTimePackage& BuildUIPopupTimePackage(engine::SceneObject& canvas) {
    using namespace layout;
    engine::Resources::RegisterTemplate(UIPopupTimePackage::kRowTemplate, BuildTimePackageRow);
    auto& popup = PopupRoot<UIPopupTimePackage>(canvas, "Time Package Popup", {900, 900});
    engine::SceneObject* o = &popup.gameObject();
    popup._headline = engine::Ref<engine::ui::Text>(Label("Headline Text", o, {840, 80}, {0, 390}, 46));
    popup._info = engine::Ref<engine::ui::Text>(Label("Info Text", o, {840, 90}, {0, 300}, 30));
    engine::ui::RectTransform& list = Box("Reward List", o, kRowSize, {0, 60});
    // Keeps the row width but makes the box 360 high: four rows of 80 take 320 and leave 40 for
    // spacing.
    list.sizeDelta = {kRowSize.x, 360};
    auto& column = list.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column.childAlignment = engine::ui::TextAnchor::UpperCenter;
    popup.rewardListParent = engine::Ref<engine::ui::RectTransform>(list);
    popup._timeInfo = engine::Ref<engine::ui::Text>(Label("Time Info Text", o, {400, 60}, {-200, -190}, 30));
    popup._timer = engine::Ref<engine::ui::Text>(Label("Timer Text", o, {400, 60}, {200, -190}, 36));
    engine::ui::Text* label = nullptr;
    engine::ui::Button& buy = LabelledButton("Purchase Button", o, {150, -330}, label, {360, 120});
    buy.onClick.AddListener(popup, [&popup] { popup.OnPurchaseButtonClicked(); });
    popup._purchaseButton = engine::Ref<engine::ui::Button>(buy);
    // Has to be read before the close button is built, since that call reuses the same label
    // pointer.
    popup._buyButtonText = engine::Ref<engine::ui::Text>(*label);
    LabelledButton("Close Button", o, {-220, -330}, label, {260, 120}).onClick.AddListener(popup, [&popup] {
        popup.Close();
    });
    label->SetText(UiText("button_common_cancel"));
    o->SetActive(false);
    return popup;
}

// ---- reward lines ----------------------------------------------------------------------------------------
namespace {

// Splits an id at each underscore, so "relic_07" gives "relic" and "07". An id without an
// underscore comes back whole, and an empty id gives one empty part, so the result holds at least
// one element.
std::vector<std::string> Parts(const std::string& id) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = id.find('_', start);
        parts.push_back(id.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A type name that matches no enum value becomes None, which lands in the default branch of both
// switches that use this.
GameItemType TypeOf(const TimeLimitPackageRewardModel& model) {
    return EnumFromName<GameItemType>(model.Type).value_or(GameItemType::None);
}

std::string Entity(const std::string& key) { return TableText(LanguageDataType::ENTITY, key); }

} // namespace

// The name is a text looked up by a key, the picture a resource path, and both are usually built
// from the second part of the id. Legendary relics use the third part, because their prefix is
// itself two words: "legendary_relic_03" splits into "legendary", "relic" and "03". Runes use
// both: "rune_a_2" takes its name from "rune_a" and its picture from "Rune_a_2". Types not listed
// give two empty strings.
std::pair<std::string, std::string> ListItemTimePackage::NameAndPicture(const TimeLimitPackageRewardModel& model) {
    const auto parts = Parts(model.ItemId);
    // A missing part reads as an empty string, so a short id yields an incomplete key instead of
    // an access past the end.
    auto part = [&parts](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    const std::string tail = part(1);
    switch (TypeOf(model)) {
    case GameItemType::GEM: return {UiText("item_gem"), "Currency/bundle_gem_01"};
    case GameItemType::FEATHER: return {UiText("item_feather"), "Currency/slotmachine_icon_03"};
    case GameItemType::RUNEDUST: return {UiText("item_rune_dust"), "Currency/ui_icon_rune_powder_256"};
    case GameItemType::ENHANCE_STONE: return {UiText("item_enhanceStone"), "Currency/slotmachine_icon_01"};
    case GameItemType::LATENT_ABILITY_STONE: return {UiText("item_latent_ability_stone"), "Currency/slotmachine_icon_02"};
    case GameItemType::WEAPON: return {Entity("weapon_name_" + tail), "Thumbnails/Weapon_" + tail};
    case GameItemType::CLASS: return {Entity("class_name_" + tail), "Thumbnails/Class_" + tail};
    case GameItemType::MERCENARY: return {Entity("mercenary_name_" + tail), "Thumbnails/" + model.ItemId};
    case GameItemType::RELIC: return {Entity("relic_name_" + tail), "Thumbnails/Relic_" + tail};
    case GameItemType::LEGENDARY_RELIC: return {Entity("legendary_relic_name_" + part(2)), "Thumbnails/Legendary_Relic_" + part(2)};
    case GameItemType::WING: return {Entity("wing_name_" + tail), "Thumbnails/Wing_" + tail};
    case GameItemType::RUNE: return {Entity("rune_" + tail), "Thumbnails/Rune_" + tail + "_" + part(2)};
    case GameItemType::PET: return {Entity("pet_name_" + tail), "Pets/Thumbnails/Pet_" + tail};
    case GameItemType::AURA: return {Entity("aura_name_" + tail), "Auras/Thumbnails/Aura_" + tail};
    case GameItemType::COSTUME_WEAPON:
    // For costumes the whole id is both the text key and the picture's file name, so it is not
    // split.
    case GameItemType::COSTUME_BODY: return {Entity(model.ItemId), "Thumbnails/" + model.ItemId};
    case GameItemType::ORB: return {Entity(model.ItemId), "Orbs/Thumbnails/Orb_" + tail};
    default: return {"", ""};
    }
}

void ListItemTimePackage::UpdateEntity(const TimeLimitPackageRewardModel& model) {
    auto [name, picture] = NameAndPicture(model);
    // An empty path clears the sprite, so the line does not keep a picture from an earlier call.
    if (engine::ui::Image* image = _thumbnail.get())
        image->sprite = picture.empty() ? std::nullopt : engine::ui::Sprites::Load(picture);
    SetLabel(_rewardInfo, Format("{0} x {1}", name, model.ItemCount));
}

// ---- behaviour -----------------------------------------------------------------------------------------

const TimeLimitPackageModel* UIPopupTimePackage::Package() const {
    // Null when there is no manager, no catalog or no package on offer, so callers test the
    // result. The pointer leads into the catalog's own list and holds only as long as that list is
    // not changed; fetch it again rather than storing it.
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    CatalogModel* catalog = live ? live->Catalog() : nullptr;
    return catalog && !catalog->TimeLimitBundleList.empty() ? &catalog->TimeLimitBundleList.front() : nullptr;
}

// Negative time is shown as zero. 3725 seconds give 3725 / 3600 = 1 hour, 3725 / 60 % 60 = 2
// minutes and 3725 % 60 = 5 seconds, so "01:02:05". Hours are not wrapped into days: 360000
// seconds read "100:00:00".
std::string UIPopupTimePackage::TimerText(std::chrono::seconds left) {
    const int64_t total = std::max<int64_t>(0, left.count());
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return text;
}

// The base popup opens first, even when there is no package to list. The reward lines are then
// rebuilt from nothing, so opening again does not add a second set.
void UIPopupTimePackage::Open() {
    UIPopup::Open();
    engine::ui::RectTransform* list = rewardListParent.get();
    const TimeLimitPackageModel* package = Package();
    if (!list || !package) return;
    for (ListItemTimePackage* old : list->gameObject().GetComponentsInChildren<ListItemTimePackage>(true))
        engine::Destroy(old->gameObject());
    // the device's rewards first, then the backend's
    std::vector<const TimeLimitPackageRewardModel*> rewards;
    for (const auto& r : package->PackageInfo.reward_info) rewards.push_back(&r);
    for (const auto& r : package->PackageInfo.ServerRewardInfo) rewards.push_back(&r);
    // The vector holds pointers into the package's two reward lists, not copies, so it must not
    // outlive this call.
    for (const TimeLimitPackageRewardModel* reward : rewards) {
        engine::SceneObject* row = engine::Resources::Instantiate(kRowTemplate, &list->gameObject());
        if (ListItemTimePackage* line = row ? row->GetComponent<ListItemTimePackage>() : nullptr) line->UpdateEntity(*reward);
    }
}

// Without a package the popup stays closed. Otherwise Open runs first to rebuild the rows, and the
// texts, the button state and the countdown follow.
void UIPopupTimePackage::OpenWithValues() {
    const TimeLimitPackageModel* package = Package();
    if (!package) return;
    Open();
    SetLabel(_headline, TableText(LanguageDataType::ENTITY, package->Id));
    const auto span = timespan::Parse(package->PackageInfo.TargetTime);
    // Whole hours, rounded down: a count of 5400 gives 1. A target time that cannot be parsed
    // gives 0.
    const int64_t hours = span ? span->count() / 3600 : 0;
    // This text and the two below are looked up by the package id plus a suffix, so a new package
    // needs "_Desc", "_Remaintime" and "_buybuttontext" entries.
    SetLabel(_info, Format(UiText(package->Id + "_Desc"), hours));
    SetLabel(_timeInfo, UiText(package->Id + "_Remaintime"));
    SetLabel(_buyButtonText, Format("{0}\n{1}", UiText(package->Id + "_buybuttontext"), package->Price));
    // OnPurchaseButtonClicked switches the button off; this is where it comes back on for the next
    // offer or another try.
    if (engine::ui::Button* button = _purchaseButton.get()) button->SetInteractable(true);
    // The check keeps a second call on an open popup from starting a second countdown that writes
    // to the same label.
    if (!_timerCoroutine.running()) _timerCoroutine = StartCoroutine(TimeCoroutime());
}

// Stops the countdown and resets its handle before the base close, so the next OpenWithValues
// finds nothing running and starts a new one.
void UIPopupTimePackage::Close() {
    if (_timerCoroutine.running()) StopCoroutine(_timerCoroutine);
    _timerCoroutine = {};
    UIPopup::Close();
}

// Reads the remaining time afresh on each pass instead of counting down itself, so a changed
// progress entry shows up at the next tick. No manager, no entry or no known time counts as zero
// and ends the loop.
engine::Routine UIPopupTimePackage::TimeCoroutime() {
    for (;;) {
        ServerNetworkManager* live = ServerNetworkManager::Instance();
        std::optional<std::chrono::microseconds> remain;
        if (live && live->TimePackageProgress && !live->TimePackageProgress->empty())
            remain = live->TimePackageProgress->front().RemainTime();
        // The cast drops fractions, so 900000 microseconds become 0 seconds and the loop ends.
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(remain.value_or(std::chrono::microseconds(0)));
        if (left.count() <= 0) break;
        SetLabel(_timer, TimerText(left));
        // Waiting less than a second keeps the label from skipping a value when a tick comes
        // slightly late.
        co_await engine::WaitForSeconds(0.3f);
    }
    SetLabel(_timer, "00:00:00");
    // Once the time has run out, the button text is set again without the price line.
    if (const TimeLimitPackageModel* package = Package()) SetLabel(_buyButtonText, UiText(package->Id + "_buybuttontext"));
    _timerCoroutine = {};
}

void UIPopupTimePackage::OnPurchaseButtonClicked() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    if (!live || !controller || !live->TimePackageProgress || live->TimePackageProgress->empty()) return;
    const TimePackageProgressModel& offer = live->TimePackageProgress->front();
    // Copied, because offer refers to the progress entry that the last callback erases before the
    // alert uses the id.
    const std::string packageId = offer.PackageName;
    const auto remain = offer.RemainTime();
    // Free only when the remaining time is known and used up; an unknown time takes the paid path.
    const bool free = remain && remain->count() <= 0;
    if (engine::ui::Button* button = _purchaseButton.get()) button->SetInteractable(false);
    // The purchase and the sync may finish after the popup is gone, so the callbacks hold this
    // reference and test it instead of capturing the object itself.
    engine::Ref<UIPopupTimePackage> self(this);
    OutgameShop::PurchaseTimeLimitPackage(packageId, free, [self, packageId] {
        UIPopupTimePackage* popup = self.get();
        if (!popup) return;
        popup->PayRewardItem([self, packageId] {
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            // The manager and its list are tested again because this runs later. The entry is
            // erased before the main view refreshes its package button, so that refresh sees the
            // shortened list.
            if (live && live->TimePackageProgress && !live->TimePackageProgress->empty())
                live->TimePackageProgress->erase(live->TimePackageProgress->begin());
            if (UIViewMain* view = UIViewMain::Instance()) view->RefreshTimePackageButton();
            if (UIPopupTimePackage* popup = self.get()) popup->Close();
            if (UIManager* ui = UIManager::Instance())
                ui->ShowAlert(Format(UiText("message_purchase_success"), TableText(LanguageDataType::ENTITY, packageId)));
        });
    });
}

namespace {

// One more copy of an owned item, else a new record with the reward's count.
template <class T> void Give(std::vector<std::shared_ptr<T>>& list, const TimeLimitPackageRewardModel& reward,
                             const std::function<void(T&)>& setUp = {}) {
    for (auto& owned : list)
        if (owned && owned->Id == reward.ItemId) {
            owned->Count += 1;
            return;
        }
    auto made = std::make_shared<T>();
    made->Id = reward.ItemId;
    made->Count = reward.ItemCount;
    made->Level = 1;
    made->IsNew = true;
    // Runs for new records only and before they enter the list, so an owned relic keeps the type
    // it has.
    if (setUp) setUp(*made);
    list.push_back(std::move(made));
}

// Reads the last two characters as a decimal number: "relic_12" gives 1 * 10 + 2 = 12. An id that
// is too short or does not end in two digits gives 0.
int32_t IndexOf(const std::string& id) {
    if (id.size() < 2 || id[id.size() - 2] < '0' || id[id.size() - 2] > '9' || id.back() < '0' || id.back() > '9') return 0;
    return (id[id.size() - 2] - '0') * 10 + (id.back() - '0');
}

} // namespace

// Pays out reward_info alone; ServerRewardInfo is shown by Open but not touched here. The main
// view refresh and the sync follow even when there is no package or inventory.
void UIPopupTimePackage::PayRewardItem(std::function<void()> OnSuccess) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const TimeLimitPackageModel* package = Package();
    InventoryModel* inventory = live ? live->Inventory() : nullptr;
    if (package && inventory) {
        for (const auto& reward : package->PackageInfo.reward_info) {
            switch (TypeOf(reward)) {
            case GameItemType::WEAPON: Give(inventory->WeaponList, reward); break;
            case GameItemType::CLASS: Give(inventory->ClassList, reward); break;
            case GameItemType::MERCENARY: Give(inventory->MercenaryList, reward); break;
            case GameItemType::RELIC:
                Give<RelicModel>(inventory->RelicList, reward, [&reward](RelicModel& r) {
                    // Ids count from 1 and the enum value from 0, so "relic_03" becomes the value
                    // 2.
                    r.RelicType = static_cast<RelicType>(IndexOf(reward.ItemId) - 1);
                });
                break;
            case GameItemType::LEGENDARY_RELIC:
                Give<LegendaryRelicModel>(inventory->LegendaryRelicList, reward, [&reward](LegendaryRelicModel& r) {
                    r.LegendaryRelicType = static_cast<LegendaryRelicType>(IndexOf(reward.ItemId) - 1);
                });
                break;
            case GameItemType::PET: Give(inventory->PetList, reward); break;
            default: break; // the backend grants the rest
            }
        }
    }
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
    // With a controller the callback is handed to the sync; without one it is called directly, so
    // the purchase flow still reaches its end.
    if (OutgameController* controller = OutgameController::Instance())
        controller->SyncPlayerData(true, "UIPopupTimePackage", std::move(OnSuccess), false, {}, 1.5f);
    else if (OnSuccess)
        OnSuccess();
}

} // namespace game
