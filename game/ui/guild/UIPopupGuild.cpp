/*
 * Builds the guild popup and runs its four tabs: 0 ranking, 1 guild, 2 raid, 3 relics.
 * BuildGuildScreens creates it hidden and gives the outgame controllers callbacks to open and
 * refresh it. A tab press fetches what the tab needs, then ShowTab sets currentTabId, switches the
 * panels and calls Refresh, which fills the current one. The refresh methods send nothing: they
 * read what ServerNetworkManager holds, so new data has to be in before they run. Replies may come
 * after the popup is gone, so callbacks hold a Ref and test it.
 */
#include "game/ui/guild/UIPopupGuild.h"
#include "game/ui/common/PlayWindowText.h"

#include <algorithm>
#include <cctype>

#include "engine/Prefs.h"
#include "engine/Clipboard.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/NicknameRules.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/outgame/OutgameRaid.h"
#include "game/chat/ChatManager.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/TimeSpanText.h"
#include "game/shell/Timer.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/guild/ListItemGuildMember.h"
#include "game/ui/guild/ListItemGuildRanking.h"
#include "game/ui/guild/ListItemGuildRelic.h"
#include "game/ui/guild/UIPopupGuildKickList.h"
#include "game/ui/guild/UIPopupGuildSetting.h"
#include "game/model/BalanceInfoManager.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// The guild popup: title, RANKING and GUILD tab buttons, close. The ranking tab is one column of rows
// (position, name, master, score). The guild tab holds either the no-guild group (CREATE, and the
// recommended guilds with JOIN or CANCEL each) or the guild group (the guild's line and notice, its
// members with TRANSFER for the master, and FREE DONATE, DONATE, APPLICANTS, LEAVE along the foot).
// The RAID tab: the guild's name and season score at the top, the play window under them, the create
// button (with the day's entries left) and INFO at the right, the members' ranking on the left and the
// guild chat with its field and SEND on the right. The RELICS tab is one column of relic rows.
// The creation, donation and applicant popups stand over it, each a small panel of its own.
namespace {

using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace layout;

ui::Button& Button(const char* name, SceneObject* parent, Vector2 position, const std::string& text,
                   Vector2 size = {220, 70}) {
    return TextButton(name, parent, position, text, size);
}

// The layout group stacks the rows with a gap of 6, so callers add children without placing them.
ui::RectTransform& Column(const char* name, SceneObject* parent, Vector2 size, Vector2 position) {
    ui::RectTransform& rows = Box(name, parent, size, position);
    auto& layout = rows.gameObject().AddComponent<ui::VerticalLayoutGroup>();
    layout.spacing = 6;
    return rows;
}

constexpr Vector2 kFootButton{200, 70};
// Shared by the scroll list and the rows made for it, so that both keep the same width.
constexpr float kMemberRankingWidth = 600;
constexpr int kFootFont = 28;
// the guild level past which nothing more is donated
constexpr int32_t kGuildLastLevel = 20;

OutgameController* Controller() { return OutgameController::Instance(); }
ServerNetworkManager* Live() { return ServerNetworkManager::Instance(); }
// Falls back to default settings until the live ones are there, so callers can read fields without
// a null test. The fallback is static because a reference to it is returned.
const SettingModel& Setting() {
    static const SettingModel defaults;
    const ServerNetworkManager* live = Live();
    return live && live->Setting() ? *live->Setting() : defaults;
}

// Positions count from the centre of each parent. The popup component is added before the widgets
// because their listeners capture it; it sits on the root that holds them. Object names matter
// here: labels are looked up by name below to change their font size.
UIPopupGuild& BuildGuild(SceneObject& canvas) {
    ui::RectTransform& root = Box("Guild Popup", &canvas, {1300, 900});
    Fill(root, kPanel);
    SceneObject* o = &root.gameObject();
    auto& popup = o->AddComponent<UIPopupGuild>();
    popup.titleText = RefTo(Label("Title Text", o, {800, 70}, {0, 400}, 44));
    Button("Ranking Tab Button", o, {-400, 330}, "RANKING").onClick.AddListener(popup, [&popup] { popup.OnTabButtonClicked(0); });
    ui::Text* guildTab = nullptr;
    LabelledButton("Guild Tab Button", o, {-160, 330}, guildTab, {220, 70}).onClick.AddListener(popup, [&popup] {
        popup.OnTabButtonClicked(1);
    });
    guildTab->fontSize = 30;
    popup.guildTabText = RefTo(*guildTab);
    Button("Close Button", o, {540, 400}, "X", {80, 70}).onClick.AddListener(popup, [&popup] { popup.Close(); });

    // the ranking: the player's guild over the list
    popup.myGuildRankingInfo = RefTo(ListItemMyGuildRanking::CreateAt(*o, 1200, 220));
    ui::RectTransform& ranking = Column("Ranking List", o, {1200, 540}, {0, -100});
    popup.rankingTab = RefTo(ranking.gameObject());
    popup.rankingListParent = RefTo(ranking);

    ui::RectTransform& mine = Box("My Guild Tab", o, {1240, 680}, {0, -60});
    popup.myGuildTab = RefTo(mine.gameObject());
    // no guild: the id search, REFRESH and CREATE on top, the recommended guilds at the left and the
    // chosen one's flag, name, notice and JOIN (or APPLIED, which takes the application back) at the right
    ui::RectTransform& none = Box("No Guild Group", &mine.gameObject(), {1240, 680});
    popup.noGuildGroup = RefTo(none.gameObject());
    SceneObject* n = &none.gameObject();
    ui::InputField& idField = TextField("Guild Id Field", n, {480, 64}, {-370, 290});
    idField.characterLimit = 40;
    idField.onValueChanged.AddListener(popup, [&popup](const std::string& text) { popup.OnGuildIdTextFieldValueChange(text); });
    popup.guildIdTextField = RefTo(idField);
    // RefreshRecommendGuild greys this button, and OnGuildIdTextFieldValueChange lights it once
    // the typed id is long enough.
    popup.guildSearchButton = RefTo(Button("Guild Search Button", n, {-50, 290}, "SEARCH", {150, 64}));
    popup.guildSearchButton->onClick.AddListener(popup, [&popup] { popup.OnGuildSearchButtonClicked(); });
    Button("Recommend Refresh Button", n, {120, 290}, "REFRESH", {170, 64}).onClick.AddListener(popup, [&popup] {
        popup.OnRecommendedGuildRefreshButtonClicked();
    });
    Button("Create Button", n, {500, 290}, "CREATE", {200, 64}).onClick.AddListener(popup, [&popup] { popup.OnCreateButtonClicked(); });
    popup.recommendListParent = RefTo(Column("Recommend List", n, {760, 540}, {-230, -40}));
    ui::RectTransform& chosen = Box("Selected Guild Panel", n, {400, 540}, {410, -40});
    Fill(chosen, engine::Color{0.16f, 0.16f, 0.21f, 1});
    SceneObject* c = &chosen.gameObject();
    popup.recommendedGuildFlagIcon = RefTo(Fill(Box("Selected Flag Icon", c, {100, 100}, {0, 180}), GuildFlagColor(0)));
    popup.recommendedGuildNameText = RefTo(Label("Selected Name Text", c, {380, 50}, {0, 95}, 30));
    popup.recommendedGuildNoticeText = RefTo(Label("Selected Notice Text", c, {380, 200}, {0, -40}, 22, ui::TextAnchor::UpperLeft));
    // JOIN and APPLIED share one place. RefreshSelectedRecommendedGuildInfo shows one and hides
    // the other, so a change to either button's visibility has to keep the pair in step.
    popup.guildJoinButton = RefTo(Button("Guild Join Button", c, {0, -215}, "JOIN", {220, 70}));
    popup.guildJoinButton->onClick.AddListener(popup, [&popup] { popup.OnGuildJoinButtonClicked(); });
    popup.guildAppliedButton = RefTo(Button("Guild Applied Button", c, {0, -215}, "APPLIED", {220, 70}));
    popup.guildAppliedButton->onClick.AddListener(popup, [&popup] { popup.OnCancelApplyGuildButtonClicked(); });

    // The lookups are not tested for null, so these names have to match the buttons made above,
    // and each button has to keep its label in a child called "Text".
    for (const char* name : {"Guild Search Button", "Recommend Refresh Button", "Create Button"})
        n->FindChild(name)->FindChild("Text")->GetComponent<ui::Text>()->fontSize = 30;

    // the player's guild: flag, name, id with COPY, INFO and the place on top; level, experience and
    // members under them, then the notice, the members and the foot's buttons
    ui::RectTransform& group = Box("Guild Group", &mine.gameObject(), {1240, 680});
    popup.guildGroup = RefTo(group.gameObject());
    SceneObject* g = &group.gameObject();
    popup.guildFlagImage = RefTo(Fill(Box("Guild Flag Image", g, {60, 60}, {-585, 305}), GuildFlagColor(0)));
    popup.guildNameText = RefTo(Label("Guild Name Text", g, {340, 50}, {-370, 305}, 28, ui::TextAnchor::MiddleLeft));
    popup.guildIdText = RefTo(Label("Guild Id Text", g, {380, 50}, {0, 305}, 22));
    Button("Copy Id Button", g, {260, 305}, "COPY", {120, 50}).onClick.AddListener(popup, [&popup] { popup.OnIDCoplyButtonClick(); });
    Button("Guild Info Button", g, {390, 305}, "INFO", {120, 50}).onClick.AddListener(popup, [&popup] { popup.OnGuildInfoButonClicked(); });
    for (const char* name : {"Copy Id Button", "Guild Info Button"})
        g->FindChild(name)->FindChild("Text")->GetComponent<ui::Text>()->fontSize = 28;
    popup.guildRankingText = RefTo(Label("Guild Ranking Text", g, {160, 50}, {540, 305}, 28));
    popup.guildLevelValueText = RefTo(Label("Guild Level Text", g, {140, 40}, {-550, 252}, 26, ui::TextAnchor::MiddleLeft));
    popup.guildExpSlider = RefTo(GuildGauge("Guild Exp Slider", g, {300, 24}, {-300, 252}));
    // The bar is for display only; a slider left interactable could be dragged.
    popup.guildExpSlider->SetInteractable(false);
    popup.guildExpText = RefTo(Label("Guild Exp Text", g, {200, 40}, {-40, 252}, 24, ui::TextAnchor::MiddleLeft));
    popup.guildMemberCountText = RefTo(Label("Guild Member Count Text", g, {160, 40}, {120, 252}, 24, ui::TextAnchor::MiddleLeft));
    popup.guildNoticeText = RefTo(Label("Guild Notice Text", g, {1200, 36}, {0, 212}, 24, ui::TextAnchor::MiddleLeft));
    popup.memberListParent = RefTo(Column("Member List", g, {1200, 380}, {0, 0}));
    // the foot: the donations, then the master's buttons, and LEAVE in DELETE's place for a member
    auto foot = [&popup, g](const char* name, float x, const std::string& text, void (UIPopupGuild::*handler)()) {
        ui::Button& button = Button(name, g, {x, -290}, text, kFootButton);
        button.gameObject().FindChild("Text")->GetComponent<ui::Text>()->fontSize = kFootFont;
        button.onClick.AddListener(popup, [&popup, handler] { (popup.*handler)(); });
        return RefTo(button.gameObject());
    };
    popup.freeDonateButton = foot("Free Donate Button", -525, "FREE DONATE", &UIPopupGuild::OnFreeDonateButtonClicked);
    popup.donateButton = foot("Donate Button", -315, "DONATE", &UIPopupGuild::OnDonateButtonClicked);
    popup.guildSettingButton = foot("Guild Setting Button", -105, "SETTINGS", &UIPopupGuild::OnGuildSettingButtonClicked);
    popup.kickListButton = foot("Kick List Button", 105, "KICK LIST", &UIPopupGuild::OnGuildKickListButtonClicked);
    popup.applicantButton = foot("Applicant Button", 315, "APPLICANTS", &UIPopupGuild::OnApplicantButtonClicked);
    // The dot's place is counted from the button's centre: 200 / 2 - 14 is 86 and 70 / 2 - 14 is
    // 21, its upper right corner. It takes no raycasts, so a tap on it still reaches the button.
    ui::RectTransform& alert = Box("Applicant List Alert", popup.applicantButton.get(), {22, 22},
                                   {kFootButton.x / 2 - 14, kFootButton.y / 2 - 14});
    Fill(alert, engine::Color{0.9f, 0.15f, 0.15f, 1}).raycastTarget = false;
    popup.applicantListAlert = RefTo(alert.gameObject());
    // DISBAND and LEAVE stand in the same place; RefreshMyGuildInfo shows the first to the master
    // and the second to other members.
    popup.deleteGuildButton = foot("Delete Guild Button", 525, "DISBAND", &UIPopupGuild::OnGuildDeleteButtonClicked);
    popup.leaveButton = foot("Leave Button", 525, "LEAVE", &UIPopupGuild::OnLeaveButtonClicked);

    Button("Raid Tab Button", o, {80, 330}, "RAID").onClick.AddListener(popup, [&popup] { popup.OnTabButtonClicked(2); });
    ui::RectTransform& raid = Box("Guild Raid Tab", o, {1240, 680}, {0, -60});
    popup.guildRaidTab = RefTo(raid.gameObject());
    SceneObject* r = &raid.gameObject();
    popup.guildRaidMyGuildNameText = RefTo(Label("Guild Raid Name Text", r, {620, 50}, {-220, 300}, 32, ui::TextAnchor::MiddleLeft));
    popup.guildRaidMyGuildScoreText = RefTo(Label("Guild Raid Score Text", r, {400, 50}, {-260, 250}, 28, ui::TextAnchor::MiddleLeft));
    popup.leftTimeInfoText = RefTo(Label("Left Time Info Text", r, {800, 50}, {-220, 200}, 24, ui::TextAnchor::MiddleLeft));
    ui::Text* createLabel = nullptr;
    ui::Button& create = LabelledButton("Raid Create Button", r, {480, 280}, createLabel, {260, 80});
    createLabel->fontSize = 28;
    popup.newCreateButton = RefTo(create);
    // The count has no text of its own: RefreshGuildRaid writes it into the create button's label.
    popup.newLeftCreateCountText = RefTo(*createLabel);
    create.onClick.AddListener(popup, [&popup] { popup.OnCreateRaidButtonClicked(); });
    Button("Info Button", r, {480, 190}, "INFO", {260, 70}).onClick.AddListener(popup, [&popup] { popup.OnInfoButtonClicked(); });
    // a guildmate's room, by the number its raid screen shows
    popup.raidIdInput = RefTo(TextField("Raid Id Field", r, {160, 70}, {410, 100}));
    Button("Raid Join Button", r, {560, 100}, "JOIN", {120, 70}).onClick.AddListener(popup, [&popup] { popup.OnJoinRaidButtonClicked(); });
    // the guild's flag beside its name; the members by raid score under them, scrolling past six
    popup.guildRaidFlagImage = RefTo(Fill(Box("Guild Raid Flag Image", r, {60, 60}, {-585, 300}), GuildFlagColor(0)));
    popup.guildRaidFlagImage->raycastTarget = false;
    // Rows go into the scroll view's content and not the view itself, so the content is what is
    // kept.
    popup.guildMemberRankingListParent = ScrollList("Member Ranking List", r, {kMemberRankingWidth, 480}, {-310, -90}, 6).content;
    popup.largeChatTextArea = RefTo(Label("Guild Chat Text", r, {600, 400}, {310, -50}, 22, ui::TextAnchor::LowerLeft));
    popup.largeChatTextArea->richText = true; // the room's lines carry their colours; players' lines come stripped
    popup.chatInput = RefTo(TextField("Guild Chat Field", r, {460, 70}, {240, -295}));
    Button("Send Button", r, {540, -295}, "SEND", {120, 70}).onClick.AddListener(popup, [&popup] { popup.OnSendButtonClicked(); });
    raid.gameObject().SetActive(false);

    Button("Relic Tab Button", o, {320, 330}, "RELICS").onClick.AddListener(popup, [&popup] { popup.OnTabButtonClicked(3); });
    ui::RectTransform& relics = Column("Guild Relic Tab", o, {1200, 620}, {0, -60});
    popup.guildRelicTab = RefTo(relics.gameObject());
    popup.guildRelicListParentTransform = RefTo(relics);
    relics.gameObject().SetActive(false);
    o->SetActive(false);
    return popup;
}

// An unset reference or an object already gone is passed over, so refreshes can run on a popup
// that is only partly there.
void Shown(const engine::Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->SetActive(shown);
}

// The foot's buttons are kept as plain objects, so the button component is looked up on each call;
// an object without one is left as it is.
void Interactable(const engine::Ref<SceneObject>& object, bool on) {
    if (ui::Button* button = object ? object->GetComponent<ui::Button>() : nullptr) button->SetInteractable(on);
}

} // namespace

