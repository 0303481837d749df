/*
 * Builds the shop popup and its row templates in code, then opens, fills and closes the popup.
 * BuildUIPopupShop registers a builder per row kind and wires the buttons. OpenWithValues and the
 * tab buttons set currentTabId, and Refresh then clears the old rows and fills that tab through
 * its OnRefresh method. AddRow makes a row from its template, UpdateEntity gives it data, and a
 * press on the row leads on to OutgameShop or a backend request. The package tab waits for a
 * backend answer before its rows appear; the other tabs fill at once from state already held by
 * the game's controllers.
 */
#include "game/ui/shop/UIPopupShop.h"

#include <algorithm>
#include <chrono>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ShopRequests.h"
#include "game/battle/NumberMainController.h"
#include "game/live/GameEventController.h"
#include "game/live/GameEventKinds.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/outgame/OutgameEvents.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/OutgameGrowthScreens.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/OutgameRuneScreens.h"
#include "game/outgame/OutgameShop.h"
#include "game/outgame/SyncGemsFirst.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/gear/UIPopupEcho.h"
#include "game/ui/gear/UIPopupEquipment.h"
#include "game/ui/mail/UIPopupInbox.h"
#include "game/ui/mail/UIPopupInbox2.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/option/UIPopupOption.h"
#include "game/ui/orb/UIPopupOrb.h"
#include "game/ui/pet/UIPopupPet.h"
#include "game/ui/raid/UIPopupRaid.h"
#include "game/ui/rune/UIPopupRune.h"
#include "game/ui/shop/ListItemEventItem.h"
#include "game/ui/sidemodes/UIPopupRuneDungeon.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/outgame/OutgameSummon.h"
#include "game/outgame/OutgameTitleScreens.h"
#include "game/outgame/OutgameWingScreens.h"
#include "game/outgame/PageOpenController.h"
#include "game/ui/gear/UIPopupAccessories.h"
#include "game/ui/gear/UIPopupCostume.h"
#include "game/ui/gear/UIPopupWing.h"
#include "game/ui/guild/UIPopupGuild.h"
#include "game/ui/modes/UIPopupArena.h"
#include "game/ui/modes/UIPopupTower.h"
#include "game/ui/summon/UIPopupSummon2.h"
#include "game/ui/titles/UIPopupNamingTitle.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// A tab strip along the top (packages, gems, gold, VIP, event, costumes), under it one page per tab: the
// rows of the tab in a line (packages, gems, gold, costumes), or the VIP exchange's two lines and its
// button; the refund notice and Close at the bottom.
namespace {

using engine::ui::Button;
using engine::ui::Text;
using engine::ui::TextAnchor;
using engine::Vector2;

constexpr Vector2 kPopupSize{1800, 980};
// Positions inside a row are offsets from its centre. A row 620 high runs from -310 to 310, so the
// name at 260 and the 100-high purchase button at -250, whose lower edge lies at -300, both stay
// inside.
constexpr Vector2 kRowSize{400, 620};
// The index in this array is the tab id: the building loop hands it to OnTabButtonClicked and
// compares it with the tab constants of UIPopupShop. The order here must therefore follow those
// constants, and the loop's count of 6 must follow the length. The tab named VIP here is the one
// the code calls KEY.
constexpr const char* kTabNames[] = {"PACKAGE", "GEM", "GOLD", "VIP", "EVENT", "COSTUME"};

// The default box of 380 leaves 10 units free on either side of a row 400 wide.
Text& RowLabel(const char* name, engine::SceneObject* o, Vector2 position, int size, Vector2 box = {380, 60}) {
    return layout::Label(name, o, box, position, size);
}

// Gives back the button and, through the label parameter, the text on it, which the caller needs
// later to write a price.
Button& RowButton(const char* name, engine::SceneObject* o, Vector2 position, Text*& label) {
    return layout::LabelledButton(name, o, position, label, {340, 100});
}

// The frame every priced row shares: its background, its component, the name on top and the purchase
// button at the bottom with the price on it.
template <class Row> struct RowFrame {
    // The pointer and references lead into the scene object just built, so a frame is for use
    // within a builder. What has to last is stored as a Ref in the row component before the
    // builder returns.
    engine::SceneObject* o;
    engine::ui::Image& background;
    Row& row;
    Text& name;
    Button& buy;
    Text& price;
};

// Row must be a component with an OnPurchaseButton method. The price text is the purchase button's
// own label, so writing the price changes the button's face.
template <class Row> RowFrame<Row> MakeRowFrame(const char* templateName) {
    using namespace layout;
    engine::ui::RectTransform& root = Box(templateName, nullptr, kRowSize);
    engine::ui::Image& background = Fill(root, engine::Color{0.2f, 0.2f, 0.26f, 1});
    engine::SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<Row>();
    Text& name = RowLabel("Name Text", o, {0, 260}, 36);
    // RowButton fills this pointer, so it may be dereferenced only after that call.
    Text* label = nullptr;
    Button& buy = RowButton("Purchase Button", o, {0, -250}, label);
    // The listener is registered with the row as its owner, and the lambda reaches the row by
    // reference, so it must not be called once the row is gone.
    buy.onClick.AddListener(row, [&row] { row.OnPurchaseButton(); });
    return {o, background, row, name, buy, *label};
}

// One offer of the event exchange, laid out from left to right around the centre of a 1600-wide
// strip: item, amount, text, token and price, button. The button is 210 wide at 695, so its right
// edge falls at 800, exactly the edge of the row.
engine::SceneObject& BuildEventRow() {
    using namespace layout;
    engine::ui::RectTransform& root = Box(UIPopupShop::kEventRowTemplate, nullptr, {1600, 110});
    Fill(root, engine::Color{0.2f, 0.2f, 0.26f, 1});
    engine::SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemEventItem>();
    engine::ui::Image& item = Fill(Box("Item Image", o, {90, 90}, {-740, 0}), engine::Color::white());
    // A decorative image that does not take the pointer leaves presses and drags to whatever lies
    // behind it.
    item.raycastTarget = false;
    row._itemImg = engine::Ref<engine::ui::Image>(item);
    engine::ui::RectTransform& amount = Box("Amount Background", o, {160, 50}, {-600, -20});
    row._amountBackground = engine::Ref<engine::SceneObject>(amount.gameObject());
    row._amountText = engine::Ref<Text>(Label("Amount Text", &amount.gameObject(), {160, 50}, {0, 0}, 26));
    row._info = engine::Ref<Text>(Label("Info Text", o, {800, 90}, {-50, 0}, 30, TextAnchor::MiddleLeft));
    engine::ui::Image& token = Fill(Box("Token Icon", o, {50, 50}, {400, 0}), engine::Color::white());
    token.raycastTarget = false;
    row._tokenIcon = engine::Ref<engine::ui::Image>(token);
    row._priceText = engine::Ref<Text>(Label("Price Text", o, {160, 60}, {510, 0}, 30));
    Button& buy = TextButton("Purchase Button", o, {695, 0}, UiText("button_vip_exchange"), {210, 90});
    buy.onClick.AddListener(row, [&row] { row.OnPurchaseButtonClicked(); });
    row._purchaseButton = engine::Ref<Button>(buy);
    return *o;
}

// Shared by the gem and gold rows. The white fill leaves a sprite's own colours untinted once
// UpdateEntity assigns one.
engine::ui::Image& Thumbnail(engine::SceneObject* o) {
    engine::ui::Image& thumbnail = layout::Fill(layout::Box("Thumbnail", o, {240, 240}, {0, 90}), engine::Color::white());
    thumbnail.raycastTarget = false;
    return thumbnail;
}

// Builds on the common frame but moves its name label into one of two alternative name blocks.
// Both blocks occupy the same place, and SetNameActive later shows one of them.
engine::SceneObject& BuildPackageRow() {
    using namespace layout;
    auto frame = MakeRowFrame<ListItemNormalPackage>(UIPopupShop::kPackageRowTemplate);
    engine::SceneObject* o = frame.o;
    ListItemNormalPackage& row = frame.row;
    row.packageBackground = engine::Ref<engine::ui::Image>(frame.background);
    // the package's name stands in one of two layouts: with the purchases left under it, or alone
    engine::ui::RectTransform& withLimit = Box("Name With Limit", o, {380, 140}, {0, 230});
    row.nameWithLimit = engine::Ref<engine::SceneObject>(withLimit.gameObject());
    // The label changes parent without keeping its place, so its position is set anew relative to
    // the block: the block at 230 plus 30 gives 260, the height the label had in the frame.
    frame.name.gameObject().SetParent(&withLimit.gameObject(), false);
    frame.name.rectTransform()->anchoredPosition = {0, 30};
    // Both name labels go into this list, so UpdateEntity can write the name to each without
    // knowing which block will be shown.
    row.packageNameTextList.emplace_back(frame.name);
    row.purchaseInfoText = engine::Ref<Text>(RowLabel("Purchase Info Text", &withLimit.gameObject(), {0, -35}, 28));
    engine::ui::RectTransform& withoutLimit = Box("Name Without Limit", o, {380, 140}, {0, 230});
    row.nameWithoutLimit = engine::Ref<engine::SceneObject>(withoutLimit.gameObject());
    engine::ui::Image& nameBack = Fill(withoutLimit, engine::Color{0.3f, 0.3f, 0.4f, 1});
    nameBack.raycastTarget = false;
    row.nameBackground = engine::Ref<engine::ui::Image>(nameBack);
    row.packageNameTextList.emplace_back(RowLabel("Name Text", &withoutLimit.gameObject(), {0, 0}, 36));
    row.packageContentsText = engine::Ref<Text>(RowLabel("Contents Text", o, {0, 20}, 28, {380, 240}));
    row.vipPointText = engine::Ref<Text>(RowLabel("VIP Point Text", o, {0, -150}, 28));
    row.purchaseButton = engine::Ref<Button>(frame.buy);
    row.priceText = engine::Ref<Text>(frame.price);
    // Indices 0 to 3 become sprite names such as shop_package_background_2. UpdateEntity picks
    // from these lists by index and treats a number outside them as no name.
    for (int i = 0; i < 4; ++i) {
        row.backgroundSpriteList.push_back(Format("shop_package_background_{0}", i));
        row.nameSpriteList.push_back(Format("shop_package_name_{0}", i));
    }
    return *o;
}

// The bonus text is a child of the tag, so switching the tag off in UpdateEntity hides the text
// with it.
engine::SceneObject& BuildGemRow() {
    using namespace layout;
    auto frame = MakeRowFrame<ListItemGem>(UIPopupShop::kGemRowTemplate);
    engine::SceneObject* o = frame.o;
    ListItemGem& row = frame.row;
    row.itemNameText = engine::Ref<Text>(frame.name);
    row.thumbnailImage = engine::Ref<engine::ui::Image>(Thumbnail(o));
    engine::ui::RectTransform& tag = Box("Gem Bonus Tag", o, {380, 60}, {0, 200});
    Fill(tag, engine::Color{0.8f, 0.2f, 0.2f, 1}).raycastTarget = false;
    row.gemBonusTag = engine::Ref<engine::SceneObject>(tag.gameObject());
    row.gemBonusInfoText = engine::Ref<Text>(RowLabel("Gem Bonus Info Text", &tag.gameObject(), {0, 0}, 26));
    row.gemAmountText = engine::Ref<Text>(RowLabel("Gem Amount Text", o, {0, -70}, 34));
    row.vipRewardText = engine::Ref<Text>(RowLabel("VIP Reward Text", o, {0, -140}, 28));
    row.purchaseButton = engine::Ref<Button>(frame.buy);
    row.priceText = engine::Ref<Text>(frame.price);
    return *o;
}

// The purchase button is not stored in the row, since nothing here disables it; the price label on
// it is.
engine::SceneObject& BuildGoldRow() {
    auto frame = MakeRowFrame<ListItemGold>(UIPopupShop::kGoldRowTemplate);
    ListItemGold& row = frame.row;
    row.itemNameText = engine::Ref<Text>(frame.name);
    row.thumbnailImage = engine::Ref<engine::ui::Image>(Thumbnail(frame.o));
    row.goldAmountText = engine::Ref<Text>(RowLabel("Gold Amount Text", frame.o, {0, -90}, 34));
    row.priceText = engine::Ref<Text>(frame.price);
    return *frame.o;
}

// Does without the common frame because it needs two purchase buttons. They stand at the same
// position, one for real money and one for gems, and UpdateEntity shows the one that fits the
// package's cost type. Both call the same OnPurchaseButton, which looks at the cost type again.
engine::SceneObject& BuildCostumeRow() {
    using namespace layout;
    engine::ui::RectTransform& root = Box(UIPopupShop::kCostumeRowTemplate, nullptr, kRowSize);
    Fill(root, engine::Color{0.2f, 0.2f, 0.26f, 1});
    engine::SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemCostumePackage>();
    row.packageNameTextList.emplace_back(RowLabel("Name Text", o, {0, 260}, 36));
    row.packageContentsText = engine::Ref<Text>(RowLabel("Contents Text", o, {0, 110}, 28, {380, 200}));
    row.vipPointText = engine::Ref<Text>(RowLabel("VIP Point Text", o, {0, -20}, 28));
    // One variable serves three buttons in turn: each RowButton call overwrites it, so a label has
    // to be used or stored before the next call.
    Text* label = nullptr;
    Button& preview = RowButton("Preview Button", o, {0, -120}, label);
    label->SetText("PREVIEW");
    preview.onClick.AddListener(row, [&row] { row.OnPreviewButtonClicked(); });
    row._previewButton = engine::Ref<Button>(preview);
    Button& buy = RowButton("Purchase Button", o, {0, -240}, label);
    buy.onClick.AddListener(row, [&row] { row.OnPurchaseButton(); });
    row.purchaseButton = engine::Ref<Button>(buy);
    row.priceText = engine::Ref<Text>(*label);
    Button& gemBuy = RowButton("Gem Purchase Button", o, {0, -240}, label);
    gemBuy.onClick.AddListener(row, [&row] { row.OnPurchaseButton(); });
    row._gemPurchaseButton = engine::Ref<Button>(gemBuy);
    row._gemPriceText = engine::Ref<Text>(*label);
    return *o;
}

// A page of rows in one line, filled from the left, in a scroll view that moves sideways; the line is
// the view's content and grows with its rows.
engine::ui::ScrollRect& RowLine(const char* name, engine::SceneObject* page) {
    // The outer box is the viewport: it takes the drag and clips the line inside it, which may
    // grow wider than 1700.
    engine::ui::RectTransform& view = layout::Box(std::string(name) + " View", page, {1700, kRowSize.y}, {0, 0});
    layout::TakePointer(view);
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    view.gameObject().AddComponent<engine::ui::RectMask2D>();
    scroll.vertical = false;
    engine::ui::RectTransform& line = layout::Box(name, &view.gameObject(), {1700, kRowSize.y});
    // Anchored to the left edge with its pivot there too, the line grows to the right as the size
    // fitter widens it. It is stretched vertically, so a height of 0 in sizeDelta means exactly
    // the viewport's height. FocusItemsCoroutine later changes the same anchors and pivot for the
    // package line.
    line.anchorMin = {0, 0};
    line.anchorMax = {0, 1};
    line.pivot = {0, 0.5f};
    line.sizeDelta = {1700, 0};
    line.anchoredPosition = {0, 0};
    auto& group = line.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    group.spacing = 20;
    group.childAlignment = TextAnchor::MiddleLeft;
    line.gameObject().AddComponent<engine::ui::ContentSizeFitter>().horizontalFit =
        engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = engine::Ref<engine::ui::RectTransform>(line);
    return scroll;
}

} // namespace

