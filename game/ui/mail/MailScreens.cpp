// Layout: the mail box (two tabs over one list each, receive all, close), the one-list mail box (its list
// over receive all and close) and the notice board (titles on the left, the selected body on the right),
// 1920 x 1080 reference units.
#include "game/ui/mail/MailScreens.h"

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/mail/ListItemPost.h"
#include "game/ui/mail/UIPopupInbox.h"
#include "game/ui/mail/UIPopupInbox2.h"
#include "game/ui/mail/UIPopupNotice.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using namespace engine::ui;
using namespace layout;

// Popup pieces are placed by offsets from the popup's middle, so a half size gives the edge: 900
// high means y runs from 450 down to -450. Changing a size here leaves the hand-set offsets in the
// builders below as they are, so both have to be changed together.
constexpr Vector2 kInboxSize{1300, 900};
constexpr Vector2 kListSize{1200, 600};
// Ten units narrower on each side than the 1200 wide list. At 150 high, four rows fill the 600 of
// the two-tab list, spacing aside.
constexpr Vector2 kRowSize{1180, 150};
constexpr Vector2 kNoticeSize{1500, 900};
constexpr Vector2 kNoticeRowSize{460, 110};
// Doubles as the unselected colour of the tab strip, so changing it recolours mail rows, notice
// rows and idle tabs alike.
constexpr Color kRow{0.2f, 0.2f, 0.26f, 1};
constexpr Color kIconBack{0.3f, 0.3f, 0.38f, 1};
constexpr Color kBadge{0.9f, 0.2f, 0.2f, 1};

// Copied whole into each player-mail row's itemList, repeats included: icon_gem stands at 0, 1 and
// 7, so dropping a repeat would shift every sprite behind it. As a vector it is filled during
// static initialisation, so the row builders must not run from another file's static initialiser.
const std::vector<std::string> kPostSprites{"icon_gem",          "icon_gem",      "icon_guild_token",
                                            "icon_feather",      "icon_rune_powder", "icon_enhance_stone",
                                            "icon_latent_ability_stone", "icon_gem", "icon_sky_stone",
                                            "icon_sky_ember",    "icon_echo_stone"};
const std::vector<std::string> kSystemSprites{"icon_gem", "icon_gold", "icon_heart", "icon_raid_ticket"};

// The count of a letter's item on a dark band across the foot of its picture: it reads whatever the
// picture shows.
Text& CountBand(const std::string& name, SceneObject* iconBack) {
    // With a 120 high picture the foot is at -60; a band 36 high centred on -42 runs from -60 to
    // -24 and so sits flush with it. Another picture size needs another offset.
    RectTransform& band = Box(name + " Band", iconBack, {120, 36}, {0, -42});
    // Neither band nor picture has a click of its own here, so the band is kept out of pointer
    // hits.
    Fill(band, Color{0, 0, 0, 0.7f}).raycastTarget = false;
    return Label(name, &band.gameObject(), {120, 36}, {}, 28);
}

// A vertical list in a scroll view; the content grows with its rows.
ScrollRect& ListView(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position) {
    RectTransform& view = Box(name, parent, size, position);
    TakePointer(view);
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    // Clips the rows to the view's rectangle; without it, rows scrolled past the edge would be
    // drawn over the tabs and buttons around the list.
    view.gameObject().AddComponent<RectMask2D>();
    RectTransform& content = Box("Content", &view.gameObject(), size);
    // Anchors and pivot on the top edge make added height extend downwards, so the first row keeps
    // its place when more rows follow.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    // With the anchors stretched across the view, the width here is an addition to the view's
    // width. It has to be put back to 0, since the 1200 given by Box would make the content 2400
    // wide. The height is only a starting value of one full view.
    content.sizeDelta = {0, size.y};
    content.gameObject().AddComponent<VerticalLayoutGroup>();
    scroll.content = RefTo(content);
    scroll.horizontal = false;
    return scroll;
}

