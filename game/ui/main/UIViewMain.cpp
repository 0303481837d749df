/*
 * Builds the main screen's widget tree in code and runs its frame, tap guards and menu state.
 * BuildUIViewMain creates the widgets back to front, stores Refs to them in the view and binds
 * taps to its methods; the spec tables drive the repeated parts through pointers to members. At
 * run time Start restores the stored switches, Refresh repaints group by group, Update reads the
 * keyboard and the hot time, and StartUpdateTime starts a once-a-second timer. Taps and keys end
 * in the same handlers, and many of these share one 150 ms guard.
 */
#include "game/ui/main/UIViewMain.h"

#include <chrono>
#include <iterator>
#include <utility>

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/GroundLayer.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/OutgameControllerMail.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Format.h"
#include "game/shell/InGameUtil.h"
#include "game/shell/InputKeyboard.h"
#include "game/shell/OptionManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/main/MiniTutorialController.h"
#include "game/outgame/OutgameShop.h"
#include "game/ui/shop/ListItemWallet.h"
#include "game/ui/shop/UIPopupShop.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/ui/guild/UIPopupGuild.h"
#include "game/ui/guild/UIPopupRanking.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Canvas units of the 1920 x 1080 reference, origin at the centre. Top left: the profile line, gold and
// gems, and under them the currency boxes that popups switch on. Top centre: world and stage with the boss
// button at their right and the berserk gauge beneath; the stage announcement in the middle of the screen.
// Top right: the menu row with the more button, and the more menu under it. Bottom left: hold, auto and
// camera switches; bottom right: the mercenary skill, three skills and the attack button in an arc. The
// PC key guides sit on the corner of their buttons. The ground touch area lies under everything; the back
// blocker over everything.
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace game::layout;

constexpr Color kBar{0.08f, 0.09f, 0.12f, 0.85f};

// The chat switch, from its button and from the C key: opens or closes the chat.
void ChatSwitch(UIViewMain& view) {
    if (view.BlockButtonIfCoolNotPassed()) return;
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    // the player's own switch: a panel it opens is open again at the next sign-in, one it closes stays closed
    const UIPopup* panel = controller->uiPopupChat.get();
    // Must be read before the switch below: a panel that is active now is about to be closed by
    // the player, and after ChatOnOff the state would say the opposite. No panel yet counts as one
    // about to open.
    OutgameChat::SetClosedByPlayer(panel && panel->gameObject().activeInHierarchy());
    OutgameChat::ChatOnOff(*controller);
}
constexpr Color kSkillBack{0.15f, 0.17f, 0.22f, 1};
constexpr Color kSkillFill{0.35f, 0.55f, 0.95f, 1};
constexpr Color kLock{0.3f, 0.3f, 0.3f, 0.9f};

struct CurrencyBoxSpec {
    const char* name;
    const char* icon;
    Vector2 position;
};
// The boxes stand on a grid: columns 330 apart for boxes 300 wide, which leaves 30 between them,
// and rows 70 apart for a height of 60. A new box should keep to these steps or it overlaps its
// neighbour.
constexpr CurrencyBoxSpec kGold{"Gold", "icon_gold", {-780, 420}};
constexpr CurrencyBoxSpec kGem{"Gem", "icon_gem", {-450, 420}};
// The boxes that popups switch on, in one row under gold and gems.
constexpr CurrencyBoxSpec kRaidTicket{"Raid Ticket", "icon_raid_ticket", {-780, 350}};
constexpr CurrencyBoxSpec kHeart{"Heart", "icon_heart", {-450, 350}};
constexpr CurrencyBoxSpec kFeather{"Feather", "icon_feather", {-120, 350}};
constexpr CurrencyBoxSpec kGuildToken{"Guild Token", "icon_guild_token", {210, 350}};
// The self-updating counters, in a row under those.
struct WalletSpec {
    CurrencyBoxSpec box;
    GameItemType type;
    // Which of the view's Refs receives the box, given as a pointer to member, so that one loop in
    // BuildUIViewMain can fill a different field for each row.
    UIViewMain::Object UIViewMain::*info;
};
const WalletSpec kWallets[] = {
    {{"Rune Dust", "icon_rune_dust", {-780, 280}}, GameItemType::RUNEDUST, &UIViewMain::runeDustAmountInfo},
    {{"Key Of Angel", "icon_key_of_angel", {-450, 280}}, GameItemType::KEY_OF_ANGEL, &UIViewMain::keyOfAngelAmountInfo},
    {{"Sky Stone", "icon_sky_stone", {-120, 280}}, GameItemType::SKY_STONE, &UIViewMain::skyStoneAmountInfo},
    {{"Sky Ember", "icon_sky_ember", {210, 280}}, GameItemType::SKY_EMBER, &UIViewMain::skyEmberAmountInfo},
    {{"Echo Stone", "icon_echo_stone", {540, 280}}, GameItemType::ECHO_STONE, &UIViewMain::echoStoneAmountInfo},
    {{"Latent Ability Stone", "icon_latent_ability_stone", {-780, 210}}, GameItemType::LATENT_ABILITY_STONE,
     &UIViewMain::latentAbilityStoneAmountInfo},
    {{"Enhance Stone", "icon_enhance_stone", {540, 350}}, GameItemType::ENHANCE_STONE, &UIViewMain::enhanceStoneAmountInfo},
};
constexpr Vector2 kCurrencySize{300, 60};

struct SkillSpec {
    const char* name;
    // Used twice: as the caption on the skill's picture and as the text of its key guide, so
    // changing it changes both.
    const char* label;
    Vector2 position;
};
constexpr SkillSpec kSkills[] = {
    {"Skill 1 Button", "1", {470, -430}},
    {"Skill 2 Button", "2", {520, -250}},
    {"Skill 3 Button", "3", {670, -100}},
};
constexpr SkillSpec kMercenarySkill{"Mercenary Skill Button", "4", {310, -430}};
constexpr Vector2 kSkillSize{150, 150};
constexpr Vector2 kAttackPosition{760, -360};
constexpr Vector2 kAttackSize{230, 230};
constexpr Vector2 kSwitchSize{220, 90};
constexpr Vector2 kHoldPosition{-820, -160};
constexpr Vector2 kAutoPosition{-820, -270};
constexpr Vector2 kCameraPosition{-820, -380};
constexpr Vector2 kChatPosition{-820, -490};
constexpr Vector2 kGuideSize{64, 40};
constexpr Vector2 kEventSize{200, 80};

const std::vector<std::string> kBerserkSprites = {"Main/berserk_fill_normal", "Main/berserk_fill_berserk"};
const std::vector<std::string> kMercenarySkillSprites = {"mercenary_skill_01", "mercenary_skill_02",
                                                         "mercenary_skill_03"};

using Object = engine::Ref<SceneObject>;

Object Obj(ui::RectTransform& rect) { return Object(rect.gameObject()); }

// Compares first, so that an object already in the wanted state gets no SetActive call; an empty
// Ref is skipped.
void SetShown(const Object& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}
template <class T> engine::Ref<T> RefOf(T& c) { return engine::Ref<T>(c); }

// A caption that reads `text` from the start.
// The milliseconds the tap guards count in: the test's device clock when one is set, else the engine's
// real clock, so that no guard depends on the date or on how fast the frames run. Counted from an
// origin far from zero, so that a guard's stamp never set (0) reads as long ago.
double TapMilliseconds(const std::function<double()>& deviceClock) {
    if (deviceClock) return deviceClock();
    // Without the origin, a tap 50 ms after startup would be compared with an unset stamp of 0,
    // give a gap of 50 and be refused by a 150 ms guard. With it the gap is 1e9 + 50.
    constexpr double kOrigin = 1e9;
    return kOrigin + engine::Time::realtimeSinceStartup() * 1000;
}