// Builds the whole popup under the canvas, fills the component's references and returns it hidden.
// The template names registered here are the ones AddRow asks for, so registration has to come
// before the first refresh.
UIPopupShop& BuildUIPopupShop(engine::SceneObject& canvas) {
    using namespace layout;
    engine::Resources::RegisterTemplate(UIPopupShop::kPackageRowTemplate, BuildPackageRow);
    engine::Resources::RegisterTemplate(UIPopupShop::kGemRowTemplate, BuildGemRow);
    engine::Resources::RegisterTemplate(UIPopupShop::kGoldRowTemplate, BuildGoldRow);
    engine::Resources::RegisterTemplate(UIPopupShop::kCostumeRowTemplate, BuildCostumeRow);
    engine::Resources::RegisterTemplate(UIPopupShop::kEventRowTemplate, BuildEventRow);

    auto& popup = PopupRoot<UIPopupShop>(canvas, "Shop Popup", kPopupSize);
    engine::SceneObject* o = &popup.gameObject();
    auto& tab = o->AddComponent<UITab>();
    // the open tab's button lit, the others dimmed, the labels reading on either
    tab.selectedColor = engine::Color{0.1f, 0.1f, 0.12f, 1};
    tab.unSelectedColor = engine::Color{0.85f, 0.85f, 0.88f, 1};
    tab.selectedBackgroundColor = kButton;
    tab.unSelectedBackgroundColor = engine::Color{0.3f, 0.3f, 0.36f, 1};
    popup.uiTab = engine::Ref<UITab>(tab);

    engine::ui::RectTransform& pages = Box("Pages", o, {1760, 700}, {0, 10});
    // the tab buttons in one row along the top, left to right
    engine::ui::RectTransform& tabRow = Box("Tab Buttons", o, {1760, 120}, {0, 425});
    auto& tabGrid = tabRow.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
    tabGrid.cellSize = {270, 90};
    tabGrid.spacing = {10, 0};
    tabGrid.padding = {10, 10, 0, 0};
    popup._tabButtons = engine::Ref<engine::ui::GridLayoutGroup>(tabGrid);
    // Button and page are added in the same pass, so index i means the same tab in tabButtons and
    // tabContents. The event and costume buttons are also kept by themselves, because those two
    // tabs can be hidden.
    for (int i = 0; i < 6; ++i) {
        Text* label = nullptr;
        Button& button = LabelledButton(std::string(kTabNames[i]) + " Tab Button", &tabRow.gameObject(), {}, label, {270, 90});
        label->SetText(kTabNames[i]);
        button.onClick.AddListener(popup, [&popup, i] { popup.OnTabButtonClicked(i); });
        tab.tabButtons.push_back({engine::Ref<engine::ui::Image>(*button.gameObject().GetComponent<engine::ui::Image>()),
                                  engine::Ref<Text>(*label), {}});
        engine::ui::RectTransform& page = Box(std::string(kTabNames[i]) + " Page", &pages.gameObject(), {1760, 700});
        tab.tabContents.emplace_back(page.gameObject());
        if (i == UIPopupShop::EVENT) popup._eventShopTab = engine::Ref<engine::SceneObject>(button.gameObject());
        if (i == UIPopupShop::COSTUME) popup.costumeTabButton = engine::Ref<engine::SceneObject>(button.gameObject());
    }
    // Looks a page up by tab id, so it is usable only after the loop above has filled tabContents.
    auto page = [&tab](int i) { return tab.tabContents[static_cast<size_t>(i)].get(); };
    // Describes a row line by pointers to the popup's members, so one loop can build the lines and
    // store each result in the right field.
    struct Line {
        const char* name;
        int tab;
        engine::Ref<engine::ui::RectTransform> UIPopupShop::*parent;
        engine::Ref<engine::ui::ScrollRect> UIPopupShop::*rect;
    };
    static constexpr Line kLines[] = {
        {"Package List", UIPopupShop::PACKAGE, &UIPopupShop::packageListParentTransform, &UIPopupShop::packageRect},
        {"Gem List", UIPopupShop::GEM, &UIPopupShop::gemListParentTransform, &UIPopupShop::gemRect},
        {"Gold List", UIPopupShop::GOLD, &UIPopupShop::goldListParentTransform, &UIPopupShop::goldRect},
        {"Costume List", UIPopupShop::COSTUME, &UIPopupShop::costumeListParentTransform, nullptr},
    };
    for (const Line& line : kLines) {
        engine::ui::ScrollRect& scroll = RowLine(line.name, page(line.tab));
        popup.*line.parent = scroll.content;
        // The costume line has no field for its scroll view, so the scroll resets in OnOpen and
        // Close, which go through the package, gem and gold views, do not touch it.
        if (line.rect) popup.*line.rect = engine::Ref<engine::ui::ScrollRect>(scroll);
    }
    Text& noItem = Label("No Item Text", page(UIPopupShop::PACKAGE), {800, 80}, {0, 0}, 36);
    noItem.SetText("-");
    popup.noItemText = engine::Ref<engine::SceneObject>(noItem.gameObject());
    Text& noCostume = Label("No Costume Text", page(UIPopupShop::COSTUME), {800, 80}, {0, 0}, 36);
    noCostume.SetText("-");
    popup.costumeList_noItemText = engine::Ref<engine::SceneObject>(noCostume.gameObject());
    engine::SceneObject* vip = page(UIPopupShop::KEY);
    // This page has no rows: OnRefreshVIPTab rewrites the two texts and the button's state.
    popup.vipRewardInfo = engine::Ref<Text>(Label("VIP Reward Info Text", vip, {1400, 90}, {0, 150}, 38));
    popup.vipTicketInfo = engine::Ref<Text>(Label("VIP Ticket Info Text", vip, {1400, 90}, {0, 30}, 44));
    Text* exchangeLabel = nullptr;
    Button& exchange = LabelledButton("VIP Exchange Button", vip, {0, -120}, exchangeLabel, {420, 110});
    exchangeLabel->SetText(UiText("button_vip_exchange"));
    exchange.onClick.AddListener(popup, [&popup] { popup.OnVIPExchangeButtonClicked(); });
    popup.requestVIPRewardButton = engine::Ref<Button>(exchange);

    // the event's exchange: its banner and texts on top, the held tokens and the day's allowance, the offers
    engine::SceneObject* event = page(UIPopupShop::EVENT);
    engine::ui::Image& banner = Fill(Box("Event Image", event, {500, 160}, {-600, 250}), engine::Color::white());
    banner.raycastTarget = false;
    popup._eventImage = engine::Ref<engine::ui::Image>(banner);
    popup._info = engine::Ref<Text>(Label("Event Info Text", event, {1100, 160}, {250, 250}, 26, TextAnchor::UpperLeft));
    engine::ui::Image& token = Fill(Box("Token Icon", event, {50, 50}, {-800, 130}), engine::Color::white());
    token.raycastTarget = false;
    popup._tokenIcon = engine::Ref<engine::ui::Image>(token);
    popup._tokenCount = engine::Ref<Text>(Label("Token Count Text", event, {300, 60}, {-620, 130}, 32, TextAnchor::MiddleLeft));
    popup._exchangeCount = engine::Ref<Text>(Label("Exchange Count Text", event, {700, 60}, {300, 130}, 30));
    // more offers than the page holds scroll under the counts
    popup._eventItemListParentTransform = ScrollList("Event Item List", event, {1600, 420}, {0, -125}, 10).content;
    // The tab button was stored in the loop above, so this must come after it. The dot is 24 wide
    // at 120, which puts its right edge at 132, just inside a button reaching to 135.
    if (engine::SceneObject* eventTab = popup._eventShopTab.get()) {
        engine::ui::RectTransform& dot = Box("Reddot", eventTab, {24, 24}, {120, 35});
        Fill(dot, engine::Color{0.9f, 0.1f, 0.1f, 1}).raycastTarget = false;
        // Stays hidden until OnRefreshEventTab finds an offer that can be bought.
        dot.gameObject().SetActive(false);
        popup._eventShopReddot = engine::Ref<engine::SceneObject>(dot.gameObject());
    }

    // the refund notice with its info button, which opens the policy's page
    engine::ui::RectTransform& refund = Box("Refund Policy", o, {1200, 60}, {-200, -410});
    Label("Refund Policy Text", &refund.gameObject(), {900, 60}, {-150, 0}, 26).SetText(UiText("shop_refund_policy"));
    Button& info = TextButton("Refund Policy Info Button", &refund.gameObject(), {450, 0}, UiText("shop_refund_policy_link"), {280, 56});
    // Relies on TextButton naming its label object Text; a change of that name has to be made here
    // as well.
    info.gameObject().FindChild("Text")->GetComponent<Text>()->fontSize = 26;
    info.onClick.AddListener(popup, [&popup] { popup.OnRefundPolicyInfoButtonClicked(); });
    popup.refundPolicy = engine::Ref<engine::SceneObject>(refund.gameObject());
    TextButton("Close Button", o, {700, -410}, UiText("button_common_ok"), {260, 100}).onClick.AddListener(popup, [&popup] { popup.Close(); });
    // Built inactive, so OpenShop returns null and row presses do nothing until the popup is
    // opened.
    o->SetActive(false);
    return popup;
}