// The callbacks copy the Ref and test it on each call, so they may outlive the popup. The raid's
// opener is set only if the controller already exists, so the controller has to come before these
// screens; the guild callbacks are static and do not need it.
void BuildGuildScreens(SceneObject& canvas) {
    engine::Ref<UIPopupGuild> guild(BuildGuild(canvas));
    if (OutgameController* controller = Controller())
        OutgameControllerRaid::Of(*controller).openGuildScreen = [guild](int32_t tab) {
            if (UIPopupGuild* p = guild.get()) {
                // An open popup only changes its tab; opening it again would also empty the chat
                // text.
                if (p->gameObject().activeSelf()) p->ShowTab(tab);
                else p->OpenWithValues(tab);
            }
        };
    BuildGuildSettingScreens(canvas);
    BuildGuildListScreens(canvas);
    OutgameGuild::Screens& s = OutgameGuild::screens;
    s.openGuildPopup = [guild](int tab) {
        if (UIPopupGuild* p = guild.get()) p->OpenWithValues(tab);
    };
    // This goes through the tab button's path and so fetches fresh data, whereas openGuildPopup
    // shows what is already loaded.
    s.selectGuildTab = [guild](int tab) {
        if (UIPopupGuild* p = guild.get(); p && p->gameObject().activeSelf()) p->OnTabButtonClicked(tab);
    };
    s.refreshMyGuildInfo = [guild] {
        if (UIPopupGuild* p = guild.get(); p && p->gameObject().activeSelf()) p->RefreshMyGuildInfo();
    };
    s.refreshRecommendGuild = [guild] {
        if (UIPopupGuild* p = guild.get(); p && p->gameObject().activeSelf()) p->RefreshRecommendGuild();
    };
}