// Hides the layout helper of the same name and calls it by its qualified name. An empty text is
// not written at all, so the label keeps what the helper gave it.
ui::Text& Caption(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position, int fontSize,
                  const std::string& text, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    ui::Text& label = layout::Caption(name, parent, size, position, fontSize, alignment);
    if (!text.empty()) label.SetText(text);
    return label;
}

ui::Button& ButtonWithLabel(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size,
                            const std::string& text, ui::Text** labelOut = nullptr, int fontSize = 36) {
    // LabelledButton hands the label back through this pointer, so it can be used only after that
    // call.
    ui::Text* label = nullptr;
    ui::Button& button = LabelledButton(name, parent, position, label, size);
    label->fontSize = fontSize;
    label->raycastTarget = false;
    label->SetText(text);
    if (labelOut) *labelOut = label;
    return button;
}

/// A red dot on the upper right corner of a button; hidden until its rule lights it.
Object RedDot(SceneObject& button) {
    // Placed from the button's size at this moment: on a 150 x 90 menu button the offset is 63,
    // 33, so the 30 wide dot reaches 78 and stands 3 units over the edge. A later change of size
    // does not move it.
    const Vector2 size = button.GetComponent<ui::RectTransform>()->sizeDelta;
    ui::RectTransform& rect = Box("Red Dot", &button, {30, 30}, {size.x / 2 - 12, size.y / 2 - 12});
    Fill(rect, Color{0.9f, 0.1f, 0.1f, 1}).raycastTarget = false;
    rect.gameObject().SetActive(false);
    return Obj(rect);
}

// The menu buttons whose screens are not built yet: shown, with their red dots, and no tap handler.
struct MenuSpec {
    const char* name;
    const char* label;
    Vector2 position;
    // The view's Ref that receives the red dot. Every row needs one, because place() writes
    // through it without a test.
    Object UIViewMain::*dot;
    // Null where the view keeps no Ref to the button itself; place() then stores the dot alone.
    // Rows whose buttons are switched on and off later name their field here.
    Object UIViewMain::*button = nullptr;
};
constexpr Vector2 kMenuSize{150, 90};
// the right column of 200-wide buttons (hot time, time package, e-mail, events), inside the screen's edge
constexpr float kRightColumnX = 850;
// The more menu: a grid of eight menu buttons a row, filled in the order the buttons are made (the
// options first), from its top edge under the berserk gauge down as far as its rows need; its right edge
// stays left of the right column.
constexpr float kMoreMenuTop = 360;
// With the group 1290 wide this centre puts its edges at -540 and 750. The right column starts at
// 850 - 100 = 750, so the two just meet; a wider grid or another column needs a new centre.
constexpr float kMoreMenuCentreX = 105;
constexpr int kMoreMenuColumns = 8;
constexpr float kMoreMenuGap = 10;
// the right-hand bar along the bottom
const MenuSpec kBottomMenus[] = {
    {"Shop Button", "SHOP", {-490, -490}, &UIViewMain::_shopReddot},
    {"Upgrade Button", "UPGRADE", {-330, -490}, &UIViewMain::upgradeReddot},
    {"Equipment Button", "GEAR", {-170, -490}, &UIViewMain::upgradeEquipmentReddot},
    {"Achievement Button", "ACHIEVE", {-10, -490}, &UIViewMain::achievementRedDot},
};
// the more menu's buttons, placed by its grid
const MenuSpec kMoreMenus[] = {
    {"Notice Button", "NOTICE", {-455, 50}, &UIViewMain::_noticeRedDot},
    {"Inbox Button", "INBOX", {-305, 50}, &UIViewMain::_alertForInbox},
    {"Pet Button", "PET", {-155, 50}, &UIViewMain::_petRedDot},
    {"Growth Support Button", "GROWTH", {-5, 50}, &UIViewMain::_growthSupportRedDot},
    {"Daily Reward Button", "DAILY", {145, 50}, &UIViewMain::_dailyRewardReddot},
    {"Attendance Event Button", "ATTEND", {295, 50}, &UIViewMain::_attendanceEventReddot, &UIViewMain::_attendanceEventButton},
    {"Tower Button", "TOWER", {445, 50}, &UIViewMain::_towerReddot},
    {"Orb Button", "ORB", {-455, -50}, &UIViewMain::_orbReddot},
    {"Echo Button", "ECHO", {-305, -50}, &UIViewMain::_echoReddot},
    {"Rune Button", "RUNE", {-155, -50}, &UIViewMain::_runeReddot},
    {"Enchant Button", "ENCHANT", {-5, -50}, &UIViewMain::_enchantReddot},
    {"Costume Button", "COSTUME", {145, -50}, &UIViewMain::_costumeReddot, &UIViewMain::CostumeButton},
    {"Title Naming Button", "TITLE", {295, -50}, &UIViewMain::_titleNamingReddot, &UIViewMain::TitleNamingButton},
    {"Arena Of Fallen Angel Button", "ANGEL", {445, -50}, &UIViewMain::_arenaOfFallenAngelReddot},
};
// the reward buttons in a column at the left, shown while their rewards wait
const MenuSpec kRewardButtons[] = {
    {"New User Daily Reward Button", "NEW USER", {-620, 260}, &UIViewMain::newUserDailyRewardButtonReddot, &UIViewMain::newUserDailyRewardButton},
    {"Special Daily Reward Button", "SPECIAL", {-620, 160}, &UIViewMain::specialDailyRewardButtonReddot, &UIViewMain::specialDailyRewardButton},
    {"Newbie Package Button", "NEWBIE", {-620, 60}, &UIViewMain::newbiePackageDailyRewardButtonReddot, &UIViewMain::newbiePackageDailyRewardButton},
    {"Playtime Reward Button", "PLAYTIME", {-620, -40}, &UIViewMain::playtimeRewardReddot, &UIViewMain::playtimeRewardButtom},
};

/// A key guide on the upper left corner of a button; hidden until the Windows edition shows it.
Object KeyGuide(const std::string& key, SceneObject& button) {
    // Worked from the button's size like the red dot: on a 220 x 90 switch the offset is -86, 29,
    // so the 64 x 40 guide stands 8 units out to the left and 4 above. It takes no touches, which
    // leaves the whole button tappable.
    const Vector2 size = button.GetComponent<ui::RectTransform>()->sizeDelta;
    ui::RectTransform& rect = Box("Key Guide " + key, &button, kGuideSize, {-size.x / 2 + 24, size.y / 2 - 16});
    Fill(rect, Color{0, 0, 0, 0.7f}).raycastTarget = false;
    Caption("Text", &rect.gameObject(), kGuideSize, {}, 26, key);
    rect.gameObject().SetActive(false);
    return Obj(rect);
}

/// A currency line: its icon, its amount; `button` makes the whole line tappable.
ui::Text& CurrencyBox(const CurrencyBoxSpec& spec, SceneObject* parent, Object* boxOut) {
    // The object's name is the spec's name plus " Amount Info", so a change of the spec's name
    // also changes what a lookup by name finds.
    ui::RectTransform& box = Box(std::string(spec.name) + " Amount Info", parent, kCurrencySize, spec.position);
    // The bar stays a raycast target, unlike the icon, so that a Button added to the box, as is
    // done for the gems, has an area to be tapped.
    Fill(box, kBar);
    ui::Image& icon = Fill(Box("Icon", &box.gameObject(), {48, 48}, {-115, 0}), Color::white());
    icon.raycastTarget = false;
    // Without the atlas the icon gets no sprite, and the box and its amount still work.
    if (auto* atlas = ui::Sprites::FindAtlas("UI")) icon.sprite = atlas->GetSprite(spec.icon);
    ui::Text& amount = Caption("Amount Text", &box.gameObject(), {220, 56}, {30, 0}, 32, "0", ui::TextAnchor::MiddleRight);
    if (boxOut) *boxOut = Obj(box);
    return amount;
}