// ---- the rows --------------------------------------------------------------------------------------------
namespace {

// Gives the shop only while it exists and is active in the scene, and null otherwise. Rows go
// through it so that a press has no effect while the shop is hidden.
UIPopupShop* OpenShop() {
    UIPopupShop* shop = OutgameShop::uiPopupShop.get();
    return shop && shop->gameObject().activeInHierarchy() ? shop : nullptr;
}

// Leaves the image as it is when the image, the UI manager or the sprite cannot be had.
void SetSprite(const engine::Ref<engine::ui::Image>& image, const std::string& name) {
    engine::ui::Image* target = image.get();
    if (!target) return;
    if (UIManager* ui = UIManager::Instance())
        if (auto sprite = ui->GetSprite(name)) target->sprite = sprite;
}

std::string Grouped(int64_t n) { return Format("{0:#,###0.#}", n); }

std::string Entity(const std::string& key) { return TableText(LanguageDataType::ENTITY, key); }

// The currency's sprite, when there is one, replaces the template's thumbnail.
void CurrencyThumbnail(const engine::Ref<engine::ui::Image>& image, const std::string& id) {
    engine::ui::Image* target = image.get();
    if (!target) return;
    if (auto sprite = engine::ui::Sprites::Load("Currency/" + id)) target->sprite = sprite;
}

} // namespace