// Makes the player-mail row and hands its parts to ListItemPost, which BuildRows later looks up on
// the root and fills through UpdateEntity. The component therefore has to stay on the root object,
// not on a child.
SceneObject& BuildPostRow() {
    RectTransform& root = CreateUiObject("List Item Post");
    root.sizeDelta = kRowSize;
    Fill(root, kRow);
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemPost>();
    row.itemList = kPostSprites;
    RectTransform& iconBack = Box("Item Icon Background", o, {120, 120}, {-510, 0});
    Fill(iconBack, kIconBack);
    row.itemIconBackground = engine::Ref<SceneObject>(iconBack.gameObject());
    row.itemIcon = RefTo(Fill(Box("Item Icon", &iconBack.gameObject(), {100, 100}), Color::white()));
    row.itemCountText = RefTo(CountBand("Item Count Text", &iconBack.gameObject()));
    // Lies on exactly the same square as the item icon background, so just one of the two should
    // be active at a time. The same holds for the receive and delete buttons, which share the
    // place at 430.
    RectTransform& empty = Box("Empty Item Icon", o, {120, 120}, {-510, 0});
    Fill(empty, kIconBack);
    row.emptyItemIcon = engine::Ref<SceneObject>(empty.gameObject());
    row.messageText = RefTo(Label("Message Text", o, {640, 100}, {-80, 15}, 32, TextAnchor::MiddleLeft));
    row.timeText = RefTo(Label("Time Text", o, {640, 40}, {-80, -50}, 26, TextAnchor::MiddleLeft));
    Button& receive = TextButton("Receive Button", o, {430, 0}, UiText("button_mail_receive"), {240, 96});
    // The lambda holds a reference to the row component, which sits on the button's parent object,
    // so the button must not be moved to an object that outlives the row.
    receive.onClick.AddListener(row, [&row] { row.OnReceiveButtonClick(); });
    row.receiveButton = engine::Ref<SceneObject>(receive.gameObject());
    Button& remove = TextButton("Delete Button", o, {430, 0}, UiText("button_mail_delete"), {240, 96});
    remove.onClick.AddListener(row, [&row] { row.OnDeleteButtonClick(); });
    row.deleteButton = engine::Ref<SceneObject>(remove.gameObject());
    return *o;
}

// Same frame as the player-mail row, but with a currency picture beside the item picture and no
// receive button: system attachments are taken through receive all. Item, currency and empty
// squares all lie on one spot, so one at most should be active.
SceneObject& BuildSystemPostRow() {
    RectTransform& root = CreateUiObject("List Item System Post");
    root.sizeDelta = kRowSize;
    Fill(root, kRow);
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemSystemPost>();
    row.itemList = kSystemSprites;
    RectTransform& itemBack = Box("Item Icon Background", o, {120, 120}, {-510, 0});
    Fill(itemBack, kIconBack);
    row.itemIconBackground = engine::Ref<SceneObject>(itemBack.gameObject());
    row.itemIcon = RefTo(Fill(Box("Item Icon", &itemBack.gameObject(), {100, 100}), Color::white()));
    row.itemCountText = RefTo(CountBand("Item Count Text", &itemBack.gameObject()));
    RectTransform& currencyBack = Box("Currency Icon Background", o, {120, 120}, {-510, 0});
    Fill(currencyBack, kIconBack);
    row.currencyIconBackground = engine::Ref<SceneObject>(currencyBack.gameObject());
    // Smaller and raised by 10 so that the count band hides less of it: the icon reaches from 50
    // down to -30 and the band starts at -24, an overlap of 6, against 26 for the 100 unit item
    // icon.
    row.currencyIcon = RefTo(Fill(Box("Currency Icon", &currencyBack.gameObject(), {80, 80}, {0, 10}), Color::white()));
    row.currencyCountText = RefTo(CountBand("Currency Count Text", &currencyBack.gameObject()));
    RectTransform& empty = Box("Empty Item Icon", o, {120, 120}, {-510, 0});
    Fill(empty, kIconBack);
    row.emptyItemIcon = engine::Ref<SceneObject>(empty.gameObject());
    row.messageText = RefTo(Label("Message Text", o, {640, 100}, {-80, 15}, 32, TextAnchor::MiddleLeft));
    row.timeText = RefTo(Label("Time Text", o, {640, 40}, {-80, -50}, 26, TextAnchor::MiddleLeft));
    Button& remove = TextButton("Delete Button", o, {430, 0}, UiText("button_mail_delete"), {240, 96});
    remove.onClick.AddListener(row, [&row] { row.OnDeleteButtonClick(); });
    row.deleteButton = engine::Ref<SceneObject>(remove.gameObject());
    return *o;
}