// Plain pointers to components the scene objects own, meant to be turned into Refs straight after
// SkillButton returns and not to be stored.
struct SkillWidgets {
    ui::Button* button;
    ui::Image* image;
    SceneObject* lock;
    ui::Text* coolTime;
};

// Builds one skill button from back to front: background, filling picture, lock, cool-time text.
// The lock comes after the picture so that it covers it, and the text comes last so that it stays
// readable over both. The lock starts shown and the text hidden, so a skill looks locked until a
// refresh says otherwise.
SkillWidgets SkillButton(const SkillSpec& spec, SceneObject* parent) {
    ui::RectTransform& rect = Box(spec.name, parent, kSkillSize, spec.position);
    ui::Image& back = Fill(rect, kSkillBack);
    ui::Button& button = rect.gameObject().AddComponent<ui::Button>();
    // The button's tint works on the background, so a press changes that and leaves the colour of
    // the cooldown fill alone.
    button.targetGraphic = engine::Ref<ui::Graphic>(back);
    // the skill's picture is also its cooldown: it fills round as the skill recharges
    ui::Image& image = Fill(Box("Skill Image", &rect.gameObject(), {130, 130}), kSkillFill);
    image.type = ui::Image::Type::Filled;
    image.fillMethod = ui::Image::FillMethod::Radial360;
    // The touch falls through to the background, which carries the button.
    image.raycastTarget = false;
    Caption("Label", &image.gameObject(), {130, 130}, {}, 48, spec.label);
    ui::RectTransform& lock = Box("Lock Image", &rect.gameObject(), {130, 130});
    Fill(lock, kLock).raycastTarget = false;
    Caption("Label", &lock.gameObject(), {130, 60}, {}, 30, "LOCK");
    ui::Text& coolTime = layout::Caption("Cool Time", &rect.gameObject(), {130, 50}, {0, -50}, 32);
    coolTime.gameObject().SetActive(false);
    return {&button, &image, &lock.gameObject(), &coolTime};
}

} // namespace