// Fills a package row. The argument called purchasedCount receives the purchases still left, as
// UpdatePackage passes it, and ends up in the limit text. packageValue is text that goes straight
// into the description.
void ListItemNormalPackage::UpdateEntity(const std::string& id, const std::string& packageValue,
                                         int32_t packageBackgroundIndex, int32_t rewardValue0, int32_t rewardValue1,
                                         int32_t rewardValue2, int32_t vipReward, int32_t bonusStatReward,
                                         const std::string& price, bool isAvailable, int32_t purchasedCount,
                                         int32_t allowedPurchaseCount, int32_t rewardEchoStone) {
    // Reset first, because SetRepurchasablePackage sets it again further down for daily and weekly
    // packages only.
    needToCheckAvailablity = false;
    normalPackageId = id;
    // An index below 0 or past the end gives an empty name instead of reading outside the list.
    auto sprite = [](const std::vector<std::string>& list, int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : std::string();
    };
    SetSprite(packageBackground, sprite(backgroundSpriteList, packageBackgroundIndex));
    SetSprite(nameBackground, sprite(nameSpriteList, NameBackgroundIndex(packageBackgroundIndex)));
    for (const auto& text : packageNameTextList) SetLabel(text, Entity(id));
    SetLabel(vipPointText, UiText("vip_point") + " +" + std::to_string(vipReward));

    // Says which limit text a package carries: one for the day, one for the week, or none at all.
    enum class Line { None, Daily, Weekly };
    struct Row {
        const char* id;
        Line line;
        const char* key;
    };
    // Maps a package id to its limit and its description text. The ids must match exactly, dots
    // included, as in the fourth weekly entry. Some weekly packages share a text with a daily one,
    // so the key does not tell the period; the Line column does.
    static constexpr Row kRows[] = {
        {"bundle_package_daily", Line::Daily, "desc_package_daily"},
        {"bundle_package_daily_2", Line::Daily, "desc_package_daily_2"},
        {"bundle_package_weekly", Line::Weekly, "desc_package_weekly"},
        {"bundle_package_weekly_2", Line::Weekly, "desc_package_daily"},
        {"bundle_package_weekly_3", Line::Weekly, "desc_package_daily_2"},
        {"bundle.package.weekly.4", Line::Weekly, "desc_package_daily_3"},
        {"bundle_package_weekly_5", Line::Weekly, "desc_package_weekly2"},
        {"bundle_package_weekly_6", Line::Weekly, "desc_package_weekly3"},
        {"bundle_package_basic_01", Line::None, "desc_package_basic_1"},
        {"bundle_package_currencylimited2023", Line::None, "desc_package_2023Limited_1"},
        {"bundle_package_currencylimited2025", Line::None, "desc_package_2025Limited"},
    };
    // Stays null for an id that is not in the table. Such a package gets the general description
    // and no limit.
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (id == r.id) row = &r;
    const std::string key = row ? row->key : "desc_package_basic_2";
    std::string contents;
    const std::string r0 = std::to_string(rewardValue0), r1 = std::to_string(rewardValue1), r2 = std::to_string(rewardValue2);
    const std::string bonus = std::to_string(bonusStatReward), echo = std::to_string(rewardEchoStone);
    const std::string& text = UiText(key);
    // Each branch passes the values its text expects, in the order of the placeholders. The tests
    // on single ids must stand before the general weekly one: bundle_package_weekly_3 takes
    // rewards 0 and 1, while the weekly packages 4, 5 and 6 fall through to rewards 0 and 2.
    if (!row) contents = Format(text, r0, packageValue);
    else if (id == "bundle_package_daily") contents = Format(text, r0);
    else if (id == "bundle_package_daily_2" || id == "bundle_package_weekly_3") contents = Format(text, r0, r1);
    else if (id == "bundle_package_weekly" || id == "bundle_package_weekly_2") contents = Format(text, r0, bonus);
    else if (row->line == Line::Weekly) contents = Format(text, r0, r2);
    else if (id == "bundle_package_basic_01") contents = Format(text, r0, packageValue, 2);
    else if (id == "bundle_package_currencylimited2023") contents = Format(text, r0, r1, r2);
    else contents = Format(text, r0, r1, r2, echo);
    SetLabel(packageContentsText, contents);

    // Only packages with a daily or weekly limit show the name block that has the count under it.
    // The others show the name alone and are later bought without the availability check.
    if (row && row->line == Line::Daily)
        SetRepurchasablePackage(allowedPurchaseCount, purchasedCount, "daily_limited_package_info", "daily_limited_package_info_3");
    else if (row && row->line == Line::Weekly)
        SetRepurchasablePackage(allowedPurchaseCount, purchasedCount, "weekly_limited_package_info", "weekly_limited_package_info_3");
    else
        SetNameActive(false, true);
    SetLabel(priceText, price);
    if (Button* button = purchaseButton.get()) button->SetInteractable(isAvailable);
}

// Marks the row so that OnPurchaseButton takes the checked path, and shows the count under the
// name.
void ListItemNormalPackage::SetRepurchasablePackage(int32_t allowedPurchaseCount, int32_t purchasedCount,
                                                    const std::string& textData1, const std::string& textData2) {
    needToCheckAvailablity = true;
    SetNameActive(true, false);
    // A limit of 1 has a text of its own. With a limit of 3 and 2 purchases left, the second text
    // gets the numbers 2 and 3.
    SetLabel(purchaseInfoText, allowedPurchaseCount == 1 ? Format(UiText(textData1), purchasedCount, 1)
                                                         : Format(UiText(textData2), purchasedCount, allowedPurchaseCount));
}

// The two blocks overlap, so callers pass opposite values to keep exactly one of them visible.
void ListItemNormalPackage::SetNameActive(bool valueWithLimit, bool valueWithoutLimit) {
    if (engine::SceneObject* o = nameWithLimit.get()) o->SetActive(valueWithLimit);
    if (engine::SceneObject* o = nameWithoutLimit.get()) o->SetActive(valueWithoutLimit);
}

// needToCheckAvailablity decides the way: daily and weekly packages are checked for availability
// before the purchase, the others go to the purchase directly.
void ListItemNormalPackage::OnPurchaseButton() {
    UIPopupShop* shop = OpenShop();
    if (!shop) return;
    if (needToCheckAvailablity) shop->OnPurchaseLimitedPackage(normalPackageId);
    else shop->OnPurchaseNormalPackage(normalPackageId);
}

// Fills a gem row. It shifts the thumbnail relative to where it stands, so it is meant to run once
// on a freshly made row; a second call for bundle_gem_04 would lower the picture by 80 instead of
// 40.
void ListItemGem::UpdateEntity(const std::string& id, int32_t givingAmount, int32_t vipReward, const std::string& price,
                               bool isGemBonus) {
    SetLabel(vipRewardText, UiText("vip_point") + " +" + std::to_string(vipReward));
    // The bonus text names the same amount as the bundle itself. Without a bonus the old text may
    // stay, since the tag around it is hidden on the next line.
    if (isGemBonus) SetLabel(gemBonusInfoText, Format(UiText("gem_bonus_info"), Grouped(givingAmount)));
    if (engine::SceneObject* tag = gemBonusTag.get()) tag->SetActive(isGemBonus);
    gemPackageId = id;
    CurrencyThumbnail(thumbnailImage, id);
    if (engine::ui::Image* image = thumbnailImage.get()) {
        // The fifth bundle meets both conditions: it is lowered by 40 and also enlarged from the
        // template's 240 to 560.
        engine::ui::RectTransform* rect = image->rectTransform();
        if (id == "bundle_gem_04" || id == "bundle_gem_05") rect->anchoredPosition.y -= 40;
        if (id == "bundle_gem_05") rect->sizeDelta = {560, 560};
    }
    SetLabel(itemNameText, Entity(id));
    SetLabel(gemAmountText, Format("{0} " + UiText("item_gem"), Grouped(givingAmount)));
    SetLabel(priceText, price);
}

void ListItemGem::OnPurchaseButton() {
    if (UIPopupShop* shop = OpenShop()) shop->OnPurchaseGemBundle(gemPackageId);
}

// goldWeight is a multiplier, not an amount: the row shows the player's best gold income times
// this weight. An income of 1000 with a weight of 50 shows 50000 in the game's number notation.
// Like the gem row, it moves the thumbnail relatively and so expects a fresh row.
void ListItemGold::UpdateEntity(const std::string& id, int32_t goldWeight, const std::string& price) {
    goldBundleId = id;
    CurrencyThumbnail(thumbnailImage, id);
    if (engine::ui::Image* image = thumbnailImage.get(); image && id == "bundle_gold_03")
        image->rectTransform()->anchoredPosition.y -= 40;
    SetLabel(itemNameText, Entity(id));
    NumberMainController* numbers = NumberMainController::Instance();
    // The product is taken in BigInteger, so a large income cannot overflow. Without a number
    // controller the amount is 0.
    const BigInteger gold = (numbers ? numbers->FinalBestGoldIncome : BigInteger(0)) * BigInteger(goldWeight);
    const LanguageManager* language = LanguageManager::Instance();
    SetLabel(goldAmountText, Format("{0} " + UiText("item_gold"), language ? language->NumberToString(gold) : gold.ToString()));
    // The price arrives as text and is parsed only to be grouped for display; text that is not a
    // number is shown unchanged.
    const auto gems = BigInteger::Parse(price);
    SetLabel(priceText, gems ? Format("{0:#,###0.#}", *gems) : price);
}

void ListItemGold::OnPurchaseButton() {
    if (UIPopupShop* shop = OpenShop()) shop->OnPurchaseGoldBundle(goldBundleId);
}

