/*
 * Builds the raid lobby, the ticket purchase popup and their entry points on the main screen in
 * code. Each builder creates the objects, stores references to them in the fields of the popup or
 * row, and attaches listeners that call back into it. Both popups are left inactive until
 * something opens them: the lobby through the openRaidScreen callback, the purchase through the
 * reference kept in OutgameShop. Creation order matters, because objects made later under the same
 * parent lie over the earlier ones.
 */
#include "game/ui/raid/RaidScreens.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/outgame/OutgameRaid.h"
#include "game/outgame/OutgameShop.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/raid/ListItemTrophy.h"
#include "game/ui/raid/UIPopupRaid.h"
#include "game/ui/raid/UIPopupRaidTicketPurchase.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// raid lobby (1700 x 1000): title; left: the trophy list (rows of 900 x 104, top down), under it the
//   eight slots and the sell / manage switch; right: the reset time, the room number and join, the
//   floor and open, info and odds; the small chat with its input and send, the large chat over the
//   right half; close
// trophy row: thumbnail, name and level, copies, effect; heart level-up, copy level-up (icon and cost),
//   slot button; a dim cover for a trophy not owned; the sale cover with the reward, spare copies, sell
// trophy slot (110 x 110): thumbnail, remove, lock cover with its tier
// ticket purchase (800 x 520): the ticket range, the slider, the gems, purchase, close
constexpr Vector2 kRaidSize{1700, 1000};
// The height is the step from row to row: the box is built 98 high and the list is given the
// remaining 6. Changing the gap means changing both places.
constexpr Vector2 kRowSize{900, 104};
// 20 wider than a row, and tall enough for five rows (520) and the edge of a sixth, which hints
// that the list scrolls.
constexpr Vector2 kListSize{920, 540};
constexpr Vector2 kListPosition{-360, 150};
// The slot's width of 110 plus a gap of 6.
constexpr float kSlotStep = 116;
constexpr Vector2 kSlotSize{110, 110};
constexpr engine::Color kCover{0, 0, 0, 0.6f};
constexpr engine::Color kRow{0.18f, 0.18f, 0.24f, 1};

// Makes one row with its parts and listeners but no trophy data; ListItemTrophy::UpdateEntity
// fills it later. Positions count from the centre of the parent, so x = -400 lies near the left
// edge of the 900 wide row.
ListItemTrophy& BuildTrophyRow(SceneObject& parent) {
    // the list's scroll view stacks the rows
    RectTransform& box = Box("Trophy Row", &parent, {kRowSize.x, kRowSize.y - 6});
    Fill(box, kRow);
    SceneObject* o = &box.gameObject();
    ListItemTrophy& row = o->AddComponent<ListItemTrophy>();
    row.thumbnailImage = RefTo(Picture("Thumbnail Image", o, {80, 80}, {-400, 0}));
    row.nameAndLevelText = RefTo(Label("Name And Level Text", o, {360, 40}, {-150, 24}, 26, engine::ui::TextAnchor::MiddleLeft));
    row.countText = RefTo(Label("Count Text", o, {100, 40}, {-330, -30}, 24));
    row.infoText = RefTo(Label("Info Text", o, {360, 40}, {-150, -24}, 22, engine::ui::TextAnchor::MiddleLeft));
    // KeptButton points this at the caption of the button it has just made. The next call
    // overwrites it, so each caption must be stored in the row before another button is built.
    Text* label = nullptr;
    row.heartLevelUpButton = RefTo(KeptButton("Heart Level Up Button", o, {110, 0}, {150, 80}, label));
    row.heartLevelUpText = RefTo(*label);
    // The captured reference names the component on the row's object, not a local, so it still
    // holds after this function returns.
    row.heartLevelUpButton->onClick.AddListener(row, [&row] { row.OnHeartLevelupButtonClicked(); });
    row.trophyLevelUpButton = RefTo(KeptButton("Trophy Level Up Button", o, {270, 0}, {150, 80}, label));
    row.trophyLevelUpText = RefTo(*label);
    // A child of the button, so it moves and hides with it; it sits left of the centre, beside the
    // cost.
    row.trophyLevelUpIcon = RefTo(Picture("Trophy Level Up Icon", &row.trophyLevelUpButton->gameObject(), {36, 36}, {-50, 0}));
    row.trophyLevelUpButton->onClick.AddListener(row, [&row] { row.OnTrophyLevelupButtonClicked(); });
    row.equipButton = RefTo(KeptButton("Equip Button", o, {400, 0}, {90, 80}, label));
    label->fontSize = 24;
    row.equipText = RefTo(*label);
    row.equipButton->onClick.AddListener(row, [&row] { row.OnEquipButtonClicked(); });
    // covers over the buttons: the dim one takes the taps of a trophy not owned
    RectTransform& dim = Box("Disable Cover", o, {kRowSize.x, kRowSize.y - 6});
    Fill(dim, kCover);
    row.disableCover = ObjectOf(dim);
    RectTransform& sale = Box("Sell Cover", o, {kRowSize.x, kRowSize.y - 6});
    Fill(sale, kCover);
    // The sale texts and the button are children of the cover, so hiding the cover hides them too.
    SceneObject* s = &sale.gameObject();
    row.rewardForSellText = RefTo(Label("Reward For Sell Text", s, {300, 40}, {0, 20}, 24));
    row.availToSellText = RefTo(Label("Avail To Sell Text", s, {300, 40}, {0, -20}, 24));
    row.sellButton = RefTo(TextButton("Sell Button", s, {330, 0}, UiText("button_trophy_sell"), {180, 80}));
    row.sellButton->onClick.AddListener(row, [&row] { row.OnSellbuttonClicked(); });
    // Hidden from the start; UpdateEntity shows it in sell mode.
    sale.gameObject().SetActive(false);
    return row;
}