// The checks run in order and the first that fails ends the press: the screen's cooldown, the
// platform's switch, a second tap within 500 ms, and the player's stage. The right-top content is
// hidden only after the last one, so a refusal leaves the main screen as it was.
void OpenGuildFromMainScreen(UIViewMain& view) {
    if (view.BlockButtonIfCoolNotPassed()) return;
    UIManager* ui = UIManager::Instance();
    const SettingModel& setting = Setting();
    const bool open = ApplicationEx::platform() == APP_PLATFORM::iOS ? setting.IsGuildiOSOpen : setting.IsGuildAndroidOpen;
    if (!open) {
        if (ui) ui->ShowAlert(UiText("message_coming_soon"));
        return;
    }
    if (UIViewMain::BlockIfWithin500(view.lastGuildClickTimeStampMilliseconds)) return;
    const ServerNetworkManager* live = Live();
    // A user not yet loaded counts as stage 0 and is turned away like a new player.
    const int32_t stage = live && live->User() ? live->User()->StageProgress : 0;
    if (stage < setting.GuildOpenStageProgress) {
        // The alert names the needed stage as a world and a stage in it, both counted from 1. With
        // 100 stages a world and a setting of 152, n is 150, which reads as world 2, stage 51. The
        // max keeps an unset world size from dividing by zero.
        const int32_t perWorld = std::max<int32_t>(1, Setting().MaxStageInWorld);
        const int32_t n = setting.GuildOpenStageProgress - 2;
        if (ui) ui->ShowAlert(Format(UiText("message_need_stage_progress"), n / perWorld + 1, n % perWorld + 1));
        return;
    }
    view.HideRightTopContent();
    if (OutgameController* controller = Controller()) OutgameGuild::ShowGuildPopup(*controller);
}

// ---- the guild popup -----------------------------------------------------------------------------------

void UIPopupGuild::Open() { Debug::LogWarning("UIPopupGuild shouldn't be open without parameters"); }

// Shows a tab straight from the loaded data, with no request. The kept chat log is emptied along
// with its label, because Update compares the log with the chat manager's to decide whether the
// label is out of date.
void UIPopupGuild::OpenWithValues(int tabId) {
    UIPopup::Open();
    SetLabel(titleText, UiText("title_guild") + (Setting().IsGuildBeta ? " (BETA)" : ""));
    SetLabel(largeChatTextArea, "");
    previousChatLog.clear();
    ShowTab(tabId);
}