// Reads the item ids from Bundle, then BundledItems, in the package's catalog entry. A missing or
// differently typed level gives an empty list, and entries that are not strings are skipped, so
// callers need no checks on the JSON. The shop uses it too, to decide which packages to list.
std::vector<std::string> ListItemCostumePackage::BundledItemIds(const CostumePackageModel& package) {
    std::vector<std::string> ids;
    const Json& item = package.catalogItem;
    if (!item.is_object()) return ids;
    auto bundle = item.find("Bundle");
    if (bundle == item.end() || !bundle->is_object()) return ids;
    auto items = bundle->find("BundledItems");
    if (items == bundle->end() || !items->is_array()) return ids;
    for (const auto& id : *items)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// Returns an empty string when the entry is no object or the key is absent or not text.
std::string CatalogText(const CostumePackageModel& package, const char* key) {
    const Json& item = package.catalogItem;
    if (!item.is_object()) return {};
    auto it = item.find(key);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns -1 when the bundle does not name this currency, so a caller can tell a missing entry
// from an amount of 0. Only whole numbers count as an amount.
int64_t BundledCurrency(const CostumePackageModel& package, const char* code) {
    const Json& item = package.catalogItem;
    auto bundle = item.is_object() ? item.find("Bundle") : item.end();
    if (!item.is_object() || bundle == item.end() || !bundle->is_object()) return -1;
    auto money = bundle->find("BundledVirtualCurrencies");
    if (money == bundle->end() || !money->is_object()) return -1;
    auto it = money->find(code);
    return it != money->end() && it->is_number_integer() ? it->get<int64_t>() : -1;
}

} // namespace

// Fills a costume row and keeps its own copy of the package, which the purchase and preview
// buttons read later.
void ListItemCostumePackage::UpdateEntity(const CostumePackageModel& costumePackage) {
    _costumePackage = costumePackage;
    for (const auto& text : packageNameTextList) SetLabel(text, Entity(CatalogText(costumePackage, "DisplayName")));
    const int64_t vip = BundledCurrency(costumePackage, "VP");
    if (Text* text = vipPointText.get()) {
        // The label is hidden only when the bundle has no such entry; an amount of 0 is still
        // shown as +0.
        text->gameObject().SetActive(vip >= 0);
        if (vip >= 0) text->SetText(UiText("vip_point") + " +" + std::to_string(vip));
    }
    SetLabel(packageContentsText, UiText(CatalogText(costumePackage, "Description")));
    const auto ids = BundledItemIds(costumePackage);
    // A preview makes sense only if some bundled id contains costume_. The id is lowered first, so
    // its capitals do not matter; OnRefreshCostumeTab uses the same test.
    const bool hasCostume = std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return Lower(id).find("costume_") != std::string::npos; });
    if (Button* preview = _previewButton.get()) preview->gameObject().SetActive(hasCostume);
    // A package without packageInData counts as not available, so its purchase button shows but
    // cannot be pressed.
    const bool available = costumePackage.packageInData && costumePackage.packageInData->IsAvailable;
    if (Button* buy = purchaseButton.get()) {
        // The real-money and gem buttons share one place, and the cost type decides which is
        // active. A cost type that is neither leaves both hidden.
        buy->gameObject().SetActive(costumePackage.costType == CostumePackageModel::kRealMoney);
        buy->SetInteractable(available);
    }
    if (Button* buy = _gemPurchaseButton.get()) {
        buy->gameObject().SetActive(costumePackage.costType == CostumePackageModel::kGem);
        buy->SetInteractable(available);
    }
    // The displayed price comes from RealMoneyPrice for both cost types; only the label it is
    // written to differs.
    SetLabel(costumePackage.costType == CostumePackageModel::kGem ? _gemPriceText : priceText, costumePackage.RealMoneyPrice);
}

// Buys the package by its cost type. With gems it goes through a balance check, a confirmation, a
// gem sync and the backend request; with real money it goes to OutgameShop, after a question if
// the player already owns part of the bundle.
void ListItemCostumePackage::OnPurchaseButton() {
    OutgameController* controller = OutgameController::Instance();
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!controller || !live) return;
    // Copied into a local so that the callbacks below hold the id and not the row, which a refresh
    // can destroy before they run.
    const std::string itemId = _costumePackage.ItemId;
    if (_costumePackage.costType == CostumePackageModel::kGem) {
        const InventoryModel* inventory = live->Inventory();
        // Checked before the confirmation, so a player who lacks the gems is told at once. A
        // missing inventory is treated in the same way. A balance equal to the price is enough.
        if (!inventory || live->TotalGem() < static_cast<int64_t>(_costumePackage.price)) {
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(NetErrorText("NOT_ENOUGH_GEM"));
            return;
        }
        // The price is unsigned while the request takes a signed number, so it is capped at
        // INT32_MAX; a plain cast of a larger value would turn negative.
        const int32_t price = static_cast<int32_t>(std::min<uint32_t>(_costumePackage.price, INT32_MAX));
        // The confirmation shows the name as it stands on the row, or the item id if there is no
        // name label.
        const std::string name = packageNameTextList.empty() || !packageNameTextList[0] ? itemId : packageNameTextList[0]->text;
        OutgameShop::ShowConfirmMessageBeforePurchase(name, [itemId, price] {
            // The controller is fetched again in each callback, since time passes between the
            // steps and it may be gone by then.
            OutgameController* controller = OutgameController::Instance();
            if (!controller) return;
            // the backend prices the costume from its balance: the gems changed since the last sync reach it
            // first
            SyncGemsThen("PurchaseCostumePackage", [itemId, price] {
                ServerNetworkManager* live = ServerNetworkManager::Instance();
                if (!live) return;
                ShopRequests::PurchaseCostume(*live, itemId, price, [itemId](bool ok) {
                    OutgameController* controller = OutgameController::Instance();
                    if (!controller) return;
                    // The loading display is removed whether or not the purchase succeeded; only a
                    // success is passed on to OutgameShop.
                    controller->HideLoading();
                    if (ok) OutgameShop::OnPurchseShopItem(itemId);
                });
            });
        });
        return;
    }
    const auto ids = BundledItemIds(_costumePackage);
    // Looks in both the body and the weapon list, as a bundle can hold pieces of either kind.
    // Empty entries in those lists are skipped.
    auto owned = [live](const std::string& id) {
        for (const auto& c : live->OwnedCostumeBodyList())
            if (c && c->ItemId == id) return true;
        for (const auto& c : live->OwnedCostumeWeaponList())
            if (c && c->ItemId == id) return true;
        return false;
    };
    // A single owned piece is enough to ask first. The first callback goes on to the purchase, the
    // second does nothing, so declining leaves everything as it was.
    if (std::any_of(ids.begin(), ids.end(), owned)) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowAlert(UiText("message_purchageCostume_someItem"),
                          [itemId] {
                              OutgameShop::PurchasePackageCostume(itemId);
                          },
                          [] {});
        return;
    }
    OutgameShop::PurchasePackageCostume(itemId);
}

// Passes on the bundled ids of the row's own package copy, so the preview shows what this row
// offers.
void ListItemCostumePackage::OnPreviewButtonClicked() {
    std::string headline = UiText("Shop_Costume_Preview");
    // all_of is true for an empty text as well, so both an empty and a blank headline are replaced
    // by the literal.
    if (std::all_of(headline.begin(), headline.end(), [](unsigned char ch) { return std::isspace(ch); }))
        headline = "텍스트 아직 안심어짐";
    OutgameShop::ShowPreviewPopup(headline, BundledItemIds(_costumePackage));
}

// ---- the shop ------------------------------------------------------------------------------------------

void OpenShopFromMainScreen() {
    // A shop that is already open only switches tab. It does not run OpenWithValues again, so
    // other popups, the top display and the scroll focus are left alone.
    if (UIPopupShop* shop = OpenShop()) return shop->OnTabButtonClicked(UIPopupShop::PACKAGE);
    OutgameShop::ShowShopPopup(UIPopupShop::PACKAGE, false);
}

// Opens nothing and only warns: the shop needs a tab to start on, which OpenWithValues takes.
void UIPopupShop::Open() { Debug::LogWarning("UIPopupShop shouldn't be open without parameters"); }

// Opens the shop on the given tab. The order counts: the event is looked up before the tab strip
// is sized, currentTabId is set before Refresh reads it, and the focus comes last, once the
// refresh has started. showLastItems chooses which end of the package line is in view.
void UIPopupShop::OpenWithValues(int32_t tabID, bool showLastItems) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const CatalogModel* catalog = live ? live->Catalog() : nullptr;
    const SettingModel* setting = live ? live->Setting() : nullptr;
    // The costume tab appears only when the settings open it and the catalog has at least one
    // costume package; without settings or catalog it stays hidden.
    if (engine::SceneObject* button = costumeTabButton.get())
        button->SetActive(setting && setting->IsCostumeContentOpen && catalog && !catalog->PackageCostumeBundleList.empty());
    UIPopup::Open();
    // Sets _eventID and _isJustify. SetTabButtonsPosition reads the second, so these two calls
    // cannot change places.
    SetEventShopActive();
    SetTabButtonsPosition();
    CloseOtherFullScreenPopups();
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->HideRightTopContent();
        view->SetRaidTicketAmountInfoActive(false);
        view->SetHeartAmountInfoActive(false);
        view->SetFeatherAmountInfoActive(false);
        view->SetGuildTokenAmountInfoActive(false);
        view->SetRuneDustAmountInfoActive(false);
        view->SetKeyOfAngelAmountInfoActive(false);
        view->SetSkyStoneActive(false);
        view->SetSkyEmberActive(false);
        view->SetEchoStoneActive(false);
    }
    currentTabId = tabID;
    SetActiveRefundPolicy(tabID);
    if (UITab* tab = uiTab.get()) tab->OnTabButton(tabID);
    // Remembered for Close, which then brings the costume screen back. It depends only on the tab
    // the shop was opened on; switching to the costume tab later does not set it.
    if (tabID == COSTUME) _isOpenedFromCostumePopup = true;
    Refresh();
    FocusItemsToLastItems(showLastItems);
}

