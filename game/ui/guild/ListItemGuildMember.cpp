/*
 * Builds a guild member's row and fills it for the member it is given. Create makes the labels and
 * buttons and ties the clicks to the row; UpdateEntity then sets the texts, keeps the id and name
 * for later clicks and closes the menu. Opening the menu with the cog also tells the guild popup,
 * which sees to the other rows. KICK and TRANSFER ask in an alert before OutgameGuild is called
 * with the kept id, so UpdateEntity has to run before any click.
 */
#include "game/ui/guild/ListItemGuildMember.h"

#include <cstdlib>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/guild/UIPopupGuild.h"

namespace game {

namespace ui = engine::ui;
using engine::SceneObject;
using engine::Vector2;
using namespace layout;

// ---- layout: from the left the name, the role, the stage, the contribution, the raid score and the
// last-active time; at the right the cog, and KICK and TRANSFER on their background while it is open
namespace {

constexpr float kRowHeight = 64;
constexpr int kFont = 24;
constexpr engine::Color kRoleColors[2] = {{1, 0.8f, 0.3f, 1}, {0.85f, 0.85f, 0.85f, 1}};
// Indexed by the second value of TimeConverter: grey for unknown, then green, yellow and red as
// the absence grows.
constexpr engine::Color kLastLoginColors[4] = {
    {0.6f, 0.6f, 0.6f, 1}, {0.45f, 0.9f, 0.45f, 1}, {0.95f, 0.8f, 0.3f, 1}, {0.95f, 0.4f, 0.35f, 1}};

// x is the middle of the cell, counted from the middle of the row: the name at -475 with width 230
// covers -590 to -360.
ui::Text& Cell(SceneObject* o, const char* name, float x, float width) {
    return Label(name, o, {width, kRowHeight - 8}, {x, 0}, kFont, ui::TextAnchor::MiddleLeft);
}

ui::Button& SmallButton(SceneObject* o, const char* name, const std::string& text, float x, float width) {
    ui::Text* label = nullptr;
    ui::Button& button = LabelledButton(name, o, {x, 0}, label, {width, kRowHeight - 10});
    label->fontSize = kFont;
    label->SetText(text);
    return button;
}

void Shown(const engine::Ref<SceneObject>& o, bool shown) {
    if (SceneObject* object = o.get()) object->SetActive(shown);
}
bool IsShown(const engine::Ref<SceneObject>& o) { return o && o->activeSelf(); }

} // namespace

ListItemGuildMember& ListItemGuildMember::Create(ui::RectTransform& list) {
    ui::RectTransform& rect = Box("Row", &list.gameObject(), {list.sizeDelta.x, kRowHeight});
    Fill(rect, kPanel);
    SceneObject* o = &rect.gameObject();
    auto& row = o->AddComponent<ListItemGuildMember>();
    row.nameText = RefTo(Cell(o, "Text", -475, 230));
    row.memberRoleText = RefTo(Cell(o, "Role Text", -280, 130));
    row.stageProgressText = RefTo(Cell(o, "Stage Text", -140, 130));
    row.totalContributionText = RefTo(Cell(o, "Contribution Text", -20, 100));
    row.raidScoreText = RefTo(Cell(o, "Raid Score Text", 90, 90));
    row.lastLoginInfoText = RefTo(Cell(o, "Last Login Text", 210, 140));
    // The background spans 285 to 535, just around KICK (290 to 400) and TRANSFER (407.5 to
    // 532.5), and the cog begins at 540. Moving or widening one of them means adjusting the
    // others.
    ui::RectTransform& back = Box("Button Background", o, {250, kRowHeight}, {410, 0});
    Fill(back, engine::Color{0.25f, 0.25f, 0.32f, 1}).raycastTarget = false;
    row.buttonBackground = RefTo(back.gameObject());
    ui::Button& kick = SmallButton(o, "Kick Button", "KICK", 345, 110);
    kick.onClick.AddListener(row, [&row] { row.OnKickButtonClicked(); });
    row.kickButton = RefTo(kick.gameObject());
    ui::Button& transfer = SmallButton(o, "Transfer Button", "TRANSFER", 470, 125);
    transfer.onClick.AddListener(row, [&row] { row.OnTransferButtonClicked(); });
    row.transferButton = RefTo(transfer.gameObject());
    ui::Button& cog = SmallButton(o, "Cog Button", "...", 568, 56);
    cog.onClick.AddListener(row, [&row] { row.OnCogButtonClicked(); });
    row.cogButton = RefTo(cog.gameObject());
    return row;
}

void ListItemGuildMember::UpdateEntity(const std::string& id, const std::string& name, int32_t stageProgress,
                                       int32_t totalContribution, int32_t raidScore, int32_t lastTimeStamp, bool isMaster) {
    memberId = id;
    memeberName = name;
    isGuildMaster = isMaster;
    isCogButtonOpened = false;
    SetLabel(stageProgressText, Format("Stage {0}", stageProgress));
    SetLabel(nameText, name);
    SetLabel(totalContributionText, std::to_string(totalContribution));
    SetLabel(raidScoreText, std::to_string(raidScore));
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Elapsed time is measured from the viewer's own stamp, not from the device clock. This stays
    // null without a user or when the viewer is not in the member list, and TimeConverter then
    // answers unknown.
    const int32_t* own = nullptr;
    if (live && live->User())
        for (const GuildMemberModel& member : live->GuildData().GuildMemberData.MemberCacheDataList)
            if (member.Id == live->User()->PlayerId) own = &member.LastTimeStamp;
    const auto [active, colour] = TimeConverter(lastTimeStamp, own);
    SetLabel(lastLoginInfoText, active);
    if (ui::Text* text = lastLoginInfoText.get()) text->color = kLastLoginColors[colour];
    const int role = isMaster ? 0 : 1;
    SetLabel(memberRoleText, UiText(isMaster ? "guild_master" : "guild_member"));
    if (ui::Text* text = memberRoleText.get()) text->color = kRoleColors[role];
    // The viewer counts as master when their player id equals the guild's id, while isMaster
    // speaks only of the member in this row. The cog needs a viewing master and a row that is not
    // the master's.
    const bool viewerIsMaster = live && live->User() && live->User()->PlayerId == live->GuildData().GuildManagementData.GuildId;
    Shown(cogButton, !isMaster && viewerIsMaster);
    Shown(buttonBackground, false);
    Shown(kickButton, false);
    Shown(transferButton, false);
}

// The sign of the gap is dropped, so a stamp later than the viewer's counts like an earlier one,
// and 64 bits keep the subtraction from overflowing. Days are rounded down: 30 hours give 1 day in
// colour 1, 96 give 4 days in colour 2, 192 give 8 days in colour 3.
std::pair<std::string, int> ListItemGuildMember::TimeConverter(int32_t lastTimeStamp, const int32_t* ownTimeStamp) {
    if (lastTimeStamp == -1 || !ownTimeStamp) return {UiText("active_time_unknown"), 0};
    const int64_t d = std::llabs(int64_t{*ownTimeStamp} - lastTimeStamp);
    if (d == 0) return {UiText("active_time_recent"), 1};
    if (d < 24) return {Format(UiText("active_time_hours"), d), 1};
    return {Format(UiText("active_time_days"), d / 24), d <= 95 ? 1 : d <= 191 ? 2 : 3};
}

void ListItemGuildMember::OnCogButtonClicked() {
    // A second click closes the menu; the buttons' visibility decides this, not isCogButtonOpened.
    if (IsShown(kickButton) || IsShown(transferButton)) return OffCogButton();
    isCogButtonOpened = true;
    Shown(buttonBackground, true);
    Shown(kickButton, true);
    Shown(transferButton, true);
    // only one row's menu is open at a time
    if (UIPopupGuild* guild = gameObject().GetComponentInParent<UIPopupGuild>()) guild->OffCogButtonsWithOutSelected(memberId);
}

void ListItemGuildMember::OffCogButton() {
    // A closed menu is left as it is, so this may be called on any row.
    if (!IsShown(kickButton) && !IsShown(transferButton)) return;
    isCogButtonOpened = false;
    Shown(buttonBackground, false);
    Shown(kickButton, false);
    Shown(transferButton, false);
}

void ListItemGuildMember::OnKickButtonClicked() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Copied into the callback, so the answer concerns the member shown at the click even if
    // UpdateEntity has refilled the row meanwhile.
    const std::string id = memberId, name = memeberName;
    ui->ShowAlert(Format(UiText("message_guild_kick"), nameText ? nameText->text : name), [id, name] {
        if (OutgameController* c = OutgameController::Instance()) OutgameGuild::KickGuildMember(*c, id, name);
    }, [] {});
}

void ListItemGuildMember::OnTransferButtonClicked() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    const std::string id = memberId;
    // The question shows the label's text, or memeberName when there is no label; only the id goes
    // on to the controller.
    ui->ShowAlert(Format(UiText("message_guild_give_master"), nameText ? nameText->text : memeberName), [id] {
        if (OutgameController* c = OutgameController::Instance()) OutgameGuild::GuildMasterTransfer(*c, id);
    }, [] {});
}

} // namespace game