// currentTabId is set first because Refresh and Update go by it. Ids run from 0 to 3; another
// value would hide all the panels while Refresh still filled the relic list.
void UIPopupGuild::ShowTab(int tabId) {
    currentTabId = tabId;
    Shown(rankingTab, tabId == 0);
    if (ListItemMyGuildRanking* own = myGuildRankingInfo.get()) own->gameObject().SetActive(tabId == 0);
    Shown(myGuildTab, tabId == 1);
    Shown(guildRaidTab, tabId == 2);
    Shown(guildRelicTab, tabId == 3);
    Refresh();
}

// The old tab stays up until the reply is in, so a slow or failed fetch does not leave an empty
// panel. Moving to the ranking, to the player's guild or to the relics as a guild member also
// leaves the guild raid.
void UIPopupGuild::OnTabButtonClicked(int tabId) {
    OutgameController* controller = Controller();
    const ServerNetworkManager* live = Live();
    if (!controller || !live) return;
    OutgameControllerRaid& raid = OutgameControllerRaid::Of(*controller);
    engine::Ref<UIPopupGuild> self(*this);
    auto show = [self](int tab) {
        if (UIPopupGuild* p = self.get()) p->ShowTab(tab);
    };
    // The guild tab has two forms, and this decides which data is asked for: the guild's own, or
    // the recommended guilds.
    const bool inGuild = !live->GuildData().GuildManagementData.GuildId.empty();
    switch (tabId) {
    case 0:
        raid.LeaveGuildRaid();
        OutgameGuild::GetGuildRankingList(*controller, [show] { show(0); });
        return;
    case 1:
        if (!inGuild) {
            OutgameGuild::GetGuildRecommendation(*controller, [self, show](int32_t joinWait) {
                // A player still waiting to join a guild gets a toast with the time left, and the
                // tab does not change.
                UIPopupGuild* p = self.get();
                if (p && joinWait > 0) return p->ShowGuildJoinCoolTime(joinWait);
                show(1);
            });
            return;
        }
        raid.LeaveGuildRaid();
        OutgameGuild::GetGuildData(*controller, false, [show] { show(1); });
        return;
    case 2:
        // the guild is reloaded first; the controller opens the tab once the guild raid's data is in
        raid.GetGuildDataForRaid([] {
            OutgameController* oc = Controller();
            const ServerNetworkManager* backend = Live();
            if (!oc || !backend) return;
            // Membership is tested on the reloaded data, as the player may have been put out of
            // the guild since the last load. The controller and the backend are looked up again
            // too, because time has passed since the press.
            if (backend->MyGuildId().empty()) {
                if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UiText("message_guild_raid_enter_failed"));
                return;
            }
            OutgameControllerRaid& r = OutgameControllerRaid::Of(*oc);
            // The present guild raid is left before the new entry, so the entry starts from a
            // clean state.
            r.LeaveGuildRaid();
            r.EnterGuildRaid(false);
        });
        return;
    // The relics need no request: the balance table and the owned relics are already held, so the
    // tab shows at once.
    default:
        if (inGuild) raid.LeaveGuildRaid();
        ShowTab(3);
    }
}

// ---- the relic tab -------------------------------------------------------------------------------------

void UIPopupGuild::RefreshGuildShop() {
    // The rows go before the checks, so missing data leaves an empty list and not an outdated one.
    ClearRows(guildRelicListParentTransform);
    ui::RectTransform* list = guildRelicListParentTransform.get();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const ServerNetworkManager* live = Live();
    if (!list || !balance || !live) return;
    for (const auto& row : balance->GuildRelicInfoList) {
        if (!row) continue;
        const auto& owned = live->GuildRelicData.GuildRelicList;
        // The balance table sets which rows exist and in what order; the player's own list only
        // adds the level. A relic the player lacks still gets a row.
        const auto relic = std::find_if(owned.begin(), owned.end(), [&](const GuildRelicModel& r) { return r.Id == row->Id; });
        const bool isOwned = relic != owned.end();
        // A relic not owned shows the effect it would have at level 1.
        const int32_t level = isOwned ? relic->Level : 1;
        // Either sign is enough: the relic's own flag, or a level that has reached the table's
        // limit, such as 10 of 10.
        const bool max = isOwned && (relic->IsMaxLevel || level >= row->MaxLevel);
        // The effect flag stays off, as filling the tab must not bring up a toast for each relic.
        ListItemGuildRelic::Create(*list).UpdateEntity(row->Id, level, row->Price, isOwned, max, false);
    }
}

// Every row is updated, not just the target: an upgrade spends tokens, so other relics may no
// longer be affordable. Only the target plays the effect. The rows are changed in place and not
// rebuilt, so each finds its relic by the id it keeps.
void UIPopupGuild::RefreshTargetGuildRelic(const std::string& relicId, bool isShowUpgradeEffect) {
    ui::RectTransform* list = guildRelicListParentTransform.get();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const ServerNetworkManager* live = Live();
    if (!list || !balance || !live) return;
    for (const auto& child : list->gameObject().children()) {
        ListItemGuildRelic* item = child->IsDestroyed() ? nullptr : child->GetComponent<ListItemGuildRelic>();
        if (!item) continue;
        int32_t price = 0;
        for (const auto& row : balance->GuildRelicInfoList)
            if (row && row->Id == item->Id()) price = row->Price;
        const auto& owned = live->GuildRelicData.GuildRelicList;
        const auto relic = std::find_if(owned.begin(), owned.end(), [&](const GuildRelicModel& r) { return r.Id == item->Id(); });
        // here the relic's own flag alone says it is at its last level
        if (relic != owned.end())
            item->UpdateEntity(item->Id(), relic->Level, price, true, relic->IsMaxLevel, isShowUpgradeEffect && item->Id() == relicId);
        else
            item->UpdateEntity(item->Id(), 1, price, false, false, false);
    }
}

// Sends are spaced by whole seconds. After a send at second 10, a press at 11 leaves 1 and waits,
// while at 12 nothing is left and it goes out. Since fractions are cut off, the real gap is more
// than one second and at most two. A press that comes too early is held back, not dropped.
void UIPopupGuild::OnGuildRelicUpgrade(const std::string& targetId, bool isUnlock) {
    const auto now = static_cast<int32_t>(engine::Time::realtimeSinceStartup());
    if (lastUpgradeTime + 2 - now > 0) {
        StartCoroutine(WaitForCooldownThenUpgrade(targetId, isUnlock));
        return;
    }
    OutgameController* controller = Controller();
    // Nothing is sent without a controller, so the guard's time is left alone as well.
    if (!controller) return;
    engine::Ref<UIPopupGuild> self(*this);
    OutgameGuild::UpgradeGuildRelic(*controller, targetId, isUnlock, [self, targetId] {
        if (UIPopupGuild* p = self.get()) p->RefreshTargetGuildRelic(targetId, true);
    });
    // the guard counts from the send, not the reply
    lastUpgradeTime = now;
}