// Each popup is tested for existence and visibility first, so those that were never created or are
// already closed are skipped.
void UIPopupShop::CloseOtherFullScreenPopups() {
    // the full-screen popups of the main scene that are open, closed in this order; each leaves the
    // right-top content to the shop (the echo and rune screens stand beside the equipment and orbs)
    auto open = [](const engine::Component* popup) { return popup && popup->gameObject().activeInHierarchy(); };
    OutgameGrowthScreens::CloseUnderShop();
    if (UIPopupEquipment* equipment = OutgameGearScreens::uiPopupEquipment.get(); open(equipment))
        equipment->CloseWithOutShowRightTopContent();
    if (UIPopupEcho* echo = OutgameGearScreens::uiPopupEcho.get(); open(echo)) echo->CloseWithOutShowRightTopContent();
    if (UIPopupPet* pet = OutgameGearScreens::uiPopupPet.get(); open(pet)) pet->CloseWithOutShowRightTopContent();
    if (UIPopupSummon2* summon = OutgameSummon::uiPopupSummon2.get(); open(summon)) summon->CloseWithOutShowRightTopContent();
    if (UIPopupRaid* raid = engine::FindObjectOfType<UIPopupRaid>(); open(raid)) raid->CloseWithOutShowRightTopContent();
    if (UIPopupArena* arena = OutgameControllerModes::uiPopupArena.get(); open(arena)) arena->CloseWithOutShowRightTopContent();
    if (UIPopupInbox* inbox = UIPopupInbox::Instance(); open(inbox)) inbox->CloseWithOutShowRightTopContent();
    if (UIPopupInbox2* inbox = UIPopupInbox2::Instance(); open(inbox)) inbox->CloseWithOutShowRightTopContent();
    if (OutgameControllerAccount* account = OutgameControllerAccount::Instance())
        if (UIPopupOption* option = account->uiPopupOption.get(); open(option)) option->CloseWithOutShowRightTopContent();
    if (UIPopupTower* tower = OutgameControllerModes::uiPopupTower.get(); open(tower)) tower->CloseWithOutShowRightTopContent();
    if (UIPopupWing* wing = OutgameWingScreens::uiPopupWing.get(); open(wing)) wing->CloseWithOutShowRightTopContent();
    if (UIPopupGuild* guild = engine::FindObjectOfType<UIPopupGuild>(); open(guild)) guild->CloseWithOutShowRightTopContent();
    if (UIPopupCostume* costume = OutgameWingScreens::uiPopupCostume.get(); open(costume))
        costume->CloseWithOutShowRightTopContent();
    if (UIPopupNamingTitle* titles = OutgameTitleScreens::uiPopupNamingTitle.get(); open(titles))
        titles->CloseWithOutShowRightTopContent();
    if (UIPopupOrb* orb = OutgameGearScreens::uiPopupOrb.get(); open(orb)) orb->CloseWithOutShowRightTopContent();
    if (UIPopupRune* rune = OutgameRuneScreens::uiPopupRune.get(); open(rune)) rune->CloseWithOutShowRightTopContent({});
    if (UIPopupAccessories* accessories = OutgameWingScreens::uiPopupAccessory.get(); open(accessories))
        accessories->CloseWithOutShowRightTopContent();
    // The rune dungeon is closed with the plain Close, unlike the popups above.
    if (OutgameControllerSideModes* modes = OutgameControllerSideModes::Instance())
        if (UIPopupRuneDungeon* dungeon = modes->uiPopupRuneDungeon.get(); open(dungeon)) dungeon->Close();
    OutgameEvents::CloseUnderShop();
}

// Puts the package, gem and gold lines back to their left end, so a new opening does not start
// where the last one was scrolled to.
void UIPopupShop::OnOpen() {
    for (const auto& rect : {packageRect, gemRect, goldRect})
        if (engine::ui::ScrollRect* scroll = rect.get()) {
            scroll->SetHorizontalNormalizedPosition(0);
            scroll->horizontal = true;
        }
    UIPopup::OnOpen();
}

// The handle is kept so that Close can stop the routine if the shop closes before the next frame.
void UIPopupShop::FocusItemsToLastItems(bool isLast) { focusRoutine_ = StartCoroutine(FocusItemsCoroutine(isLast)); }

// Pins the package line to its left or right end, one frame after opening. The movement limit is
// lifted for that frame and restored afterwards, and the layout is then brought up to date before
// the line is moved.
engine::Routine UIPopupShop::FocusItemsCoroutine(bool isLast) {
    using Movement = engine::ui::ScrollRect::MovementType;
    if (engine::ui::ScrollRect* scroll = packageRect.get()) scroll->movementType = Movement::Unrestricted;
    co_await engine::NextFrame();
    if (engine::ui::ScrollRect* scroll = packageRect.get()) scroll->movementType = Movement::Elastic;
    engine::ui::Canvas::ForceUpdateCanvases();
    // Pivot and anchors take the same x, so position 0 lays the chosen edge of the line on the
    // same edge of the view. With x at 1 the line grows to the left, so the last packages stay in
    // view even though the rows arrive later with the backend's answer.
    if (engine::ui::RectTransform* content = packageListParentTransform.get()) {
        const float x = isLast ? 1.0f : 0.0f;
        content->pivot = {x, 0.5f};
        content->anchorMin = {x, 0};
        content->anchorMax = {x, 1};
        content->anchoredPosition = {0, 0};
    }
}

// Asks the backend for the VIP reward and refreshes the shop when the callback comes.
void UIPopupShop::OnVIPExchangeButtonClicked() {
    // deviceClock_ takes the place of the system clock when it is set; both are read as
    // milliseconds.
    const int64_t now = deviceClock_ ? deviceClock_()
                                     : std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count();
    // Drops presses that follow an accepted one within half a second, so a double tap sends one
    // request. After a press at 10000, one at 10300 is ignored and one at 10500 goes through. An
    // ignored press does not restart the wait.
    if (now - lastVIPRewardClickTimeStampMilliseconds < 500) return;
    lastVIPRewardClickTimeStampMilliseconds = now;
    OutgameRewards* rewards = OutgameRewards::Instance();
    if (!rewards) return;
    // The callback holds a Ref, not a plain pointer, and tests it, because the popup may no longer
    // exist when the answer comes.
    engine::Ref<UIPopupShop> self(*this);
    rewards->RequestVIPReward([self] {
        if (UIPopupShop* shop = self.get()) shop->Refresh();
    });
}

// Switches tab within an open shop. currentTabId has to change before Refresh, which uses it to
// choose what to fill.
void UIPopupShop::OnTabButtonClicked(int32_t tabID) {
    currentTabId = tabID;
    SetActiveRefundPolicy(tabID);
    if (UITab* tab = uiTab.get()) tab->OnTabButton(tabID);
    Refresh();
}

// The notice shows only in Korean, and not on the event tab, where tokens are exchanged.
void UIPopupShop::SetActiveRefundPolicy(int32_t tabID) {
    OptionManager* options = OptionManager::Instance();
    const bool korean = options && options->Language() == OptionManager::LanguageModeType::ko;
    if (engine::SceneObject* notice = refundPolicy.get()) notice->SetActive(korean && tabID != EVENT);
}

// Empties the package, costume, gem and gold lines, whichever tab is open. The event's rows are
// left out on purpose: _eventItemList keeps them between refreshes. A child that is already
// destroyed but still listed is skipped.
void UIPopupShop::ClearRows() {
    for (const auto& parent : {packageListParentTransform, costumeListParentTransform, gemListParentTransform,
                               goldListParentTransform})
        if (engine::ui::RectTransform* rect = parent.get())
            for (const auto& child : rect->gameObject().children())
                if (child && !child->IsDestroyed()) engine::Destroy(*child);
}

// Rebuilds the current tab from nothing. Only the package tab is asynchronous; the rest are filled
// before this returns.
void UIPopupShop::Refresh() {
    ClearRows();
    if (UIViewMain* view = UIViewMain::Instance()) view->SetLatentAbilityStoneAmountInfoActive(currentTabId == COSTUME);
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    switch (currentTabId) {
    case PACKAGE: {
        if (!live) return;
        // Covers the screen until the backend answers. Both callbacks hide it again, so a failed
        // request cannot leave it standing; in that case the tab stays empty.
        if (UIManager* ui = UIManager::Instance()) ui->ShowCanvas("Loading Canvas");
        engine::Ref<UIPopupShop> self(this);
        ShopRequests::CheckDailyWeeklyPackageAvailable(*live,
            [self](std::vector<int32_t> daily1, std::vector<int32_t> daily3, std::vector<int32_t> weekly1,
                   std::vector<int32_t> weekly3) {
                // Comes before the test on the shop, so the loading canvas goes away even if the
                // popup no longer exists.
                if (UIManager* ui = UIManager::Instance()) ui->HideCanvas("Loading Canvas");
                UIPopupShop* shop = self.get();
                if (!shop) return;
                // The lists must be stored before the tab is rebuilt, since UpdatePackage reads
                // the remaining purchases from them. The answer is used even if the player has
                // moved to another tab: its rows go under the package page and cannot mix with
                // those on view.
                shop->dailyPacakge1AvailCountList = std::move(daily1);
                shop->dailyPackage3AvailCountList = std::move(daily3);
                shop->weeklyPackage1AvailCountList = std::move(weekly1);
                shop->weeklyPackage3AvailCountList = std::move(weekly3);
                // a second refresh may have rebuilt the tab meanwhile: each answer rebuilds it from its lists
                shop->ClearRows();
                shop->OnRefreshPackageTab();
            },
            [] {
                if (UIManager* ui = UIManager::Instance()) ui->HideCanvas("Loading Canvas");
            });
        break;
    }
    case GEM: OnRefreshGemTab(); break;
    case GOLD: OnRefreshGoldTab(); break;
    case KEY: OnRefreshVIPTab(); break;
    case EVENT: OnRefreshEventTab(); break;
    case COSTUME: OnRefreshCostumeTab(); break;
    default: break;
    }
}