// The order of creation is the drawing order among siblings: the ground area is made first so that
// every later widget lies over it, and the back blocker last so that it covers the widgets made
// here. Moving a block changes what covers what and which widget gets a touch. The function only
// builds and binds; values stay at their placeholders until the view's Start and Refresh.
UIViewMain& BuildUIViewMain(SceneObject& canvas) {
    ui::RectTransform& root = FullScreen("Main View", &canvas);
    SceneObject* o = &root.gameObject();
    auto& view = o->AddComponent<UIViewMain>();
    view.berserkSliderSpriteList = kBerserkSprites;
    view._mercenarySkillIcon = kMercenarySkillSprites;
    // These are the same lists the view was given above, so any sprite it picks from them by index
    // has been registered.
    for (const std::string& sprite : kBerserkSprites) ui::Sprites::Register(sprite);
    for (const std::string& sprite : kMercenarySkillSprites) ui::Sprites::Register(sprite);
    // A mask with the single bit of the ground layer, not the layer's number; a layer 8 would give
    // 256.
    view.layerOfBackground = 1u << kGroundLayer;

    // the ground: a touch that no widget takes walks the hero there
    ui::RectTransform& moveArea = FullScreen("Move Area", o);
    // Fully transparent, yet its raycastTarget is left on, as it has to receive the touches that
    // reach it.
    Fill(moveArea, Color{0, 0, 0, 0});
    moveArea.gameObject().AddComponent<ui::EventTrigger>().pointerClick.AddListener(
        view, [&view](const ui::PointerEventData& data) { view.OnMoveAreaTouch(data.position); });

    // profile line and currencies
    view.profileNicknameText =
        RefOf(Caption("Profile Nickname Text", o, {640, 60}, {-620, 495}, 34, {}, ui::TextAnchor::MiddleLeft));
    view.profileNicknameText->richText = true;
    view.goldAmountText = RefOf(CurrencyBox(kGold, o, nullptr));
    // Gold needs no Ref to its box, so it passes null; the gem box is kept just long enough to add
    // its Button.
    Object gemBox;
    view.gemAmountText = RefOf(CurrencyBox(kGem, o, &gemBox));
    gemBox->AddComponent<ui::Button>().onClick.AddListener(view, [&view] { view.OnCurrencyButtonClicked(); });
    view.raidTicketAmountText = RefOf(CurrencyBox(kRaidTicket, o, &view.raidTicketAmountInfo));
    view.heartAmountText = RefOf(CurrencyBox(kHeart, o, &view.heartAmountInfo));
    view.featherAmountText = RefOf(CurrencyBox(kFeather, o, &view.featherAmountInfo));
    view.guildTokenAmountText = RefOf(CurrencyBox(kGuildToken, o, &view.guildTokenAmountInfo));
    // Gold and gems stay visible. These four are built and filled in like them but start hidden,
    // so whoever shows one has only to switch it on.
    for (Object* box : {&view.raidTicketAmountInfo, &view.heartAmountInfo, &view.featherAmountInfo,
                        &view.guildTokenAmountInfo})
        (*box)->SetActive(false);
    for (const WalletSpec& spec : kWallets) {
        // A reference to the view's own field, not a copy: CurrencyBox fills it through the
        // pointer, and the lines below then use the box it names.
        Object& info = view.*spec.info;
        ui::Text& amount = CurrencyBox(spec.box, o, &info);
        auto& wallet = info->AddComponent<ListItemWallet>();
        wallet._itemType = spec.type;
        wallet._itemCode = 0;
        wallet._numberText = RefOf(amount);
        // Switched off only after the wallet component has its item type and its text, so the
        // component is complete whenever the box is first shown.
        info->SetActive(false);
    }

    // buff bar: the three buffs at the left under the currencies, each an ad button with its value and
    // time left, and the totals under them
    struct BuffSpec {
        // One row for each buff, with the view's three Refs as pointers to members. The panes are
        // 80 high and 90 apart, which leaves 10 between them; the totals follow under the lowest,
        // whose bottom edge is at 80 - 40 = 40.
        const char* name;
        const char* labelKey;
        float y;
        engine::Ref<ui::Text> UIViewMain::*value;
        engine::Ref<ui::Text> UIViewMain::*left;
        Object UIViewMain::*button;
    };
    const BuffSpec buffs[] = {
        {"Atk Buff", "buff_label_atk", 260, &UIViewMain::atkBuffValueText, &UIViewMain::atkBuffLeftTimeText, &UIViewMain::atkBuffButton},
        {"Gold Buff", "buff_label_gold", 170, &UIViewMain::goldBuffValueText, &UIViewMain::goldBuffLeftTimeText, &UIViewMain::goldBuffButton},
        {"Speed Buff", "buff_label_speed", 80, &UIViewMain::speedBuffValueText, &UIViewMain::speedBuffLeftTimeText, &UIViewMain::speedBuffButton},
    };
    for (const BuffSpec& spec : buffs) {
        ui::RectTransform& pane = Box(std::string(spec.name) + " Pane", o, {220, 80}, {-840, spec.y});
        Fill(pane, kBar).raycastTarget = false;
        view.*spec.value = RefOf(Caption(std::string(spec.name) + " Value Text", &pane.gameObject(), {100, 40}, {-55, 18}, 28));
        // the buff's name at the left of the lower line, its time left at the right
        Caption(std::string(spec.name) + " Label", &pane.gameObject(), {84, 34}, {-63, -22}, 22, UiText(spec.labelKey),
                ui::TextAnchor::MiddleLeft);
        view.*spec.left = RefOf(Caption(std::string(spec.name) + " Left Time Text", &pane.gameObject(), {126, 34}, {45, -22}, 24));
        // the ad offer of a buff that has run out (the ads are not built yet: it only shows)
        ui::Button& ad = ButtonWithLabel(std::string(spec.name) + " Button", &pane.gameObject(), {55, 18}, {100, 40}, "AD", nullptr, 24);
        view.*spec.button = Object(ad.gameObject());
    }
    Caption("Total Buff Label", o, {220, 30}, {-840, 20}, 22, "TOTAL");
    view.totalAtkBuffValueText = RefOf(Caption("Total Atk Buff Value Text", o, {110, 34}, {-895, -10}, 26));
    view.totalGoldBuffValueText = RefOf(Caption("Total Gold Buff Value Text", o, {110, 34}, {-785, -10}, 26));

    // hot time: the button shows the banner while held
    ui::RectTransform& hotTime = Box("Hot Time Button", o, {200, 80}, {kRightColumnX, 390});
    Fill(hotTime, kButton);
    ui::Text* countDown = &Caption("Text", &hotTime.gameObject(), {200, 80}, {}, 26);
    // An EventTrigger in place of a Button, since a click would come only at the release, while
    // the banner needs both the press and the release.
    auto& held = hotTime.gameObject().AddComponent<ui::EventTrigger>();
    held.pointerDown.AddListener(view, [&view](const ui::PointerEventData&) { view.OnHotTimeButtonDown(); });
    held.pointerUp.AddListener(view, [&view](const ui::PointerEventData&) { view.OnHotTimeButtonUp(); });
    hotTime.gameObject().SetActive(false);
    view._hotTimeButton = Object(hotTime.gameObject());
    view._hotTimeCountDownText = RefOf(*countDown);
    ui::RectTransform& hotTimeInfo = Box("Hot Time Info", o, {700, 200}, {560, 250});
    Fill(hotTimeInfo, kBar).raycastTarget = false;
    view._hotTimeInfoText = RefOf(Caption("Text", &hotTimeInfo.gameObject(), {680, 190}, {}, 26));
    hotTimeInfo.gameObject().SetActive(false);
    view._hotTimeInfoObject = Obj(hotTimeInfo);

    // stage and boss
    ui::RectTransform& stageBar = Box("Stage Bar", o, {420, 110}, {0, 470});
    Fill(stageBar, kBar).raycastTarget = false;
    view.currentStageInfoText = RefOf(Caption("Current Stage Info Text", o, {420, 110}, {0, 470}, 34));
    view.newStageInfoText = RefOf(Caption("New Stage Info Text", o, {1000, 200}, {0, 170}, 72));
    // Made transparent rather than inactive, so the object stays active and showing it is only a
    // matter of its alpha.
    view.newStageInfoText->SetAlpha(0);
    ui::Text* bossLabel = nullptr;
    ui::Button& boss = ButtonWithLabel("Boss Button", o, {300, 470}, {150, 110}, "BOSS", &bossLabel);
    view.bossButton = RefOf(boss);
    boss.onClick.AddListener(view, [&view] { view.OnBossButonClicked(); });
    ui::Image& bossFill = Fill(Box("Boss Icon Background", &boss.gameObject(), {150, 110}), Color{0.85f, 0.2f, 0.2f, 1});
    bossFill.type = ui::Image::Type::Filled;
    bossFill.fillMethod = ui::Image::FillMethod::Vertical;
    bossFill.raycastTarget = false;
    bossLabel->gameObject().SetAsLastSibling(); // the label over the gauge
    view.bossIconBackground = RefOf(bossFill);

    // berserk gauge
    ui::RectTransform& gauge = Box("Berserk Slider", o, {640, 44}, {0, 385});
    Fill(gauge, kBar).raycastTarget = false;
    ui::Slider& slider = gauge.gameObject().AddComponent<ui::Slider>();
    // The slider is used as a gauge only; a player must not be able to drag the berserk value.
    slider.SetInteractable(false);
    ui::RectTransform& fillArea = Box("Fill", &gauge.gameObject(), {640, 44});
    // Both anchors share x = 0 and span the full height, and the size is zero, so the fill starts
    // as an empty strip on the gauge's left edge. The slider widens it from there through
    // fillRect.
    fillArea.anchorMin = {0, 0};
    fillArea.anchorMax = {0, 1};
    fillArea.pivot = {0, 0.5f};
    fillArea.anchoredPosition = {0, 0};
    fillArea.sizeDelta = {0, 0};
    ui::Image& fill = Fill(fillArea, Color::white());
    fill.raycastTarget = false;
    slider.fillRect = RefOf(fillArea);
    view.berserkSlider = RefOf(slider);
    view.beserkSliderFill = RefOf(fill);
    ui::RectTransform& outline = Box("Berserk Outline", o, {660, 60}, {0, 385});
    Fill(outline, Color{1, 0.3f, 0.1f, 0.35f}).raycastTarget = false;
    // Taking the gauge's sibling index puts the outline just before the gauge, so it is drawn
    // behind. It measures 660 x 60 against 640 x 44, so only a rim of 10 at the sides and 8 above
    // and below shows.
    outline.gameObject().SetSiblingIndex(gauge.gameObject().GetSiblingIndex());
    outline.gameObject().SetActive(false);
    view.berserkOutline = Obj(outline);
    ui::RectTransform& effect = Box("Berserk Fill Effect", &gauge.gameObject(), {640, 44});
    Fill(effect, Color{1, 0.85f, 0.3f, 0.25f}).raycastTarget = false;
    effect.gameObject().SetActive(false);
    view.berserkFillEffect = Obj(effect);
    // Created after the fill and its effect, so the percentage is drawn over both.
    view.berserkText = RefOf(Caption("Berserk Text", &gauge.gameObject(), {640, 44}, {}, 30, "0.00%"));
    view.berserkNameText = RefOf(Caption("Berserk Name Text", o, {300, 44}, {-470, 385}, 32, "BERSERK"));
    view.berserkNameText->gameObject().SetActive(false);

    // right-top menus
    ui::RectTransform& menu = Box("Horizontal Menu List", o, {400, 90}, {600, 490});
    SceneObject* menuObject = &menu.gameObject();
    view.horizontalMenuList = Obj(menu);
    ui::Button& powerSaving = ButtonWithLabel("Power Saving Button", menuObject, {0, 0}, {260, 80}, "POWER SAVE", nullptr, 28);
    powerSaving.onClick.AddListener(view, [&view] { view.OnPowerSavingModeButtonClicked(); });
    ui::Button& more = ButtonWithLabel("More Button", o, {880, 490}, {140, 80}, "MORE", nullptr, 30);
    more.onClick.AddListener(view, [&view] { view.OnMoreMenuButtonClicked(); });
    view.moreButton = Object(more.gameObject());
    // Shares place and size with the more button. One of the two is active at a time, and the two
    // more-menu handlers swap them, so the player taps the same spot to open and to close.
    ui::Button& closeMore = ButtonWithLabel("Close More Button", o, {880, 490}, {140, 80}, "CLOSE", nullptr, 30);
    closeMore.onClick.AddListener(view, [&view] { view.OnMoreMenuCloseButtonClicked(); });
    closeMore.gameObject().SetActive(false);
    view.closeMoreButton = Object(closeMore.gameObject());
    // Eight cells of 150, each with a gap of 10, plus one closing gap: 8 * 160 + 10 = 1290. The
    // last gap is what makes the left and right paddings equal.
    const float moreWidth = kMoreMenuColumns * (kMenuSize.x + kMoreMenuGap) + kMoreMenuGap;
    // The height given here is that of one row, 90 + 20 = 110, and is only a start: the fitter
    // added below replaces it with the height the grid asks for.
    ui::RectTransform& moreGroup = Box("More Menu Group", o, {moreWidth, kMenuSize.y + 2 * kMoreMenuGap},
                                       {kMoreMenuCentreX, kMoreMenuTop});
    // With the pivot on the top edge, a change of height moves only the bottom edge. The seventeen
    // buttons made here fill three rows, 3 * 90 + 2 * 10 + 20 = 310, so the group reaches from 360
    // down to 50; a centred pivot would push it up over the berserk gauge.
    moreGroup.pivot = {0.5f, 1};
    Fill(moreGroup, kBar).raycastTarget = false;
    auto& grid = moreGroup.gameObject().AddComponent<ui::GridLayoutGroup>();
    grid.cellSize = kMenuSize;
    grid.spacing = {kMoreMenuGap, kMoreMenuGap};
    grid.padding = {kMoreMenuGap, kMoreMenuGap, kMoreMenuGap, kMoreMenuGap};
    grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kMoreMenuColumns;
    moreGroup.gameObject().AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    // the options, with the account's actions, first
    ui::Button& option = ButtonWithLabel("Option Button", &moreGroup.gameObject(), {}, kMenuSize, "OPTION", nullptr, 24);
    option.onClick.AddListener(view, [&view] {
        if (view.BlockButtonIfCoolNotPassed()) return;
        view.HideRightTopContent();
        if (OutgameControllerAccount* account = OutgameControllerAccount::Instance()) account->ShowOptionPopup();
    });
    ui::Button& currency = ButtonWithLabel("Currency Info Button", &moreGroup.gameObject(), {}, kMenuSize, "CURRENCY", nullptr, 24);
    currency.onClick.AddListener(view, [&view] { view.OnCurrencyButtonClicked(); });
    ui::Text* freeCoinLabel = nullptr;
    ui::Button& freeCoin = ButtonWithLabel("Free Coin Button", &moreGroup.gameObject(), {}, kMenuSize, {}, &freeCoinLabel, 24);
    view._freeCoinButton = Object(freeCoin.gameObject());
    view.freeCoinText = RefOf(*freeCoinLabel);
    view._freeCoinReddot = RedDot(freeCoin.gameObject());
    // Makes one menu button from its row, stores its red dot and, where the row names a field, the
    // button. The returned object lets the caller add a tap or hide it. For buttons in the more
    // menu the row's position is overruled by the grid.
    auto place = [&view](const MenuSpec& spec, SceneObject* parent) {
        ui::Button& button = ButtonWithLabel(spec.name, parent, spec.position, kMenuSize, spec.label, nullptr, 24);
        view.*spec.dot = RedDot(button.gameObject());
        if (spec.button) view.*spec.button = Object(button.gameObject());
        return &button.gameObject();
    };
    for (const MenuSpec& spec : kMoreMenus) place(spec, &moreGroup.gameObject());
    // the notice board and the mail box: the 150-ms guard, then the controller
    auto onMenu = [&view, &moreGroup](const char* name, bool hideRightTop, void (*open)()) {
        // Finds the button by the name in kMoreMenus, so the names in both places must match; an
        // unknown name binds nothing and raises no error.
        SceneObject* button = moreGroup.gameObject().FindChild(name);
        if (!button) return;
        // The flag and the function pointer are copied into the handler, because they are
        // parameters of onMenu and are gone when a tap arrives; the view is held by reference, as
        // it outlasts this function.
        button->GetComponent<ui::Button>()->onClick.AddListener(view, [&view, hideRightTop, open] {
            if (view.BlockButtonIfCoolNotPassed()) return;
            if (!OutgameController::Instance()) return;
            // Comes after the controller test, so the menus are not hidden when no screen can open
            // that would bring them back.
            if (hideRightTop) view.HideRightTopContent();
            open();
        });
    };
    onMenu("Notice Button", false, &OutgameMail::ShowNoticePopup);
    onMenu("Inbox Button", true, &OutgameMail::ShowInboxPopup);
    // Stays hidden until the more menu is opened, where OnMoreMenuButtonClicked shows it if its
    // event is available.
    view._attendanceEventButton->SetActive(false);
    moreGroup.gameObject().SetActive(false);
    view.moreRedDot = RedDot(more.gameObject());
    for (const MenuSpec& spec : kBottomMenus) {
        SceneObject* button = place(spec, o);
        // The row is recognised by the field of its red dot, not by its name or its place in the
        // table, so rows can be renamed or reordered without losing the shop's tap. The other rows
        // get no handler in this loop.
        if (spec.dot == &UIViewMain::_shopReddot)
            button->GetComponent<ui::Button>()->onClick.AddListener(view, [&view] {
                if (!view.BlockButtonIfCoolNotPassed()) OpenShopFromMainScreen();
            });
    }
    // place() leaves a button shown, so each reward button is hidden at once and waits for its own
    // check to show it.
    for (const MenuSpec& spec : kRewardButtons) place(spec, o)->SetActive(false);
    view.moreMenuGroup = Obj(moreGroup);
    ui::Text* timerLabel = nullptr;
    ui::Button& timePackage = ButtonWithLabel("Time Package Button", o, {kRightColumnX, 300}, {200, 80}, {}, &timerLabel, 28);
    timePackage.onClick.AddListener(view, [&view] {
        if (view.BlockButtonIfCoolNotPassed()) return;
        OutgameShop::ShowTimePackagePopup();
    });
    timePackage.gameObject().SetActive(false);
    view._timePackageButton = Object(timePackage.gameObject());
    view._timePackageTimer = RefOf(*timerLabel);
    ui::Button& email = ButtonWithLabel("Email Link Button", o, {kRightColumnX, 200}, {200, 80}, "E-MAIL", nullptr, 28);
    email.gameObject().SetActive(false);
    email.onClick.AddListener(view, [] {
        if (OutgameControllerAccount* account = OutgameControllerAccount::Instance()) account->OnBindingEmail();
    });
    view.emailLinkButton = Object(email.gameObject());

    // live events: a column under the e-mail button, one button per event kind with its icon
    // and title, each shown while its shop is open (the event screens give them their taps)
    const std::pair<const char*, UIViewMain::EventButton UIViewMain::*> eventButtons[] = {
        {"Event Button", &UIViewMain::eventButton},
        {"Slot Machine Button", &UIViewMain::slotMachineButton},
        {"Dice Button", &UIViewMain::diceButton},
        {"Bingo Button", &UIViewMain::bingoButton},
    };
    // The column runs down in steps of 90 from y = 100, giving 100, 10, -80 and -170; the buttons
    // are 80 high, so 10 is left between them.
    for (size_t i = 0; i < std::size(eventButtons); ++i) {
        ui::Text* title = nullptr;
        ui::Button& button = ButtonWithLabel(eventButtons[i].first, o, {kRightColumnX, 100 - 90.0f * static_cast<float>(i)}, kEventSize,
                                             {}, &title, 24);
        // Makes room for the icon: that spans -92 to -36 on a button 200 wide, and a title 130
        // wide centred at 30 starts at -35, just right of it.
        title->rectTransform()->anchoredPosition = {30, 0};
        title->rectTransform()->sizeDelta = {kEventSize.x - 70, kEventSize.y};
        // A reference into the view, so the assignments below fill the view's own record for this
        // event kind.
        UIViewMain::EventButton& slot = view.*eventButtons[i].second;
        slot.button = Object(button.gameObject());
        slot.text = RefOf(*title);
        ui::Image& icon = Fill(Box("Icon", &button.gameObject(), {56, 56}, {-kEventSize.x / 2 + 36, 0}), Color::white());
        icon.raycastTarget = false;
        slot.icon = RefOf(icon);
        slot.reddot = RedDot(button.gameObject());
        button.gameObject().SetActive(false);
    }
    // Stands left of the event column: centred at 640 it ends at 740, 10 short of the column's
    // edge at 750.
    ui::Button& dungeonPass = ButtonWithLabel("Dungeon Pass Button", o, {kRightColumnX - 210, 100}, {200, 80}, "PASS", nullptr, 28);
    view.dungeonPassButton = Object(dungeonPass.gameObject());
    view.dungeonPassButtonReddot = RedDot(dungeonPass.gameObject());
    dungeonPass.gameObject().SetActive(false);

    // the guide mission's button (the title screens' builder makes it the widget) and the pointer the
    // missions place
    ui::Button& guide = ButtonWithLabel("Guide Mission Button", o, {-560, -160}, {200, 80}, "GUIDE", nullptr, 28);
    view._guideMissionButton = Object(guide.gameObject());
    // A factory, not an object: each call makes a new pointer under the parent it is given and
    // returns it to the caller. It captures nothing, so it does not depend on the locals of this
    // function.
    view.guideMissionTargetPointerTemplate = [](SceneObject& parent) -> SceneObject& {
        ui::RectTransform& pointer = Box("Guide Mission Target Pointer", &parent, {60, 60});
        Fill(pointer, Color{1, 0.85f, 0.2f, 1}).raycastTarget = false;
        Caption("Arrow", &pointer.gameObject(), {60, 60}, {}, 40, "v");
        return pointer.gameObject();
    };

    // battle switches
    ui::Text* holdText = nullptr;
    ui::Button& hold = ButtonWithLabel("Player Hold Button", o, kHoldPosition, kSwitchSize, "HOLD", &holdText);
    hold.onClick.AddListener(view, [&view] { view.OnClickPlayerHold(); });
    view._playerHoldText = RefOf(*holdText);
    view._playerHoldBlockIcon = RefOf(Fill(Box("Hold Block Icon", &hold.gameObject(), {36, 36}, {-80, 0}), Color::white()));
    view._playerHoldMoveIcon = RefOf(Fill(Box("Hold Move Icon", &hold.gameObject(), {36, 36}, {80, 0}), Color::white()));
    // The icons lie on the hold button and must not take its touches.
    view._playerHoldBlockIcon->raycastTarget = view._playerHoldMoveIcon->raycastTarget = false;
    view._windowHoldGuideIcon = KeyGuide("H", hold.gameObject());

    ui::Text* autoText = nullptr;
    ui::Button& autoButton = ButtonWithLabel("Auto Attack Button", o, kAutoPosition, kSwitchSize, {}, &autoText, 30);
    autoButton.onClick.AddListener(view, [&view] { view.OnAutoAttackButtonClicked(); });
    view.autoAttackButton = RefOf(autoButton);
    // The button's own Image is used, so painting the background for a mode recolours the button
    // itself.
    view.autoAttackButtonBackground = RefOf(*autoButton.gameObject().GetComponent<ui::Image>());
    view.autoAttackButtonText = RefOf(*autoText);
    view._windowAutoGuideIcon = KeyGuide("R", autoButton.gameObject());

    ui::Text* followText = nullptr;
    ui::Button& follow = ButtonWithLabel("Follow Camera Button", o, kCameraPosition, kSwitchSize, "CAMERA", &followText, 30);
    follow.onClick.AddListener(view, [&view] { view.OnCameraFollowButtonClicked(); });
    view.followCameraButtonBackground = RefOf(*follow.gameObject().GetComponent<ui::Image>());
    view.followCameraButtonText = RefOf(*followText);
    view.followCameraButtonIcon = RefOf(Fill(Box("Follow Camera Icon", &follow.gameObject(), {36, 36}, {-85, 0}), Color::white()));
    view.followCameraButtonIcon->raycastTarget = false;
    view._windowCameraGuideIcon = KeyGuide("F", follow.gameObject());

    ui::Button& chat = ButtonWithLabel("Chat Button", o, kChatPosition, kSwitchSize, "CHAT", nullptr, 30);
    view.chatButton = Object(chat.gameObject());
    // the social openers: the chat switch, and the guild and ranking buttons beside it
    chat.onClick.AddListener(view, [&view] { ChatSwitch(view); });
    ButtonWithLabel("Guild Button", o, {-640, -395}, {140, 90}, "GUILD", nullptr, 26)
        .onClick.AddListener(view, [&view] { OpenGuildFromMainScreen(view); });
    ButtonWithLabel("Ranking Button", o, {-640, -490}, {140, 90}, "RANK", nullptr, 26).onClick.AddListener(view, [&view] {
        if (!view.BlockButtonIfCoolNotPassed()) ShowRankingPopup();
    });
    view._windowChatGuideIcon = KeyGuide("C", chat.gameObject());
    view._windowMoveGuideIcon = Obj(Box("Move Guide", o, {200, 50}, {-820, -60}));
    Caption("Text", view._windowMoveGuideIcon.get(), {200, 50}, {}, 28, "W A S D");
    view._windowMoveGuideIcon->SetActive(false);

    // attack and skills
    ui::Button& attack = ButtonWithLabel("Attack Button", o, kAttackPosition, kAttackSize, "ATTACK");
    attack.onClick.AddListener(view, [&view] { view.OnAttackButtonClicked(); });
    view._windowAttackGuideIcon = KeyGuide("Space", attack.gameObject());
    // The five arrays run in step: entry i of each belongs to kSkills[i]. A further skill needs an
    // entry in all of them and in kSkills, besides the loop's limit.
    engine::Ref<ui::Button>* skillButtons[] = {&view.skill1Button, &view.skill2Button, &view.skill3Button};
    engine::Ref<ui::Image>* skillImages[] = {&view.skill1ButtonImage, &view.skill2ButtonImage, &view.skill3ButtonImage};
    Object* skillLocks[] = {&view.skill1LockImage, &view.skill2LockImage, &view.skill3LockImage};
    engine::Ref<ui::Text>* skillCoolTimes[] = {&view.skill1CoolTime, &view.skill2CoolTime, &view.skill3CoolTime};
    Object* skillGuides[] = {&view._windowSkill01GuideIcon, &view._windowSkill02GuideIcon, &view._windowSkill03GuideIcon};
    for (int i = 0; i < 3; ++i) {
        const SkillWidgets skill = SkillButton(kSkills[i], o);
        // The handlers number the skills from 1, as the keyboard does, while the arrays start at
        // 0: i = 2 is skill 3. The number is captured by value, because the loop has ended long
        // before a tap.
        const int index = i + 1;
        skill.button->onClick.AddListener(view, [&view, index] { view.OnSkillButtonClicked(index); });
        *skillButtons[i] = RefOf(*skill.button);
        *skillImages[i] = RefOf(*skill.image);
        *skillLocks[i] = Object(*skill.lock);
        *skillCoolTimes[i] = RefOf(*skill.coolTime);
        *skillGuides[i] = KeyGuide(kSkills[i].label, skill.button->gameObject());
    }
    const SkillWidgets mercenary = SkillButton(kMercenarySkill, o);
    mercenary.button->onClick.AddListener(view, [&view] { view.OnMercenarySkillButtonClicked(); });
    view.mercenarySkillButton = RefOf(*mercenary.button);
    view.mercenarySkillButtonImage = RefOf(*mercenary.image);
    view.mercenarySkillLockImage = Object(*mercenary.lock);
    view.MercenarySkillCoolTime = RefOf(*mercenary.coolTime);
    view._windowSkill04GuideIcon = KeyGuide(kMercenarySkill.label, mercenary.button->gameObject());
    // the skill's icon over its fill, and its background under the button's picture
    ui::Image& mercIcon = Fill(Box("Mercenary Skill Icon", &mercenary.image->gameObject(), {40, 40}, {-42, 42}), Color::white());
    mercIcon.raycastTarget = false;
    view.mercenarySkillIconImage = RefOf(mercIcon);
    ui::Image& mercBack = Fill(Box("Mercenary Background Skill Icon", &mercenary.button->gameObject(), {40, 40}, {-42, -42}),
                               Color::white());
    mercBack.raycastTarget = false;
    view.mercenaryBackgroundSkillIconImage = RefOf(mercBack);

    view._versionText = RefOf(Caption("Version Text", o, {700, 36}, {-600, -520}, 24, {}, ui::TextAnchor::MiddleLeft));

    // the new player's two hints: at the buff bar, at the camera switch
    auto& tutorial = o->AddComponent<MiniTutorialController>();
    // Placed beside what it points at: the buff panes end at -840 + 110 = -730 and the hint begins
    // at -560 - 150 = -710, level with the middle pane at y = 170.
    ui::RectTransform& buffHint = Box("Buff Tutorial", o, {300, 60}, {-560, 170});
    Fill(buffHint, Color{1, 0.85f, 0.2f, 0.9f}).raycastTarget = false;
    Caption("Text", &buffHint.gameObject(), {300, 60}, {}, 26, "<- BUFFS");
    buffHint.gameObject().SetActive(false);
    tutorial.tutorial1 = Obj(buffHint);
    // Takes its height from the camera switch's own constant, so moving the switch up or down
    // takes the hint along.
    ui::RectTransform& cameraHint = Box("Camera Tutorial", o, {300, 60}, {-560, kCameraPosition.y});
    Fill(cameraHint, Color{1, 0.85f, 0.2f, 0.9f}).raycastTarget = false;
    Caption("Text", &cameraHint.gameObject(), {300, 60}, {}, 26, "<- CAMERA");
    cameraHint.gameObject().SetActive(false);
    tutorial.tutorial3 = Obj(cameraHint);

    // over everything while a popup is open
    ui::RectTransform& blocker = FullScreen("Back Blocker", o);
    // Transparent, but it still takes touches, so while it is active it keeps them from the
    // widgets underneath.
    Fill(blocker, Color{0, 0, 0, 0});
    blocker.gameObject().SetActive(false);
    view.backBlocker = Obj(blocker);
    return view;
}