// Makes a row that is one large button: the Button sits on the root and tints the same image that
// UpdateEntity gives its normal or selected sprite.
SceneObject& BuildNoticeRow() {
    RectTransform& root = CreateUiObject("List Item Notice");
    root.sizeDelta = kNoticeRowSize;
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemNotice>();
    Image& back = Fill(root, kRow);
    row.background = RefTo(back);
    // The order is fixed by UpdateEntity, which takes index 0 for a normal row and 1 for the
    // selected one, and leaves the background alone when there are fewer than two names.
    row.backgroundSpriteList = {"notice_row", "notice_row_selected"};
    Button& button = o->AddComponent<Button>();
    button.targetGraphic = engine::Ref<Graphic>(back);
    button.onClick.AddListener(row, [&row] { row.OnListItemClicked(); });
    row.listItemButton = RefTo(button);
    // the title stops short of the new badge at the row's right
    row.titleText = RefTo(Label("Title Text", o, {380, 60}, {-30, 15}, 26, TextAnchor::MiddleLeft));
    // Wider than the title but shifted to match, so both texts start at -220: -30 - 190 for the
    // title, -10 - 210 for the date.
    row.dateText = RefTo(Label("Date Text", o, {420, 36}, {-10, -35}, 24, TextAnchor::MiddleLeft));
    // The left edge is 190 - 30 = 160, just where the title's box ends (-30 + 190), so widening
    // either one makes them overlap.
    RectTransform& badge = Box("New Badge", o, {60, 36}, {190, 30});
    Fill(badge, kBadge).raycastTarget = false;
    Label("Text", &badge.gameObject(), {60, 36}, {}, 22).SetText("N");
    row.newBdage = engine::Ref<SceneObject>(badge.gameObject());
    return *o;
}

// One tab button of the strip: its look on the strip, its click opening the tab.
void AddTab(UITab& strip, UIPopupInbox2& popup, SceneObject* parent, int index, Vector2 position, const std::string& key) {
    RectTransform& rect = Box(index == 0 ? "Player Mail Tab" : "System Mail Tab", parent, {300, 90}, position);
    Image& back = Fill(rect, kRow);
    Button& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = engine::Ref<Graphic>(back);
    // The index is both the tab id given to the popup and the button's place in tabButtons, which
    // is only true while the tabs are added in ascending order from 0. It is captured by value
    // because the parameter is gone by the time of a click.
    button.onClick.AddListener(popup, [&popup, index] { popup.OnTabButtonClicked(index); });
    Text& label = Label("Text", &rect.gameObject(), {300, 90}, {}, 32);
    label.SetText(UiText(key));
    strip.tabButtons.push_back({RefTo(back), RefTo(label), {}});
}

// Builds the two-tab popup and connects it: tab clicks go to OnTabButtonClicked, and the popup
// gets the content transform of each list to put rows under. Tab 0 has to be the player's mail,
// because the popup tests currentTabId == 0 for it.
UIPopupInbox2& BuildInbox(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupInbox2>(canvas, "Inbox Popup", kInboxSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {1000, 90}, {0, 400}, 48).SetText(UiText("title_inbox"));

    auto& strip = o->AddComponent<UITab>();
    strip.selectedColor = {0.85f, 0.62f, 0.2f, 1};
    strip.unSelectedColor = kRow;
    AddTab(strip, popup, o, 0, {-160, 310}, "inbox_tab_player");
    AddTab(strip, popup, o, 1, {160, 310}, "inbox_tab_system");
    popup.uiTab = RefTo(strip);

    ScrollRect& players = ListView("Player Mail List", o, kListSize, {0, -20});
    popup.scrollRect = RefTo(players);
    popup.listParentTransform = players.content;
    // Hangs on the view, not on its content, so it neither scrolls nor takes a slot in the row
    // layout.
    Text& none = Label("No Item Text", &players.gameObject(), {800, 80}, {}, 34);
    none.SetText(UiText("inbox_no_mail"));
    popup.noItemText = engine::Ref<SceneObject>(none.gameObject());
    ScrollRect& system = ListView("System Mail List", o, kListSize, {0, -20});
    popup.systemPostScrollRect = RefTo(system);
    popup.systemPostListParentTransform = system.content;
    Text& noneSystem = Label("No Item Text", &system.gameObject(), {800, 80}, {}, 34);
    noneSystem.SetText(UiText("inbox_no_mail"));
    popup.systemPostNoItemText = engine::Ref<SceneObject>(noneSystem.gameObject());
    // Must follow the order of the AddTab calls: players at 0, system at 1. Both lists cover the
    // same rectangle, so the strip has to show one and hide the other.
    strip.tabContents = {engine::Ref<SceneObject>(players.gameObject()), engine::Ref<SceneObject>(system.gameObject())};

    TextButton("Receive All Button", o, {-180, -380}, UiText("button_mail_receive_all"))
        .onClick.AddListener(popup, [&popup] { popup.OnReceiveAllButtonClick(); });
    TextButton("Close Button", o, {180, -380}, UiText("button_common_ok")).onClick.AddListener(popup, [&popup] { popup.Close(); });
    // Starts hidden; Instance() can still find it because its search takes in inactive objects.
    o->SetActive(false);
    return popup;
}