namespace {

std::string SortKey(const std::string& id, bool lower) {
    std::string key = id;
    std::replace(key.begin(), key.end(), '.', '_');
    return lower ? Lower(key) : key;
}

// Makes a row under the parent and returns its component. The result is null if the parent is
// gone, the template gives nothing or the component is missing, so callers test it before filling
// the row.
template <class Row> Row* AddRow(const engine::Ref<engine::ui::RectTransform>& parent, const char* templateName) {
    engine::ui::RectTransform* rect = parent.get();
    if (!rect) return nullptr;
    engine::SceneObject* made = engine::Resources::Instantiate(templateName, &rect->gameObject());
    return made ? made->GetComponent<Row>() : nullptr;
}

} // namespace

// Chooses which packages to show and in what order. Unavailable ones are dropped, limited ones
// disappear once bought, and of the limited basic series only the next step is offered. The result
// points into the vector passed in, which must outlive it unchanged.
std::vector<const NormalPackageModel*> UIPopupShop::ListedPackages(const std::vector<NormalPackageModel>& packages,
                                                                   const std::vector<std::string>& purchasedBasic,
                                                                   const std::vector<std::string>& purchasedLimited) {
    auto bought = [](const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    // The basic package with the lowest key that has not been bought. With 01 bought and 02 and 03
    // open, this is 02, and 03 stays hidden until 02 is bought. It is chosen before availability
    // is considered, and stays empty when the whole series is bought.
    std::optional<std::string> nextBasic;
    for (const auto& p : packages)
        if (!bought(purchasedBasic, p.Id) && p.Id.find("bundle_package_basic") != std::string::npos &&
            (!nextBasic || SortKey(p.Id, false) < SortKey(*nextBasic, false)))
            nextBasic = p.Id;
    std::vector<const NormalPackageModel*> order;
    for (const auto& p : packages) order.push_back(&p);
    // Sorted without regard to case; ids whose keys are equal keep their order from the catalog.
    std::stable_sort(order.begin(), order.end(), [](const NormalPackageModel* a, const NormalPackageModel* b) {
        return SortKey(a->Id, true) < SortKey(b->Id, true);
    });
    std::vector<const NormalPackageModel*> listed;
    for (const NormalPackageModel* p : order) {
        if (!p->IsAvailable) continue;
        if (p->IsLimited) {
            if (p->Id.find("bundle_package_basic") != std::string::npos) {
                // Comparing with an empty nextBasic counts as different, so the package is skipped
                // in that case too.
                if (bought(purchasedBasic, p->Id) || p->Id != nextBasic) continue;
            } else if (bought(purchasedLimited, p->Id)) {
                continue;
            }
        }
        listed.push_back(p);
    }
    return listed;
}

// Tells how many times a package can still be bought in its period. The backend reports four
// lists, by day or week and by a limit of 1 or 3, and AvailInfoInPeriodIndex is the package's slot
// in its list. A daily package with a limit of 3 and index 1, against a daily3 of 3 and 2, has 2
// left.
int32_t UIPopupShop::RemainingCount(const NormalPackageModel& package, const std::vector<int32_t>& daily1,
                                    const std::vector<int32_t>& daily3, const std::vector<int32_t>& weekly1,
                                    const std::vector<int32_t>& weekly3) {
    // No limit per period: the 1 means that it can be bought, not that one is left.
    if (package.TotalPurchasablePerPeriod == 0) return 1;
    auto at = [&package](const std::vector<int32_t>& list) {
        const int32_t i = package.AvailInfoInPeriodIndex;
        // a slot the backend did not report allows nothing
        return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : 0;
    };
    // The period is read from the id, and daily wins if both words occur. An id with neither word
    // has no list to consult and counts as purchasable.
    const bool daily = package.Id.find("daily") != std::string::npos;
    const bool weekly = !daily && package.Id.find("weekly") != std::string::npos;
    if (!daily && !weekly) return 1;
    if (package.TotalPurchasablePerPeriod == 3) return at(daily ? daily3 : weekly3);
    if (package.TotalPurchasablePerPeriod == 1) return at(daily ? daily1 : weekly1);
    return 1;
}

// Joins the catalog entry with the remaining count. The count is used twice: above 0 it enables
// the purchase button, and as a number it appears in the limit text beside the total allowed.
void UIPopupShop::UpdatePackage(ListItemNormalPackage& row, const NormalPackageModel& package) {
    const int32_t remaining = RemainingCount(package, dailyPacakge1AvailCountList, dailyPackage3AvailCountList,
                                             weeklyPackage1AvailCountList, weeklyPackage3AvailCountList);
    row.UpdateEntity(package.Id, package.PackageBuffValue, package.PackageBackgroundIndex, package.reward0, package.reward1,
                     package.reward2, package.VIPReward, package.BonusStatReward, package.RealMoneyPrice, remaining > 0,
                     remaining, package.TotalPurchasablePerPeriod, package.rewardEchoStone);
}

// Runs after the availability lists have been stored; calling it earlier would show daily and
// weekly packages with old counts or none.
void UIPopupShop::OnRefreshPackageTab() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const CatalogModel* catalog = live ? live->Catalog() : nullptr;
    if (!catalog) return;
    for (const NormalPackageModel* package :
         ListedPackages(catalog->NormalPackageList, live->purchasedBasicPackageList, live->purchasedLimitedPackageList))
        if (auto* row = AddRow<ListItemNormalPackage>(packageListParentTransform, kPackageRowTemplate))
            UpdatePackage(*row, *package);
    if (engine::SceneObject* none = noItemText.get()) none->SetActive(false);
}

// Lists the bundles from the smallest amount to the largest; sorting pointers leaves the catalog
// itself in its order.
void UIPopupShop::OnRefreshGemTab() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const CatalogModel* catalog = live ? live->Catalog() : nullptr;
    if (!catalog) return;
    std::vector<const GemBundleModel*> bundles;
    for (const auto& b : catalog->GemBundleList) bundles.push_back(&b);
    std::stable_sort(bundles.begin(), bundles.end(),
                     [](const GemBundleModel* a, const GemBundleModel* b) { return a->GivingAmount < b->GivingAmount; });
    for (const GemBundleModel* bundle : bundles)
        if (auto* row = AddRow<ListItemGem>(gemListParentTransform, kGemRowTemplate)) {
            // The bonus belongs to the first purchase: it is on as long as the bundle is not among
            // those already bought.
            const bool bonus = std::find(live->purchasedGemBundleList.begin(), live->purchasedGemBundleList.end(),
                                         bundle->ItemId) == live->purchasedGemBundleList.end();
            row->UpdateEntity(bundle->ItemId, bundle->GivingAmount, bundle->VipReward, bundle->RealMoneyPrice, bonus);
        }
    if (engine::SceneObject* none = noItemText.get()) none->SetActive(false);
}

// Keeps the order of the catalog. GivingAmount is passed as the weight that ListItemGold
// multiplies by the player's income.
void UIPopupShop::OnRefreshGoldTab() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const CatalogModel* catalog = live ? live->Catalog() : nullptr;
    if (!catalog) return;
    for (const auto& bundle : catalog->GoldBundleList)
        if (auto* row = AddRow<ListItemGold>(goldListParentTransform, kGoldRowTemplate))
            row->UpdateEntity(bundle.ItemId, bundle.GivingAmount, std::to_string(bundle.Price));
}

// Shows the points held against the points needed and opens the button once they suffice. With 100
// needed, 120 held reads 120 / 100 and can be exchanged; exactly 100 is enough as well.
void UIPopupShop::OnRefreshVIPTab() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const SettingModel* setting = live ? live->Setting() : nullptr;
    const InventoryModel* inventory = live ? live->Inventory() : nullptr;
    if (!setting || !inventory) return;
    SetLabel(vipRewardInfo, Format(UiText("desc_vip_exchange"), setting->RequireVIPTicket, setting->VIPRewardGem));
    SetLabel(vipTicketInfo, Format("{0} / {1}", inventory->VipPoint, setting->RequireVIPTicket));
    if (Button* button = requestVIPRewardButton.get()) button->SetInteractable(inventory->VipPoint >= setting->RequireVIPTicket);
}

// Looks the event up by id on each call instead of storing a pointer, and gives null when no event
// is set.
EventMainInterface* UIPopupShop::EventMain() const {
    GameEventController* events = GameEventController::Instance();
    return events && _eventID != Event_ID::None ? events->GetEventMainInfo(_eventID) : nullptr;
}

// Finds the last open event of the shop's type, remembers its id for EventMain and shows the tab
// only if there is one.
void UIPopupShop::SetEventShopActive() {
    GameEventController* events = GameEventController::Instance();
    const auto [event, id] = events ? events->GetLastOpenEventMainInfo(_eventType)
                                    : std::pair<EventMainInterface*, Event_ID>{nullptr, Event_ID::None};
    _eventID = event ? id : Event_ID::None;
    // the tab strip has a place for every tab: showing the event's needs no new widths
    _isJustify = event != nullptr;
    if (engine::SceneObject* tab = _eventShopTab.get()) tab->SetActive(event != nullptr);
}