// ---- frame ---------------------------------------------------------------------------------------------
double UIViewMain::NowMilliseconds() {
    if (deviceClock_) return deviceClock_();
    using namespace std::chrono;
    // Wall-clock milliseconds since the epoch, which jump when the device's time is changed. The
    // tap guards use TapMilliseconds for that reason; a device clock that has been set overrides
    // both.
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void UIViewMain::Awake() {
    _instance = engine::Ref<UIViewMain>(*this);
}

void UIViewMain::OnDestroy() {
    // Tested first because a newer view may have registered itself already; clearing blindly would
    // drop the live one.
    if (_instance.get() == this) _instance = {};
}

// Restores the player's switches before anything is painted: the preferences set the flags on the
// UI manager and the options, and only then do the two button refreshes below run. Done the other
// way round, the buttons would show the state from before the preferences.
void UIViewMain::Start() {
    UIManager* ui = UIManager::Instance();
    OptionManager* options = OptionManager::Instance();
    // 1. the auto mode from its preference; a first start is manual with the auto skills off
    if (ui) {
        if (!engine::Prefs::HasKey(kAutoAttackKey)) {
            ui->IsAutoOn = false;
            if (options) options->SetIsAutoSkillOn(false);
        } else {
            // One number holds two switches: 0 is manual, 1 is auto with the auto skills, 2 is
            // auto without them. For 0 the auto-skill option is left as it was, and any other
            // number changes neither.
            switch (engine::Prefs::GetInt(kAutoAttackKey)) {
            case 0: ui->IsAutoOn = false; break;
            case 1:
                ui->IsAutoOn = true;
                if (options) options->SetIsAutoSkillOn(true);
                break;
            case 2:
                ui->IsAutoOn = true;
                if (options) options->SetIsAutoSkillOn(false);
                break;
            default: break;
            }
        }
        // 2. camera follow: off until the player's own choice is stored; the key stays unwritten until then,
        // as the camera-follow hint waits for that choice
        ui->IsCameraFollowRotation =
            engine::Prefs::HasKey(kCameraFollowOffKey) && engine::Prefs::GetInt(kCameraFollowOffKey) != 1;
    }
    // 3. the scene has no on-screen joystick
    // 4. the hold icons
    if (IngameMainController* battle = IngameMainController::Instance()) SetOnClickPlayHold(battle->HoldMode());
    RefreshAutoButtonStatus();
    RefreshCameraButton();
    // 5. the event buttons and the version
    SetEventButton();
    StartCoroutine(VersionRoutine());
}

// Hides the version at once, then waits for the settings before deciding what to show, as two menu
// buttons depend on flags in them. It runs as a coroutine so that Start does not have to wait.
engine::Routine UIViewMain::VersionRoutine() {
    if (_versionText) _versionText->gameObject().SetActive(false);
    co_await engine::WaitUntil([] {
        // The manager may not exist yet while this waits, so null simply means not ready.
        const ServerNetworkManager* live = ServerNetworkManager::Instance();
        return live && live->IsSettingJsonComplete();
    });
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Without a setting both buttons are hidden, not left as they were.
    if (TitleNamingButton) TitleNamingButton->SetActive(setting && setting->IsTitleNamingOpen);
    if (CostumeButton) CostumeButton->SetActive(setting && setting->IsCostumeContentOpen);
    const EditorData& build = ApplicationEx::EditorControllerData();
    const bool live = build.ProjectType == ProjectType::LiveServer_Live;
    if (!_versionText) co_return;
    _versionText->gameObject().SetActive(!live);
    _versionText->SetText("");
    // Version and code are joined by a dot: version 1.2 with code 34 reads ver1.2.34. The other
    // form puts the platform and the project type in front.
    if (InGameUtil::IsiOSReviewVersion())
        _versionText->SetText(Format("ver{0}.{1}", build.version, build.verCode));
    else if (!live)
        _versionText->SetText(Format("{0} {1} ver{2}.{3}", EnumName(ApplicationEx::platform()),
                                     EnumName(build.ProjectType), build.version, build.verCode));
}

void UIViewMain::StartUpdateTime() {
    // The running test lets this be called again, for instance at another sign-in, without a
    // second timer beside the first.
    if (!updateTime_.running()) updateTime_ = StartCoroutine(TimePackageRoutine());
    // the hints start with the first session's play
    if (MiniTutorialController* tutorial = MiniTutorialController::Instance()) tutorial->CheckTutorial();
}

engine::Routine UIViewMain::TimePackageRoutine() {
    for (;;) {
        // Runs once before the first wait, so the button is right at once; after that one pass a
        // second is enough for a countdown that shows whole seconds.
        RefreshTimePackageButton();
        co_await engine::WaitForSeconds(1);
    }
}

// Repaints the view group by group and can be called at any time after the build. The hot time is
// repainted by Update in every frame, and the time package has its own timer, so neither is called
// from here directly.
void UIViewMain::Refresh() {
    RefreshTopbar();
    RefreshMenuGroup();
    RefreshLeftBuffHorizontalBar();
    RefreshAutoButtonStatus();
    RefreshRightHorizontalbar();
    RefreshCurrentStageInfo();
    RefreshBoss();
    RefreshEventButton();
    RefreshSlotMachineButton();
    RefreshDiceButton();
    RefreshBingoButton();
    RefreshDungeonButton();
    RefreshSkillButtons();
    RefreshSkillCooldown();
    RefreshCameraButton();
    RefreshWindowControlGuide();
    RefreshEmailLinkButton();
}

void UIViewMain::RefreshEmailLinkButton() {
    if (emailLinkButton) emailLinkButton->SetActive(false);
}

// True means the tap must be dropped. An accepted tap also sets the stamp, so a handler should ask
// once: a second call in the same tap would be refused. The stamp is shared, so a tap on one
// button also holds back the others. Refused taps do not extend the wait: of taps at 0, 100 and
// 160 ms, the first and third pass.
bool UIViewMain::BlockButtonIfCoolNotPassed() {
    const double now = TapMilliseconds(deviceClock_);
    if (now - lastOtherClickTimeStampleMilliseconds >= 150) {
        lastOtherClickTimeStampleMilliseconds = now;
        return false;
    }
    return true;
}

// The same idea with a stamp of the caller's own, so guards with different stamps do not hold each
// other back. A gap of 499 ms blocks and 500 passes. With renew false it only asks and leaves the
// stamp alone.
bool UIViewMain::BlockIfWithin500(double& stamp, bool renew) {
    const double now = TapMilliseconds(deviceClock_);
    if (now - stamp < 500) return true;
    if (renew) stamp = now;
    return false;
}

void UIViewMain::ShowBackBlocker() {
    if (backBlocker) backBlocker->SetActive(true);
}

void UIViewMain::HideBackBlocker() {
    if (backBlocker) backBlocker->SetActive(false);
}

void UIViewMain::HideRightTopContent() {
    // The menu row doubles as the mark that the group is already hidden. Without this return a
    // second call would save three times false over the real states, and ShowRightTopContent would
    // bring back neither MORE nor the menu.
    if (!horizontalMenuList || !horizontalMenuList->activeSelf()) return;
    originalMoreButtonActiveValue = moreButton && moreButton->activeSelf();
    originalCloseMoreButtonActiveValue = closeMoreButton && closeMoreButton->activeSelf();
    originalMoreMenuGroupActiveValue = moreMenuGroup && moreMenuGroup->activeSelf();
    for (const Object* o : {&horizontalMenuList, &moreButton, &closeMoreButton, &moreMenuGroup})
        if (*o) (*o)->SetActive(false);
}

// Brings back the state HideRightTopContent saved: if the more menu was open, it returns open with
// its close button; if not, only MORE returns beside the row. The row itself is shown regardless,
// since a hide is done only while it is visible.
void UIViewMain::ShowRightTopContent() {
    if (horizontalMenuList) horizontalMenuList->SetActive(true);
    if (moreButton) moreButton->SetActive(originalMoreButtonActiveValue);
    if (closeMoreButton) closeMoreButton->SetActive(originalCloseMoreButtonActiveValue);
    if (moreMenuGroup) moreMenuGroup->SetActive(originalMoreMenuGroupActiveValue);
}

void UIViewMain::RefreshTimePackageButton() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Until the progress has arrived nothing is known about packages, so the button keeps its
    // present state.
    if (!live || !live->TimePackageProgress || !_timePackageButton) return;
    const auto& list = *live->TimePackageProgress;
    // Only the first package in the list counts, for the button as for the time below, and the
    // button also follows StageTextShown.
    const bool show = !list.empty() && StageTextShown();
    if (_timePackageButton->activeSelf() != show) _timePackageButton->SetActive(show);
    if (!show) return;
    using namespace std::chrono;
    // A package without a remaining time is treated as having none left and reads 00:00:00, as
    // does one that has run out.
    const microseconds remain = list.front().RemainTime().value_or(microseconds(0));
    std::string text = "00:00:00";
    if (remain > microseconds(0)) {
        const auto total = duration_cast<seconds>(remain).count();
        // Hours are not turned into days: 90061 s gives 25:01:01, from 90061 / 3600 = 25, 1501 %
        // 60 = 1 and 90061 % 60 = 1. Fractions of a second are cut off.
        text = Format("{0:D2}:{1:00}:{2:00}", total / 3600, total / 60 % 60, total % 60);
    }
    SetLabel(_timePackageTimer, std::move(text));
}