// The one-list mail box: the player's mail over receive all and close.
UIPopupInbox& BuildSingleListInbox(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupInbox>(canvas, "Inbox List Popup", kInboxSize);
    SceneObject* o = &popup.gameObject();
    popup.rectTransform = RefTo(*o->GetComponent<RectTransform>());
    Label("Title Text", o, {1000, 90}, {0, 400}, 48).SetText(UiText("title_inbox"));
    // Without a tab strip the list can use that space: 680 high around y 10, it runs from 350 down
    // to -330, between the title's lower edge at 355 and the buttons.
    ScrollRect& players = ListView("Player Mail List", o, {kListSize.x, 680}, {0, 10});
    popup.scrollRect = RefTo(players);
    popup.listParentTransform = players.content;
    Text& none = Label("No Item Text", &players.gameObject(), {800, 80}, {}, 34);
    none.SetText(UiText("inbox_no_mail"));
    popup.noItemText = engine::Ref<SceneObject>(none.gameObject());
    TextButton("Receive All Button", o, {-180, -380}, UiText("button_mail_receive_all"))
        .onClick.AddListener(popup, [&popup] { popup.OnReceiveAllButtonClick(); });
    TextButton("Close Button", o, {180, -380}, UiText("button_common_ok")).onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

UIPopupNotice& BuildNotice(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupNotice>(canvas, "Notice Popup", kNoticeSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {1000, 90}, {0, 400}, 48).SetText(UiText("title_notice"));
    ScrollRect& titles = ListView("Notice List", o, {480, 660}, {-480, -20});
    popup.noticeListParentTransform = titles.content;
    // The title list ends at -480 + 240 = -240 and the body begins at 240 - 450 = -210, which
    // leaves a gap of 30.
    ScrollRect& body = ListView("Notice Content", o, {900, 660}, {240, -20});
    popup.contentParent = body.content;
    // Despite the field's name this holds the body text: Refresh writes the selected notice's
    // ContentText into it, while titles appear only in the rows.
    popup.contentTitle = RefTo(Label("Content Text", &body.content->gameObject(), {880, 640}, {0, -320}, 32, TextAnchor::UpperLeft));
    TextButton("Close Button", o, {0, -400}, UiText("button_common_ok")).onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

} // namespace

// The keys are the names the popups pass to Instantiate. Each builder must put the matching row
// component on its root, or the popup logs an error and stops making rows.
void RegisterMailTemplates() {
    engine::Resources::RegisterTemplate(UIPopupInbox2::kPostRowTemplate, BuildPostRow);
    engine::Resources::RegisterTemplate(UIPopupInbox2::kSystemPostRowTemplate, BuildSystemPostRow);
    engine::Resources::RegisterTemplate(UIPopupNotice::kRowTemplate, BuildNoticeRow);
}

// Templates come first, so that no popup can be refreshed while its row names are still unknown.
// The returned popups are dropped here, as other code reaches them through Instance().
void BuildMailScreens(SceneObject& popupCanvas) {
    RegisterMailTemplates();
    BuildInbox(popupCanvas);
    BuildSingleListInbox(popupCanvas);
    BuildNotice(popupCanvas);
}

} // namespace game