// Shares the width of the strip among the tab buttons. It does nothing unless SetEventShopActive
// has just found an event.
void UIPopupShop::SetTabButtonsPosition() {
    if (!_isJustify) return;
    engine::ui::GridLayoutGroup* grid = _tabButtons.get();
    const UITab* tab = uiTab.get();
    auto* row = grid ? grid->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!row || !tab || tab->tabButtons.empty()) return;
    const float count = static_cast<float>(tab->tabButtons.size());
    // With a row 1760 wide, a spacing of 10 and a left padding of 10, six buttons get (1760 - 70 -
    // 10) / 6 = 280 each. The count includes tabs that are hidden at the moment.
    grid->cellSize = {(row->rect().width - grid->spacing.x * (count + 1) - grid->padding->left) / count, 120};
}

// Brings the event page up to date. Banner and texts are filled once, rows are made once, while
// the token count, the rows' look and the red dot are renewed on each call.
void UIPopupShop::OnRefreshEventTab() {
    GameEventController* events = GameEventController::Instance();
    EventMainInterface* event = EventMain();
    const EventMainModel* main = event ? event->MainModel() : nullptr;
    if (!events || !main || event->Event_CostTypes().empty()) return;
    // The first cost type stands for the whole page, so an event without cost types is left out by
    // the test above.
    SetLabel(_tokenCount, Format("{0}", events->GetPoint(event->Event_CostTypes().front())));
    // the tab's event is the kill-count event
    const auto* killCount = dynamic_cast<const Event_MonsterKillCountEvent*>(event);
    if (killCount) {
        const auto [count, maxCount] = killCount->GetDayRewardCountAndMaxCount();
        SetLabel(_exchangeCount, Format(UiText("event_exchange_count"), count, maxCount));
    }
    // Needs at least one entry in SubTextKeys. The token icon must be set in this block before the
    // rows are built below, because they take their token sprite from it.
    if (isRefreshFirst) {
        const int32_t cap = killCount ? killCount->MaxHaveCostCount() : 0;
        SetLabel(_info, Format(UiText(main->SubTextKeys[0]), Format("{0:N0}", cap)) + "\n" +
                            events->GetDurationOfEventText(_eventID, false) + "\n" + events->GetDurationOfEventText(_eventID, true));
        if (engine::ui::Image* image = _eventImage.get())
            if (auto sprite = engine::ui::Sprites::Load("Thumbnails/" + main->bgImage)) image->sprite = sprite;
        if (engine::ui::Image* icon = _tokenIcon.get())
            if (auto sprite = engine::ui::Sprites::Load("Currency/" + main->simbolImage)) icon->sprite = sprite;
        isRefreshFirst = false;
    }
    // The rows are kept and reused, unlike those of the other tabs, so this part runs only while
    // the list has not been created.
    if (!_eventItemList) {
        _eventItemList.emplace();
        engine::ui::RectTransform* parent = _eventItemListParentTransform.get();
        const auto& items = event->EventItemsModels();
        // The list's height is scaled by the number of offers when there are more than two: with
        // four the factor is 0.45 * 4 = 1.8, so a height of 100 becomes 180. It multiplies the
        // current height and must therefore run just once.
        if (parent && items.size() > 2)
            parent->sizeDelta.y = parent->sizeDelta.y * 0.45f * static_cast<float>(items.size());
        const std::optional<engine::ui::Sprite> token =
            _tokenIcon ? _tokenIcon->sprite : std::optional<engine::ui::Sprite>{};
        for (const EventItemsModel& item : items)
            if (auto* row = AddRow<ListItemEventItem>(_eventItemListParentTransform, kEventRowTemplate)) {
                row->UpdateEntity(item, _eventID, token);
                _eventItemList->emplace_back(*row);
            }
    }
    // One purchasable offer is enough to light the dot on the tab; the loop still visits each row,
    // since each needs its own look refreshed.
    bool any = false;
    for (const auto& ref : *_eventItemList)
        if (ListItemEventItem* row = ref.get()) {
            const bool purchasable = event->CheckPurchasable(row->EventItem());
            row->RefreshAlpha(purchasable);
            any = any || purchasable;
        }
    if (engine::SceneObject* dot = _eventShopReddot.get()) dot->SetActive(any);
}

// Updates the event page when tokens come in while the shop is open. The open tab does not matter,
// so the red dot can appear while the player looks at another one.
void UIPopupShop::OnEventTokenEarned() {
    UIPopupShop* shop = OutgameShop::uiPopupShop.get();
    if (!shop || !shop->gameObject().activeInHierarchy()) return;
    GameEventController* events = GameEventController::Instance();
    const auto* killCount = dynamic_cast<const Event_MonsterKillCountEvent*>(shop->EventMain());
    if (!events || !killCount) return;
    // Refreshes up to and including the cap. Once the points are above it, further tokens cause no
    // refresh.
    if (killCount->MaxHaveCostCount() >= events->GetPoint(EVENT_COST::MonKillCount)) shop->OnRefreshEventTab();
}

// Lists the costume packages the player can still use, and shows the empty notice if no row was
// made.
void UIPopupShop::OnRefreshCostumeTab() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const CatalogModel* catalog = live ? live->Catalog() : nullptr;
    if (!catalog) return;
    std::vector<const CostumePackageModel*> packages;
    for (const auto& p : catalog->PackageCostumeBundleList) packages.push_back(&p);
    // A higher OrderId comes first, and a package without packageInData counts as 0. Equal ids
    // keep the order of the catalog.
    auto order = [](const CostumePackageModel* p) { return p->packageInData ? p->packageInData->OrderId : 0; };
    std::stable_sort(packages.begin(), packages.end(),
                     [&](const CostumePackageModel* a, const CostumePackageModel* b) { return order(a) > order(b); });
    auto ownedCostume = [live](const std::string& id) {
        for (const auto& c : live->OwnedCostumeBodyList())
            if (c && c->ItemId == id) return true;
        for (const auto& c : live->OwnedCostumeWeaponList())
            if (c && c->ItemId == id) return true;
        return false;
    };
    bool any = false;
    for (const CostumePackageModel* package : packages) {
        const auto ids = ListItemCostumePackage::BundledItemIds(*package);
        const bool holdsCostume = std::any_of(ids.begin(), ids.end(), [](const std::string& id) {
            return Lower(id).find("costume_") != std::string::npos;
        });
        // Only packages that hold a costume can be dropped as owned; others stay listed. The id
        // list cannot be empty here, so the all_of below never succeeds for want of entries.
        if (holdsCostume) {
            if (std::all_of(ids.begin(), ids.end(), ownedCostume)) continue;
            // Needed besides the test above: a bundle that also holds something other than a
            // costume never has all its ids in the costume lists, so a bought package is
            // recognised by its own id.
            const auto& owned = live->OwnedPackageCostume();
            if (std::any_of(owned.begin(), owned.end(), [&](const auto& item) { return item.ItemId == package->ItemId; }))
                continue;
        }
        if (auto* row = AddRow<ListItemCostumePackage>(costumeListParentTransform, kCostumeRowTemplate)) {
            row->UpdateEntity(*package);
            any = true;
        }
    }
    if (engine::SceneObject* none = costumeList_noItemText.get()) none->SetActive(!any);
}

// The rows call these methods instead of OutgameShop. This one checks that the package is still
// available; the normal, growth, gem and gold ones start the purchase directly.
void UIPopupShop::OnPurchaseLimitedPackage(const std::string& id) {
    OutgameShop::CheckLimitedPackageAvailable(id);
}
void UIPopupShop::OnPurchaseNormalPackage(const std::string& id) {
    OutgameShop::PurchaseNormalPackage(id);
}
void UIPopupShop::OnPurchaseGrowthPackage(const std::string& id) {
    OutgameShop::PurchaseGrowthPackage(id);
}
void UIPopupShop::OnPurchaseGemBundle(const std::string& id) {
    OutgameShop::PurchaseGemBundle(id);
}
void UIPopupShop::OnPurchaseGoldBundle(const std::string& id) {
    OutgameShop::PurchaseGoldBundle(id);
}

// Undoes what opening did: the line positions are reset, the main view gets its top display back
// and a focus still waiting is stopped. It does nothing while CanClose refuses.
void UIPopupShop::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    for (const auto& rect : {packageRect, gemRect, goldRect})
        if (engine::ui::ScrollRect* scroll = rect.get())
            if (engine::ui::RectTransform* content = scroll->content.get()) content->anchoredPosition.x = 0;
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->Refresh();
        view->ShowRightTopContent();
        view->SetLatentAbilityStoneAmountInfoActive(false);
    }
    // If the shop closes before the next frame, the waiting routine would otherwise still move the
    // package line of a closed popup.
    if (focusRoutine_.running()) StopCoroutine(focusRoutine_);
    // a shop opened on its costumes gives the costume screen back
    if (_isOpenedFromCostumePopup) {
        // Cleared before the costume screen is shown, so the next closing does not bring it up
        // again unless the shop was reopened on its costumes.
        _isOpenedFromCostumePopup = false;
        OutgameWingScreens::ShowCostumePopup();
    }
}

// The page is opened by PageOpenController; without one the press has no effect.
void UIPopupShop::OnRefundPolicyInfoButtonClicked() {
    if (PageOpenController* pages = PageOpenController::Instance()) pages->OpenRefundPolicyPage();
}

} // namespace game