// ---- menus whose screens exist -------------------------------------------------------------------------
void UIViewMain::OnCurrencyButtonClicked() {
    if (BlockButtonIfCoolNotPassed()) return;
    if (auto* outgame = OutgameController::Instance()) outgame->ShowCurrencyPopup();
}

void UIViewMain::OnPowerSavingModeButtonClicked() {
    if (BlockButtonIfCoolNotPassed()) return;
    if (auto* outgame = OutgameController::Instance()) outgame->ShowPowerSavingCanvas();
}

// Swaps MORE for CLOSE and opens the group. The attendance button is checked here, on each
// opening, so an event that began or ended since the last time is shown correctly.
void UIViewMain::OnMoreMenuButtonClicked() {
    if (BlockButtonIfCoolNotPassed()) return;
    if (moreButton) moreButton->SetActive(false);
    if (closeMoreButton) closeMoreButton->SetActive(true);
    if (moreMenuGroup) moreMenuGroup->SetActive(true);
    SetShown(_attendanceEventButton, IsEventButtonAvailable());
    RefreshRewardButtons();
}

// The reverse of opening. It passes the same shared guard, so the second half of a quick double
// tap on that spot, less than 150 ms after the opening, does not shut the menu again.
void UIViewMain::OnMoreMenuCloseButtonClicked() {
    if (BlockButtonIfCoolNotPassed()) return;
    if (moreButton) moreButton->SetActive(true);
    if (currentStageInfoText) currentStageInfoText->gameObject().SetActive(true);
    if (closeMoreButton) closeMoreButton->SetActive(false);
    if (moreMenuGroup) moreMenuGroup->SetActive(false);
    RefreshRewardButtons();
}