ListItemTrophySlot& BuildTrophySlot(SceneObject& parent, int slot) {
    // Centres the strip on its parent. With eight slots the middle is 3.5, so slot 0 lies at -3.5
    // * 116 = -406 and slot 7 at 406. The float division keeps the half step that an even count
    // needs.
    const float x = (static_cast<float>(slot) - (UIPopupRaid::kSlotCount - 1) / 2.0f) * kSlotStep;
    RectTransform& box = Box("Trophy Slot " + std::to_string(slot), &parent, kSlotSize, {x, 0});
    Fill(box, kRow);
    SceneObject* o = &box.gameObject();
    ListItemTrophySlot& row = o->AddComponent<ListItemTrophySlot>();
    row.thumbnailImage = RefTo(Picture("Thumbnail Image", o, {90, 90}, {}));
    // Centre 38 plus half of its 34 gives 55, half the slot's size, so the button sits flush in
    // the upper right corner.
    Button& remove = TextButton("Remove Button", o, {38, 38}, "x", {34, 34});
    remove.gameObject().GetComponentInChildren<Text>()->fontSize = 24;
    remove.onClick.AddListener(row, [&row] { row.OnRemoveButtonClick(); });
    row.removeButton = RefTo(remove.gameObject());
    // Made after the picture and the remove button, so it covers both while the slot is locked.
    // Its text takes the heights from -55 to 0, while the remove button begins at 21.
    RectTransform& lock = Box("Lock Cover", o, kSlotSize);
    Fill(lock, kCover);
    row.lockCover = ObjectOf(lock);
    // in the slot's lower half, clear of the remove button's corner
    row.lockText = RefTo(Label("Lock Text", &lock.gameObject(), {kSlotSize.x, kSlotSize.y / 2}, {0, -kSlotSize.y / 4}, 20));
    return row;
}