// The id is taken by value: the caller's string belongs to a row, and the wait runs on over later
// frames when that row may be gone.
engine::Routine UIPopupGuild::WaitForCooldownThenUpgrade(std::string targetId, bool isUnlock) {
    UIManager* ui = UIManager::Instance();
    if (ui) ui->ShowCanvas("Loading Canvas");
    // The time left is worked out anew each frame from lastUpgradeTime, so a send made meanwhile
    // makes this wait longer.
    auto left = [this] { return std::max(lastUpgradeTime + 2 - static_cast<int32_t>(engine::Time::realtimeSinceStartup()), 0); };
    while (left() > 0) co_await engine::NextFrame();
    // The manager is looked up again because it may have gone while the routine waited.
    if ((ui = UIManager::Instance())) ui->HideCanvas("Loading Canvas");
    // This passes the guard once more. If two presses were waiting, the first sends and stamps the
    // time, and the second starts another wait.
    OnGuildRelicUpgrade(targetId, isUnlock);
}

// Nothing happens while CanClose refuses. Otherwise the guild raid is left and the main screen
// gets back the right-top content that OpenGuildFromMainScreen hid, with the guild token amount
// switched off.
void UIPopupGuild::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (OutgameController* controller = Controller()) OutgameControllerRaid::Of(*controller).LeaveGuildRaid();
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->Refresh();
        view->SetGuildTokenAmountInfoActive(false);
        view->ShowRightTopContent();
    }
}

// Closes the popup as Close does, but leaves the token amount and the right-top content as they
// are, for a caller that handles them itself.
void UIPopupGuild::CloseWithOutShowRightTopContent() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (OutgameController* controller = Controller()) OutgameControllerRaid::Of(*controller).LeaveGuildRaid();
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

// ---- the guild raid tab --------------------------------------------------------------------------------

void UIPopupGuild::RefreshGuildRaid() {
    // Marks when the tab was last filled; OnCreateRaidButtonClicked measures the age of the data
    // from here.
    lastUIPopupActivatedTimeStampMilliseconds = UIViewMain::NowMilliseconds();
    const ServerNetworkManager* live = Live();
    if (!live) return;
    const GuildRaidModel& raid = live->guildRaidData;
    SetLabel(newLeftCreateCountText, Format(UiText("button_raid_create"), raid.DailyLimitLeft));
    // The greyed button is also how the create step learns, after a reload, that no entries are
    // left today.
    if (ui::Button* create = newCreateButton.get()) create->SetInteractable(raid.DailyLimitLeft > 0);
    SetLabel(leftTimeInfoText, GetPlayLimitText());
    SetLabel(guildRaidMyGuildNameText, live->GuildData().GuildManagementData.GuildName);
    SetLabel(guildRaidMyGuildScoreText, std::to_string(raid.Score));
    if (ui::Image* flag = guildRaidFlagImage.get()) flag->color = GuildFlagColor(live->GuildData().GuildManagementData.GuildFlagIndex);
    ClearRows(guildMemberRankingListParent);
    if (ui::RectTransform* list = guildMemberRankingListParent.get()) {
        // A copy is sorted, since the backend's list is read-only here.
        std::vector<ArenaRankModel> ranks = raid.rankList;
        std::stable_sort(ranks.begin(), ranks.end(), [](const ArenaRankModel& a, const ArenaRankModel& b) { return a.score > b.score; });
        int32_t rank = 0;
        // Places are counted out from 1, so equal scores get different places in the order
        // received: 50, 70, 50 become 70 at 1, then the two 50s at 2 and 3. The name is passed
        // twice because both name fields of this row are one cell.
        for (const ArenaRankModel& member : ranks)
            ListItemGuildRanking::CreateMember(list->gameObject(), kMemberRankingWidth).UpdateEntity(++rank, member.score, member.name, member.name);
    }
    RefreshTab();
    RefreshChatText();
}

// The window takes in its first minute but not its end. With both offsets at 30 it runs from
// minute 30 to 1409 of the day's 1440: 00:29 is refused, 00:30 and 23:29 are allowed, 23:30 is
// refused.
bool UIPopupGuild::InPlayWindow(int32_t utcMinuteOfDay, const SettingModel& setting) {
    return utcMinuteOfDay >= setting.GuildRaidPlusOffsetMinute && utcMinuteOfDay < 1440 - setting.GuildRaidMinusOffsetMinute;
}

// The offset and the settings are arguments, so the text can be worked out for a chosen time zone
// without a popup.
std::string UIPopupGuild::PlayLimitText(std::chrono::seconds off, const SettingModel& setting) {
    return PlayWindowText(off, setting.GuildRaidPlusOffsetMinute, setting.GuildRaidMinusOffsetMinute);
}

std::string UIPopupGuild::GetPlayLimitText() const {
    return PlayLimitText(Timer::LocalOffset(LocalTime{Timer::NowUTC().time_since_epoch()}), Setting());
}

// Returns true when the raid is shut, and has then shown the alert itself, so callers just return.
// The remainder by one day gives the time since midnight in UTC, which is what InPlayWindow
// expects, not the player's local time.
bool UIPopupGuild::RefusedOutsidePlayWindow() const {
    const auto sinceMidnight = Timer::NowUTC().time_since_epoch() % std::chrono::days(1);
    const auto minute = static_cast<int32_t>(std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count());
    if (InPlayWindow(minute, Setting())) return false;
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(GetPlayLimitText());
    return true;
}

// The checks go from cheap to specific: a second tap is dropped silently, then the play window,
// then the room number.
void UIPopupGuild::OnJoinRaidButtonClicked() {
    if (UIViewMain::BlockIfWithin500(lastRaidJoinClickTimeStampMilliseconds)) return;
    if (RefusedOutsidePlayWindow()) return;
    const std::string raidId = raidIdInput ? raidIdInput->text() : std::string();
    // Length counts characters and not bytes. An id that is not four long cannot name a room, so
    // it is answered like a raid that is not open, without a request.
    if (engine::utf8::Length(raidId) != 4) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UiText("message_raid_not_open"));
        return;
    }
    if (OutgameController* controller = Controller()) OutgameControllerRaid::Of(*controller).JoinGuildRaid(raidId);
}

void UIPopupGuild::OnCreateRaidButtonClicked() {
    const double now = UIViewMain::NowMilliseconds();
    // A refused tap does not move the stamp, so quick taps are measured from the last accepted one
    // and cannot keep the button blocked.
    if (now - lastRaidCreatClickTimeStampMilliseconds < 500) return;
    lastRaidCreatClickTimeStampMilliseconds = now;
    if (RefusedOutsidePlayWindow()) return;
    OutgameController* controller = Controller();
    if (!controller) return;
    OutgameControllerRaid& raid = OutgameControllerRaid::Of(*controller);
    // The setting is in seconds and the stamps in milliseconds: at 60, data older than 60000 ms
    // counts as stale. The factor is a double, so a large setting does not overflow.
    if (now - lastUIPopupActivatedTimeStampMilliseconds > Setting().UIPopupRefreshSecond * 1000.0) {
        // a stale tab is reloaded first: the day's entries may be gone
        engine::Ref<UIPopupGuild> self(*this);
        raid.EnterGuildRaid(false, [self] {
            // The raid is created only if the popup is still there and its button still lit,
            // because RefreshGuildRaid greys the button when no entries are left.
            UIPopupGuild* popup = self.get();
            OutgameController* oc = Controller();
            if (popup && oc && popup->newCreateButton && popup->newCreateButton->interactable())
                OutgameControllerRaid::Of(*oc).CreateGuildRaid(1);
        });
        return;
    }
    raid.CreateGuildRaid(1);
}