// Run after both opening and closing the more menu, once the new state is set, so that each button
// decides on the menu as it now stands.
void UIViewMain::RefreshRewardButtons() {
    SetNewUserDailyRewardButtonActive();
    SetPlaytimeRewardButtonActive();
    SetSpecialDailyRewardButtonActive();
    SetNewbiePackageDailyRewardButtonActive();
    RefreshTimePackageButton();
    RefreshDungeonButton();
}

// Switches whether the chat button reacts, not whether it is seen; the object stays as it is.
void UIViewMain::SetChatButtonActive(bool value) {
    if (!chatButton) return;
    if (auto* button = chatButton->GetComponentInChildren<engine::ui::Button>(true)) button->SetInteractable(value);
}

// ---- keyboard ------------------------------------------------------------------------------------------
void UIViewMain::Update() {
    KeyboardInput();
    RefreshHotTime();
}

void UIViewMain::KeyboardInput() {
    // the key state first: most frames press no key, and the blocking checks search the screens
    const std::optional<InputEventIds> action = InputKeyboard::PressedAction("MainGame");
    if (!action || InputKeyboard::IsBlocked()) return;
    // At most one action is handled in a frame. The keys call the same methods as the buttons, so
    // a guard or a rule put into such a method holds for both; the skill keys pass 1 to 3, as the
    // taps do.
    switch (*action) {
    case InputEventIds::Hold: OnClickPlayerHold(); break;
    case InputEventIds::CameraFollow: OnCameraFollowButtonClicked(); break;
    case InputEventIds::Auto: OnAutoAttackButtonClicked(); break;
    case InputEventIds::Attack: OnAttackButtonClicked(); break;
    case InputEventIds::Skill1: OnSkillButtonClicked(1); break;
    case InputEventIds::Skill2: OnSkillButtonClicked(2); break;
    case InputEventIds::Skill3: OnSkillButtonClicked(3); break;
    case InputEventIds::MercenarySkill: OnMercenarySkillButtonClicked(); break;
    // Goes through ChatSwitch like the button, so the C key also records whether the player closed
    // the chat.
    case InputEventIds::Chatting: ChatSwitch(*this); break;
    default: break;
    }
}

} // namespace game