// Lays out the lobby and connects it to its UIPopupRaid. Coordinates count from the popup's
// centre, so in the 1000 high window the title at y = 450 lies 50 below the upper edge.
UIPopupRaid& BuildRaid(SceneObject& canvas) {
    UIPopupRaid& popup = PopupRoot<UIPopupRaid>(canvas, "Raid Popup", kRaidSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {600, 70}, {0, kRaidSize.y / 2 - 50}, 44).SetText("RAID");

    // the trophy collection and its slots
    popup.trophyParentTransform = ScrollList("Trophy List", o, kListSize, kListPosition, 6).content;
    // The builder itself is handed over, so the lobby can make as many rows as it has trophies to
    // list.
    popup.trophyRowTemplate = BuildTrophyRow;
    RectTransform& slots = Box("Trophy Slots", o, {kSlotStep * UIPopupRaid::kSlotCount, kSlotSize.y}, {-360, -210});
    // Filled from left to right, so an index in trophySlotList is also the slot's place on screen.
    for (int i = 0; i < UIPopupRaid::kSlotCount; ++i) popup.trophySlotList.push_back(RefTo(BuildTrophySlot(slots.gameObject(), i)));
    Text* label = nullptr;
    KeptButton("Trophy Sell Button", o, {-360, -330}, {300, 80}, label)
        .onClick.AddListener(popup, [&popup] { popup.OnTrophySellButtonClicked(); });
    // The caption is kept so that the lobby can change the switch's wording.
    popup.sellText = RefTo(*label);

    // entries: join by number, open at a floor
    popup.leftTimeInfoText = RefTo(Label("Left Time Info Text", o, {700, 44}, {450, 380}, 26));
    popup.raidIdInput = RefTo(TextField("Raid Id Input", o, {280, 80}, {320, 290}));
    popup.joinButton = RefTo(KeptButton("Join Raid Button", o, {620, 290}, {300, 80}, label));
    label->fontSize = 26;
    // The join button's own caption serves as the remaining-count text, so there is no separate
    // label; the create button below works the same way.
    popup.leftJoinCountText = RefTo(*label);
    popup.joinButton->onClick.AddListener(popup, [&popup] { popup.OnJoinRaidButtonClicked(); });
    popup.floorInput = RefTo(TextField("Floor Input", o, {280, 80}, {320, 190}));
    popup.createButton = RefTo(KeptButton("Create Raid Button", o, {620, 190}, {300, 80}, label));
    label->fontSize = 26;
    popup.leftCreateCountText = RefTo(*label);
    popup.createButton->onClick.AddListener(popup, [&popup] { popup.OnCreateRaidButtonClicked(); });
    TextButton("Info Button", o, {330, 100}, "INFO", {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnInfoButtonClicked(); });
    Button& odds = TextButton("Chance Info Link Button", o, {560, 100}, "ODDS", {200, 70});
    odds.onClick.AddListener(popup, [&popup] { popup.OnChanceInfoLinkButtonClicked(); });
    popup.chanceInfoLinkButton = RefTo(odds.gameObject());

    // the raid chat: the small view with its input, the large one over the right half
    RectTransform& small = Box("Small Chat Log", o, {700, 330}, {450, -170});
    Fill(small, kRow);
    popup.smallChatLog = ObjectOf(small);
    // the room's own lines carry their colours; a player's line reaches the log stripped of markup
    popup.smallChatTextArea = RefTo(Label("Small Chat Text Area", &small.gameObject(), {680, 250}, {0, 30}, 22,
                                          engine::ui::TextAnchor::LowerLeft));
    popup.smallChatTextArea->richText = true;
    TextButton("Open Large Chat Button", &small.gameObject(), {300, 130}, "+", {60, 60})
        .onClick.AddListener(popup, [&popup] { popup.OnOpenLargeChatButtonClicked(); });
    // Covers x 70 to 830 and y -340 to 420, which takes in the whole small chat and the entry
    // controls above it. The chat input starts at y = -345 and so stays usable while the large
    // view is open.
    RectTransform& large = Box("Large Chat Log", o, {760, 760}, {450, 40});
    Fill(large, kRow);
    popup.largeChatLog = ObjectOf(large);
    popup.largeChatTextArea = RefTo(Label("Large Chat Text Area", &large.gameObject(), {740, 680}, {0, 30}, 22,
                                          engine::ui::TextAnchor::LowerLeft));
    popup.largeChatTextArea->richText = true;
    TextButton("Close Large Chat Button", &large.gameObject(), {330, 340}, "-", {60, 60})
        .onClick.AddListener(popup, [&popup] { popup.OnCloseLargeChatButtonClicked(); });
    // The lobby starts with the small chat showing.
    large.gameObject().SetActive(false);
    popup.chatInput = RefTo(TextField("Chat Input", o, {520, 70}, {360, -380}));
    TextButton("Send Button", o, {720, -380}, "SEND", {160, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnSendButtonClicked(); });

    TextButton("Close Button", o, {720, kRaidSize.y / 2 - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

// Builds the purchase popup around a slider. The range texts, the gem amount and the purchase
// button are stored in the popup, which sets their values; only the title and the button captions
// are fixed here.
UIPopupRaidTicketPurchase& BuildTicketPurchase(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupRaidTicketPurchase>(canvas, "Raid Ticket Purchase Popup", {800, 520});
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {700, 70}, {0, 200}, 40).SetText(UiText("item_raid_ticket"));
    popup.ticketStartValueText = RefTo(Label("Ticket Start Value Text", o, {200, 44}, {-280, 110}, 26));
    popup.ticketMaxValueText = RefTo(Label("Ticket Max Value Text", o, {200, 44}, {280, 110}, 26));
    RectTransform& bar = Box("Ticket Slider", o, {640, 40}, {0, 50});
    Fill(bar, kRow);
    engine::ui::Slider& slider = bar.gameObject().AddComponent<engine::ui::Slider>();
    RectTransform& fillArea = Box("Fill", &bar.gameObject(), {640, 40});
    // Both x anchors are 0 and the size is 0, so the fill starts with no width at the bar's left
    // edge and takes its full height from the y anchors. Width then comes only from moving the
    // right anchor.
    fillArea.anchorMin = {0, 0};
    fillArea.anchorMax = {0, 1};
    fillArea.pivot = {0, 0.5f};
    fillArea.anchoredPosition = {0, 0};
    fillArea.sizeDelta = {0, 0};
    // The fill does not catch touches, so they reach the bar that carries the slider.
    Fill(fillArea, kButton).raycastTarget = false;
    slider.fillRect = RefTo(fillArea);
    // Each change of the slider goes straight to the popup.
    slider.onValueChanged.AddListener(popup, [&popup](float v) { popup.OnRaidTicketSlider(v); });
    popup.ticketSilder = RefTo(slider);
    popup.gemValueText = RefTo(Label("Gem Value Text", o, {400, 50}, {0, -30}, 34));
    popup.purchaseButton = RefTo(TextButton("Purchase Button", o, {-160, -170}, UiText("button_raid_ticket_purchase"), {260, 90}));
    popup.purchaseButton->onClick.AddListener(popup, [&popup] { popup.OnPurchaseButtonClicked(); });
    TextButton("Close Button", o, {160, -170}, UiText("button_common_close"), {260, 90})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

// Lets a tap through to the raid only after the repeat guard, the presence of the live data and
// the stage requirement have been checked, in that order.
void OnRaidButtonClicked(UIViewMain& view) {
    if (UIViewMain::BlockIfWithin500(view.lastRaidClickTimeStampMilliseconds)) return;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const UserModel* user = ServerNetworkManager::LiveUser();
    OutgameControllerRaid* raid = OutgameControllerRaid::Instance();
    // Without settings, user or raid controller the tap is dropped silently, as there is nothing
    // to compare or enter.
    if (!setting || !user || !raid) return;
    // Reaching the required stage is enough: with a requirement of 100, progress 99 brings the
    // alert and 100 enters.
    if (user->StageProgress < setting->RaidOpenStageProgress) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowAlert(OutgameControllerSideModes::NeedStageProgressText(setting->RaidOpenStageProgress,
                                                                            setting->MaxStageInWorld));
        return;
    }
    // Placed after all the checks, so a refused tap leaves the main screen as it was.
    view.HideRightTopContent();
    raid->EnterRaid(false);
}

} // namespace

// Needs the main view to exist already, as the entry buttons are attached to it. Both popups are
// built and registered before the buttons that lead to them.
void BuildRaidScreens(OutgameController& controller, SceneObject& popupCanvas, UIViewMain& mainView) {
    UIPopupRaid& lobby = BuildRaid(popupCanvas);
    OutgameShop::uiPopupRaidTicketPurchase = RefTo(BuildTicketPurchase(popupCanvas));
    // The callback keeps this reference instead of a raw pointer and looks the popup up at each
    // call, so it does nothing once the popup is gone.
    engine::Ref<UIPopupRaid> ref(lobby);
    OutgameControllerRaid::Of(controller).openRaidScreen = [ref] {
        if (UIPopupRaid* popup = ref.get()) popup->Open();
    };
    // the raid button above the arena button; the raid-ticket box opens the purchase
    SceneObject& canvas = mainView.gameObject();
    TextButton("Raid Button", &canvas, {130, -390}, "RAID", {140, 90})
        .onClick.AddListener(mainView, [&mainView] { OnRaidButtonClicked(mainView); });
    // Turns the existing ticket box into a button. A main view without that box simply lacks this
    // shortcut.
    if (SceneObject* box = canvas.FindChild("Raid Ticket Amount Info"))
        box->AddComponent<Button>().onClick.AddListener(mainView, [&mainView] {
            // The cool-down test comes first; a tap that it blocks opens nothing.
            if (!mainView.BlockButtonIfCoolNotPassed()) OutgameShop::ShowRaidTicketPurchasePopup();
        });
}

} // namespace game