// Puts together three texts: the play times with the local offset, then the token numbers and the
// experience numbers from the settings.
void UIPopupGuild::OnInfoButtonClicked() {
    const SettingModel& setting = Setting();
    std::chrono::seconds off = Timer::LocalOffset(LocalTime{Timer::NowUTC().time_since_epoch()});
    const char* key = "message_guild_raid_info_6";
    // An offset of an hour or more behind UTC is turned into a time of day, with another text to
    // go with it: -5 hours becomes 19 hours.
    if (off <= -std::chrono::hours(1)) {
        key = "message_guild_raid_info_7";
        off += std::chrono::hours(24);
    }
    const std::string offText = timespan::Text(off);
    // The offset is argument 0 and the settings' numbers follow from 1, so the order in
    // GuildRaidInfoList has to match the places in the text.
    std::vector<FormatArg> args{offText};
    for (int32_t v : setting.GuildRaidInfoList) args.emplace_back(v);
    auto formatted = [](const char* k, const std::vector<int32_t>& list) {
        std::vector<FormatArg> values(list.begin(), list.end());
        return FormatArgs(UiText(k), values);
    };
    const std::string text = FormatArgs(UiText(key), args) + "\n\n" +
                             formatted("message_guild_raid_info_8", setting.GuildRaidTokenInfoList) + "\n\n" +
                             formatted("message_guild_raid_info_9", setting.GuildRaidExpInfoList);
    if (OutgameController* controller = Controller()) controller->ShowGenericInfo(text);
}

void UIPopupGuild::RefreshChatText() {
    // The log is kept along with the label because Update compares against it; setting one without
    // the other would cause needless redraws or hide new lines. Without a chat manager both stay
    // as they are.
    if (const ChatManager* chat = ChatManager::Instance()) {
        previousChatLog = chat->ChatLogGuild;
        SetLabel(largeChatTextArea, chat->ChatLogGuild);
    }
}

// Looks for new guild chat twice a second instead of comparing the whole log each frame. The time
// gathers only on the raid tab, and the label is written only when the log has changed.
void UIPopupGuild::Update() {
    if (currentTabId != 2) return;
    passed += engine::Time::deltaTime();
    if (passed < 0.5f) return;
    passed = 0;
    const ChatManager* chat = ChatManager::Instance();
    if (gameObject().activeInHierarchy() && chat && chat->ChatLogGuild != previousChatLog) RefreshChatText();
}

// The field is emptied only after the message is handed over, so a player who is refused keeps the
// typed text. An empty field is dropped without an alert.
void UIPopupGuild::OnSendButtonClicked() {
    ui::InputField* field = chatInput.get();
    if (!field || field->text().empty()) return;
    const ServerNetworkManager* live = Live();
    if (live && live->IsChatBanned()) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UiText("message_chat_banned"));
        return;
    }
    ChatManager* chat = ChatManager::Instance();
    if (!chat) return;
    chat->SendChatTextMessageToGuild(chat->MakeMessageBody(field->text()));
    field->SetText("");
}

void UIPopupGuild::ClearRows(const Ref<engine::ui::RectTransform>& parent) { ClearGuildRows(parent); }

// The one place that ties a tab id to its filler. On tab 1 the guild id decides between the two
// groups; with no backend the call goes to RefreshMyGuildInfo, which returns at once.
void UIPopupGuild::Refresh() {
    switch (currentTabId) {
    case 0: return RefreshGuildRanking();
    case 1: {
        const ServerNetworkManager* live = Live();
        if (live && live->GuildData().GuildManagementData.GuildId.empty()) return RefreshRecommendGuild();
        return RefreshMyGuildInfo();
    }
    case 2: return RefreshGuildRaid();
    default: return RefreshGuildShop();
    }
}

// The tab's caption depends on membership, which can change on other screens, so the refreshes of
// the ranking, guild and raid tabs end up calling this.
void UIPopupGuild::RefreshTab() {
    const ServerNetworkManager* live = Live();
    SetLabel(guildTabText, UiText(live && !live->MyGuildId().empty() ? "button_tab_guild_info" : "button_tab_guild_search"));
}

void UIPopupGuild::RefreshGuildRanking() {
    const ServerNetworkManager* live = Live();
    if (!live) return;
    const GuildModel& guild = live->GuildData();
    if (ListItemMyGuildRanking* own = myGuildRankingInfo.get()) {
        // The zeros and empty names are fillers: the last argument makes the row show its no-guild
        // panel instead.
        if (live->MyGuildId().empty()) own->UpdateEntity(0, 0, "", "", false);
        else own->UpdateEntity(guild.Ranking, guild.RankingScore, guild.GuildManagementData.GuildName, guild.GuildMasterName, true);
    }
    ClearRows(rankingListParent);
    // The place comes from the ranking entry itself and is not counted out here, unlike in the
    // raid tab's member list.
    if (ui::RectTransform* list = rankingListParent.get())
        for (const GuildRankModel& rank : live->GuildRankList())
            ListItemGuildRanking::Create(*list).UpdateEntity(rank.Position, rank.Score, rank.GuildName, rank.GuildMasterName);
    RefreshTab();
}

namespace {

// The ids in the application list are raised to upper case before the comparison, but guildId is
// taken as it is, so it has to come in upper case: a listed "ab12" matches "AB12". Only a to z are
// changed, so the result does not depend on the locale.
bool HasApplied(const GuildModel& guild, const std::string& guildId) {
    for (const std::string& id : guild.GuildApplyData.ApplyGuildList) {
        std::string upper = id;
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        if (upper == guildId) return true;
    }
    return false;
}

} // namespace

// Starts the no-guild group afresh: the choice is dropped, the search field emptied and the rows
// rebuilt from the loaded recommendations. The choice has to go because its guild may not be in
// the new list.
void UIPopupGuild::RefreshRecommendGuild() {
    Shown(guildGroup, false);
    Shown(noGuildGroup, true);
    RefreshSelectedRecommendedGuildInfo(nullptr);
    // The text is set without its listener, so the search button has to be greyed by hand on the
    // next line.
    if (ui::InputField* field = guildIdTextField.get()) field->SetTextWithoutNotify("");
    if (ui::Button* search = guildSearchButton.get()) search->SetInteractable(false);
    ClearRows(recommendListParent);
    const ServerNetworkManager* live = Live();
    ui::RectTransform* list = recommendListParent.get();
    if (live && list) {
        const GuildModel& guild = live->GuildData();
        // A guild the player has applied to gets a row marked as not available, which is the last
        // argument.
        for (const GuildRecommendationModel& g : guild.RecommendedGuildData.GuildDataList)
            ListItemRecommendedGuild::Create(*list).UpdateEntity(
                g.GuildId, g.GuildRanking, g.GuildLevel, g.GuildFlagIndex, g.GuildName, g.GuildNotice,
                g.GuildRequiredStageProgress, g.GuildMemberCount, g.MaxMemeberCount(Setting()), g.IsPrivate,
                !HasApplied(guild, g.GuildId));
    }
    RefreshTab();
}

// Looks the tapped guild up by id in the loaded list. An id no longer there gives null, which
// empties the panel just as having no choice does.
void UIPopupGuild::OnRecommendedGuildSelected(const std::string& guildId) {
    const ServerNetworkManager* live = Live();
    const GuildRecommendationModel* found = nullptr;
    if (live)
        for (const GuildRecommendationModel& g : live->GuildData().RecommendedGuildData.GuildDataList)
            if (g.GuildId == guildId) {
                found = &g;
                break;
            }
    RefreshSelectedRecommendedGuildInfo(found);
}

// Null means no choice: the panel shows a dash and a greyed JOIN, and the stored guild is cleared
// so that joining and cancelling do nothing. Otherwise the panel is filled and one of JOIN and
// APPLIED is shown.
void UIPopupGuild::RefreshSelectedRecommendedGuildInfo(const GuildRecommendationModel* guild) {
    ui::Button* join = guildJoinButton.get();
    ui::Button* applied = guildAppliedButton.get();
    if (!guild) {
        selectedRecommendedGuild.reset();
        if (ui::Image* flag = recommendedGuildFlagIcon.get()) flag->gameObject().SetActive(false);
        SetLabel(recommendedGuildNameText, "-");
        SetLabel(recommendedGuildNoticeText, "");
        if (join) {
            join->gameObject().SetActive(true);
            join->SetInteractable(false);
        }
        if (applied) applied->gameObject().SetActive(false);
        return;
    }
    // A copy is kept, not the pointer: it points into the backend's list, which a reload may
    // replace before the player presses JOIN.
    selectedRecommendedGuild = *guild;
    if (ui::Image* flag = recommendedGuildFlagIcon.get()) {
        flag->gameObject().SetActive(true);
        flag->color = GuildFlagColor(guild->GuildFlagIndex);
    }
    SetLabel(recommendedGuildNameText, guild->GuildName);
    SetLabel(recommendedGuildNoticeText, guild->GuildNotice);
    const ServerNetworkManager* live = Live();
    // Only a private guild can be in the applied state; for an open one the button stays JOIN even
    // if its id is in the application list.
    const bool isApplied = guild->IsPrivate && live && HasApplied(live->GuildData(), guild->GuildId);
    if (join) {
        join->SetInteractable(true);
        join->gameObject().SetActive(!isApplied);
    }
    if (applied) applied->gameObject().SetActive(isApplied);
}

void UIPopupGuild::OnGuildJoinButtonClicked() {
    OutgameController* controller = Controller();
    if (controller && selectedRecommendedGuild)
        OutgameGuild::JoinGuild(*controller, selectedRecommendedGuild->GuildId, selectedRecommendedGuild->IsPrivate);
}

void UIPopupGuild::OnCancelApplyGuildButtonClicked() {
    OutgameController* controller = Controller();
    if (controller && selectedRecommendedGuild) OutgameGuild::CancelApplyGuild(*controller, selectedRecommendedGuild->GuildId);
}

// Spaces do not count towards the length, and the length is in characters, not bytes: 14 letters
// and three spaces fail, 15 letters pass. This only decides whether a search is worth sending, not
// whether such a guild exists.
bool UIPopupGuild::IsSearchableGuildId(const std::string& text) {
    if (!nickname::HasOnlyNameCharacters(text)) return false;
    std::string packed;
    for (char ch : text)
        if (ch != ' ') packed += ch;
    return !packed.empty() && engine::utf8::Length(packed) >= 15;
}

void UIPopupGuild::OnGuildIdTextFieldValueChange(const std::string& text) {
    if (ui::Button* search = guildSearchButton.get()) search->SetInteractable(IsSearchableGuildId(text));
}

void UIPopupGuild::OnGuildSearchButtonClicked() {
    OutgameController* controller = Controller();
    // The id is not tested again, because the button is lit only while the typed text passes
    // IsSearchableGuildId.
    if (controller && guildIdTextField) OutgameGuild::GetGuildWithId(*controller, guildIdTextField->text());
}

void UIPopupGuild::OnRecommendedGuildRefreshButtonClicked() {
    OutgameController* controller = Controller();
    if (!controller) return;
    engine::Ref<UIPopupGuild> self(*this);
    // The join wait in the reply is ignored: the player is already on this tab, so the new list
    // shows even during a wait, whereas a press on the tab button would give the toast instead.
    OutgameGuild::GetGuildRecommendation(*controller, [self](int32_t) {
        if (UIPopupGuild* p = self.get()) p->RefreshRecommendGuild();
    });
}

// Hours run on past a day instead of turning into days: 5025 reads "01:23:45" and 90061 reads
// "25:01:01". The hours get their leading zero below 36000 seconds, which is ten hours. The time
// must not be negative; ShowGuildJoinCoolTime filters that.
std::string UIPopupGuild::JoinCoolTimeText(int32_t timeLeft) {
    const int32_t hours = timeLeft / 3600, minutes = timeLeft % 3600 / 60, seconds = timeLeft % 60;
    auto two = [](int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    const std::string h = (timeLeft < 36000 ? "0" : "") + std::to_string(hours);
    return Format("{0}:{1}:{2}", h, two(minutes), two(seconds));
}

void UIPopupGuild::ShowGuildJoinCoolTime(int32_t timeLeft) {
    if (timeLeft <= 0) return;
    if (OutgameController* controller = Controller())
        controller->ShowToast(Format(UiText("message_info_left_time_rejoin_guild"), JoinCoolTimeText(timeLeft)));
}

void UIPopupGuild::OnGuildInfoButonClicked() {
    const SettingModel& setting = Setting();
    // The setting is in seconds and the text takes whole hours, so 86400 reads 24 and a part of an
    // hour is dropped.
    const std::string text = Format(UiText("message_guild_info_2"), setting.GuilFunctionCoolTime / 3600) + "\n\n" +
                             Format(UiText("message_guild_info_3"), setting.FreeDonateEXPReward) + "\n\n" +
                             UiText("message_guild_info");
    if (OutgameController* controller = Controller()) controller->ShowGenericInfo(text);
}

void UIPopupGuild::OnIDCoplyButtonClick() {
    const ServerNetworkManager* live = Live();
    if (!live) return;
    engine::Clipboard::SetText(live->MyGuildId());
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UiText("message_copy_id"));
}

// Fills the guild group from the loaded data, and decides from the player's role, the guild's
// level and the day's limits which foot buttons show. It also runs after changes made elsewhere,
// so it sets both groups' visibility itself and does not rely on the tab switch.
void UIPopupGuild::RefreshMyGuildInfo() {
    const ServerNetworkManager* live = Live();
    if (!live) return;
    Shown(guildGroup, true);
    Shown(noGuildGroup, false);
    ClearRows(memberListParent);
    const GuildModel& guild = live->GuildData();
    const GuildManagementModel& m = guild.GuildManagementData;
    const std::string own = live->User() ? live->User()->PlayerId : std::string();
    // A guild's id is its master's player id, so this comparison alone settles the role. The
    // member sort and the member rows below rely on the same rule.
    const bool master = own == m.GuildId;
    if (ui::Image* flag = guildFlagImage.get()) flag->color = GuildFlagColor(m.GuildFlagIndex);
    // A guild without a score has no place yet, so the dash stands in for whatever number the
    // ranking holds.
    SetLabel(guildRankingText, guild.RankingScore != 0 ? Format("# {0}", guild.Ranking) : std::string("-"));
    SetLabel(guildNoticeText, m.GuildNotice);
    SetLabel(guildMemberCountText, Format("{0} / {1}", guild.GuildMemberData.MemberCacheDataList.size(),
                                          guild.MaxMemeberCount(Setting())));
    SetLabel(guildLevelValueText, "Lv. " + std::to_string(guild.GuildLevel));
    if (ui::Slider* exp = guildExpSlider.get()) {
        // The test keeps a missing next-level amount from dividing by zero; 150 of 600 fills a
        // quarter of the bar.
        const float share = guild.GuildNextExp > 0 ? static_cast<float>(guild.GuildExp) / static_cast<float>(guild.GuildNextExp) : 0;
        // At the last level the bar is full whatever the experience says. The clamp holds an
        // amount beyond the next level inside the bar, and the value is set without telling
        // listeners, since no player moved it.
        exp->SetValueWithoutNotify(guild.GuildLevel >= kGuildLastLevel ? 1.0f : std::clamp(share, 0.0f, 1.0f));
    }
    SetLabel(guildExpText, guild.GuildLevel >= kGuildLastLevel ? std::string("Max")
                                                             : Format("{0}/{1}", guild.GuildExp, guild.GuildNextExp));
    SetLabel(guildNameText, m.GuildName);
    SetLabel(guildIdText, Format("(ID: {0})", m.GuildId));
    // the donations: both gone at the last level; the free one greys once today's is spent
    const bool maxLevel = guild.GuildLevel >= kGuildLastLevel;
    // Hidden buttons take no press, so at the last level their greying is left alone. Below it,
    // both are set again on each refresh because the day's limits change.
    if (maxLevel) {
        Shown(freeDonateButton, false);
        Shown(donateButton, false);
    } else {
        if (guild.DailyLimitFreeDonateLeft > 0) Shown(freeDonateButton, true);
        Interactable(freeDonateButton, guild.DailyLimitFreeDonateLeft > 0);
        Shown(donateButton, true);
        Interactable(donateButton, guild.DailyLimitDonateLeft > 0);
    }
    Shown(guildSettingButton, master);
    Shown(kickListButton, master);
    Shown(deleteGuildButton, master);
    Shown(leaveButton, !master);
    // Only a private guild takes applications, so an open guild's master does not see this button
    // either.
    Shown(applicantButton, master && m.IsPrivate);
    // The dot shows when there are more applicants than the count kept in the preferences: with 2
    // kept and 3 waiting it lights. A missing count reads 0, so the first applicant lights it.
    Shown(applicantListAlert, master && engine::Prefs::GetInt("applicant_list_count", 0) <
                                            static_cast<int>(guild.ApplicantData.ApplicantList.size()));
    // the master first, then by stage, ties in the list's order
    std::vector<const GuildMemberModel*> members;
    // Pointers are sorted so that the members are not copied. They point into the backend's list,
    // which this method does not change, and they are not kept after it returns.
    for (const GuildMemberModel& member : guild.GuildMemberData.MemberCacheDataList) members.push_back(&member);
    // With a master at stage 10 and members at 50 and 30, the order is 10, 50, 30. The role is
    // compared only when it differs; two ordinary members go on to their stages, which keeps the
    // ordering consistent, as the sort requires.
    std::stable_sort(members.begin(), members.end(), [&m](const GuildMemberModel* a, const GuildMemberModel* b) {
        const bool aMaster = a->Id == m.GuildId, bMaster = b->Id == m.GuildId;
        if (aMaster != bMaster) return aMaster;
        return a->StageProgress > b->StageProgress;
    });
    if (ui::RectTransform* list = memberListParent.get())
        for (const GuildMemberModel* member : members)
            ListItemGuildMember::Create(*list).UpdateEntity(member->Id, member->Name, member->StageProgress,
                                                            member->TotalContribution, member->RaidScore,
                                                            member->LastTimeStamp, member->Id == m.GuildId);
    RefreshTab();
}

// Called with the member whose row stays open. An id that matches no row closes the cog on all of
// them. Rows already destroyed but still among the children are passed over.
void UIPopupGuild::OffCogButtonsWithOutSelected(const std::string& memberId) {
    if (ui::RectTransform* list = memberListParent.get())
        for (const auto& child : list->gameObject().children())
            if (ListItemGuildMember* row = child->IsDestroyed() ? nullptr : child->GetComponent<ListItemGuildMember>();
                row && row->MemberId() != memberId)
                row->OffCogButton();
}

void UIPopupGuild::OnGuildSettingButtonClicked() {
    if (OutgameController* controller = Controller()) OutgameGuild::ShowGuildSettingPopup(*controller);
}

void UIPopupGuild::OnGuildKickListButtonClicked() {
    if (OutgameController* controller = Controller()) OutgameGuild::GetGuildKickList(*controller);
}

void UIPopupGuild::OnGuildDeleteButtonClicked() {
    // Disbanding waits for the player's consent: the first callback does it, the empty second one
    // lets a refusal pass. The controller is looked up when the answer comes, so the alert holds
    // no pointer to it.
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlert(UiText("message_guild_disband"), [] {
            if (OutgameController* controller = Controller()) OutgameGuild::DeleteGuild(*controller);
        }, [] {});
}

void UIPopupGuild::OnCreateButtonClicked() {
    if (OutgameController* controller = Controller()) OutgameGuild::ShowGuildCreatePopup(*controller);
}

void UIPopupGuild::OnApplicantButtonClicked() {
    if (OutgameController* controller = Controller()) OutgameGuild::GetGuildApplicantList(*controller);
}

// The limit is read again here, since the button shows the state of the last refresh and a
// donation may have been counted since then.
void UIPopupGuild::OnFreeDonateButtonClicked() {
    const ServerNetworkManager* live = Live();
    OutgameController* controller = Controller();
    if (live && controller && live->GuildData().DailyLimitFreeDonateLeft > 0) OutgameGuild::GuildDonateFree(*controller);
}

// This opens the donation popup and donates nothing yet; the day's limit is tested first, so the
// popup does not open in vain.
void UIPopupGuild::OnDonateButtonClicked() {
    const ServerNetworkManager* live = Live();
    OutgameController* controller = Controller();
    if (live && controller && live->GuildData().DailyLimitDonateLeft > 0) OutgameGuild::ShowGuildDonatePopup(*controller);
}

void UIPopupGuild::OnLeaveButtonClicked() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The alert names the wait before the player can join a guild again, in whole hours: 86400
    // seconds reads 24. Leaving happens in the first callback alone.
    ui->ShowAlert(Format(UiText("message_guild_quit"), Setting().GuildReJoinCoolTime / 3600), [] {
        if (OutgameController* controller = Controller()) OutgameGuild::LeaveGuild(*controller);
    }, [] {});
}

} // namespace game
