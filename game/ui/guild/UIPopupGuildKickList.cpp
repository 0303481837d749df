/*
 * Builds the applicant, kicked-player and gem-donation dialogs in code and links them to the
 * controller's guild actions in both directions. BuildGuildListScreens creates the three dialogs
 * hidden and fills the callbacks in OutgameGuild::screens through which they are opened, refreshed
 * or closed, so it has to run before those callbacks are used. The list dialogs redraw their rows
 * from the network manager's guild record on each Refresh, and a row hands its player's id to an
 * OutgameGuild action when tapped. The donation dialog counts in slider steps of 100 gems, and the
 * amount label it writes is also what its donate button reads.
 */
#include "game/ui/guild/UIPopupGuildKickList.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// The two lists: the title, a scrolling column of rows (the player's name, an applicant's stage, then
// ACCEPT and REFUSE, or LET BACK for a kicked player, at the row's right), the empty text in the list's
// place when there is no row, CLOSE at the foot. The donation: the title, the description, the slider
// with its first and last amounts at its ends, the amount under it, CANCEL and DONATE at the foot.
namespace {

using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace layout;

constexpr Vector2 kListPopupSize{1100, 820};
constexpr Vector2 kListSize{1000, 560};
constexpr float kRowHeight = 76;
// Positions are centres measured from the row's middle, so in a 1000-wide row a button at x 395
// covers 295 to 495 and one at 185 covers 85 to 285: both fit with a gap of 10. A wider button
// needs new x values in the Refresh methods.
constexpr Vector2 kRowButton{200, 60};
constexpr Vector2 kDonateSize{1000, 600};
constexpr Vector2 kFooterButton{260, 84};

OutgameController* Controller() { return OutgameController::Instance(); }

/// A list dialog's frame; its rows' parent and empty text go to the popup's fields.
template <class Popup> Popup& ListPopup(SceneObject& canvas, const char* name, const std::string& title, const std::string& empty,
                                        engine::Ref<ui::RectTransform>& rows) {
    // The popup type needs an emptyInfoText field. The rows' parent goes out through a reference
    // instead, because the two list dialogs name that field differently.
    auto& popup = PopupRoot<Popup>(canvas, name, kListPopupSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {800, 70}, {0, 350}, 44).SetText(title);
    ui::ScrollRect& list = ScrollList("Row List", o, kListSize, {0, 20}, 8);
    rows = list.content;
    ui::Text& emptyText = Label("Empty Info Text", o, {kListSize.x, 80}, {0, 20}, 32);
    emptyText.SetText(empty);
    popup.emptyInfoText = RefTo(emptyText);
    TextButton("Close Button", o, {0, -330}, UiText("button_common_close"), kFooterButton)
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

/// A row of a list: its panel and the name at the left.
template <class Item> Item& ListRow(ui::RectTransform& parent, ui::Text*& name) {
    // The object's name matters: ClearGuildRows finds the rows to destroy by "Row", so a renamed
    // row would survive each refresh and pile up.
    ui::RectTransform& row = Box("Row", &parent.gameObject(), {kListSize.x, kRowHeight});
    Fill(row, engine::Color{0.2f, 0.2f, 0.26f, 1});
    name = &Label("Name Text", &row.gameObject(), {400, kRowHeight - 8}, {-280, 0}, 30, ui::TextAnchor::MiddleLeft);
    return row.gameObject().AddComponent<Item>();
}

ui::Button& RowButton(SceneObject& row, const char* name, const std::string& text, float x) {
    ui::Button& button = TextButton(name, &row, {x, 0}, text, kRowButton);
    // Relies on TextButton naming its caption object "Text". The size is set to 30 to suit the low
    // row button.
    if (ui::Text* label = button.gameObject().FindChild("Text")->GetComponent<ui::Text>()) label->fontSize = 30;
    return button;
}

void ShowEmpty(const engine::Ref<ui::Text>& text, bool empty) {
    if (ui::Text* t = text.get()) t->gameObject().SetActive(empty);
}

// Null while there is no network manager. The pointer leads into the manager's own record, so
// callers fetch it again for each refresh and don't store it.
const GuildModel* Guild() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    return live ? &live->GuildData() : nullptr;
}

UIPopupApplication& BuildApplication(SceneObject& canvas) {
    engine::Ref<ui::RectTransform> rows;
    auto& popup = ListPopup<UIPopupApplication>(canvas, "Guild Applicant Popup", "APPLICANTS", UiText("guild_applicant_empty"), rows);
    popup.applicantListParentTransform = rows;
    return popup;
}

UIPopupGuildKickList& BuildKickList(SceneObject& canvas) {
    engine::Ref<ui::RectTransform> rows;
    auto& popup = ListPopup<UIPopupGuildKickList>(canvas, "Guild Kick List Popup", "KICKED PLAYERS", UiText("guild_kick_list_empty"), rows);
    popup.kickListParentTransform = rows;
    return popup;
}

UIPopupGuildDonate& BuildDonate(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupGuildDonate>(canvas, "Guild Donate Popup", kDonateSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {800, 70}, {0, 240}, 44).SetText("DONATE");
    popup.contentText = RefTo(Label("Content Text", o, {900, 110}, {0, 130}, 30));
    ui::Slider& slider = GuildGauge("Donate Value Slider", o, {600, 44}, {0, 20});
    // Whole numbers make the slider's value a count of 100-gem steps, so the amounts offered are
    // multiples of 100.
    slider.SetWholeNumbers(true);
    slider.onValueChanged.AddListener(popup, [&popup](float v) { popup.OnDonateGoldSlider(v); });
    popup.donateValueSlider = RefTo(slider);
    popup.donateGemStartValueText = RefTo(Label("Start Value Text", o, {120, 50}, {-390, 20}, 28));
    popup.donateGemMaxValueText = RefTo(Label("Max Value Text", o, {120, 50}, {390, 20}, 28));
    popup.donateValueText = RefTo(Label("Donate Value Text", o, {300, 60}, {0, -70}, 38));
    popup.donateButton = RefTo(TextButton("Donate Button", o, {200, -210}, "DONATE", kFooterButton));
    popup.donateButton->onClick.AddListener(popup, [&popup] { popup.OnDonateButtonClicked(); });
    TextButton("Close Button", o, {-200, -210}, UiText("button_common_cancel"), kFooterButton)
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

template <class Popup> void CloseIfOpen(const engine::Ref<Popup>& popup) {
    if (Popup* p = popup.get(); p && p->gameObject().activeSelf()) p->Close();
}
// A closed dialog is skipped without losing anything, since its Open rebuilds the rows from the
// record anyway. An open one returns to the top of its list, because the rows it was scrolled to
// are gone.
template <class Popup> void RefreshIfOpen(const engine::Ref<Popup>& popup) {
    if (Popup* p = popup.get(); p && p->gameObject().activeSelf()) {
        p->Refresh();
        p->FocusItems();
    }
}

} // namespace

ui::Slider& GuildGauge(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position) {
    ui::RectTransform& bar = Box(name, parent, size, position);
    Fill(bar, engine::Color{0.2f, 0.2f, 0.26f, 1});
    auto& slider = bar.gameObject().AddComponent<ui::Slider>();
    ui::RectTransform& fill = Box("Fill", &bar.gameObject(), {0, 0});
    // Both horizontal anchors sit on the bar's left edge while the vertical ones span its height,
    // so the fill begins with no width and grows rightwards as the slider drives it through
    // fillRect.
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0, 1};
    fill.pivot = {0, 0.5f};
    // The fill takes no raycasts, which leaves touches to the bar that carries the slider.
    Fill(fill, kButton).raycastTarget = false;
    slider.fillRect = RefTo(fill);
    return slider;
}

void ClearGuildRows(const engine::Ref<ui::RectTransform>& parent) {
    ui::RectTransform* rect = parent.get();
    if (!rect) return;
    // gathered first: outside a frame a destruction takes the row out of the list at once
    std::vector<SceneObject*> rows;
    // Other children of the list are kept. Rows already marked destroyed are passed over, as they
    // can still be listed when two refreshes fall in one frame.
    for (const auto& child : rect->gameObject().children())
        if (!child->IsDestroyed() && child->name() == "Row") rows.push_back(child.get());
    for (SceneObject* row : rows) engine::Destroy(*row);
}

// With the last accepted tap at 10000, one at 10499 is refused and one at 10500 passes. A refused
// tap leaves the stamp alone, so repeated tapping doesn't prolong the wait. The initial stamp of 0
// lets a row's first tap through.
bool AcceptRowClick(int64_t& lastClickTimeStampMilliseconds) {
    const auto now = static_cast<int64_t>(UIViewMain::NowMilliseconds());
    if (now - lastClickTimeStampMilliseconds < 500) return false;
    lastClickTimeStampMilliseconds = now;
    return true;
}

// ---- applicants ----------------------------------------------------------------------------------------

void ListItemApplicant::UpdateEntity(const std::string& applicantId, const std::string& name, int32_t stage) {
    id = applicantId;
    SetLabel(nameText, name);
    SetLabel(stageText, Format(UiText("stage_name"), stage));
}

// Accept and refuse share the row's one stamp, so a refusal tapped within 500 ms of an acceptance
// is dropped and one applicant doesn't get both answers from a double tap. The row isn't removed
// here; it goes when the list is rebuilt from the record.
void ListItemApplicant::OnAcceptButtonClick() {
    if (!AcceptRowClick(lastClickTimeStampMilliseconds)) return;
    if (OutgameController* c = Controller()) OutgameGuild::AccpectGuildApplicant(*c, id);
}

void ListItemApplicant::OnRefuseButtonClick() {
    if (!AcceptRowClick(lastClickTimeStampMilliseconds)) return;
    if (OutgameController* c = Controller()) OutgameGuild::RefuseGuildApplicant(*c, id);
}

// The rows are built before the scroll to the top is started, so that the coroutine works on the
// new content.
void UIPopupApplication::Open() {
    UIPopup::Open();
    Refresh();
    FocusItems();
}

void UIPopupApplication::FocusItems() { StartCoroutine(FocusListToTop(applicantListParentTransform)); }

void UIPopupApplication::Refresh() {
    ClearGuildRows(applicantListParentTransform);
    ui::RectTransform* list = applicantListParentTransform.get();
    const GuildModel* guild = Guild();
    size_t made = 0;
    // Without a list or a guild record the count stays 0, so the dialog shows its empty text
    // rather than old rows, which are already cleared by then.
    if (list && guild)
        for (const GuildApplicantModel& applicant : guild->ApplicantData.ApplicantList) {
            ui::Text* name = nullptr;
            auto& row = ListRow<ListItemApplicant>(*list, name);
            SceneObject& o = row.gameObject();
            row.nameText = RefTo(*name);
            row.stageText = RefTo(Label("Stage Text", &o, {200, kRowHeight - 8}, {-20, 0}, 28, ui::TextAnchor::MiddleLeft));
            RowButton(o, "Accept Button", "ACCEPT", 185).onClick.AddListener(row, [&row] { row.OnAcceptButtonClick(); });
            RowButton(o, "Refuse Button", "REFUSE", 395).onClick.AddListener(row, [&row] { row.OnRefuseButtonClick(); });
            // Comes after the two labels are assigned, because UpdateEntity writes the name and
            // stage into them; it also stores the id that both buttons send.
            row.UpdateEntity(applicant.Id, applicant.Name, applicant.StageProgress);
            ++made;
        }
    ShowEmpty(emptyInfoText, made == 0);
}

// ---- kick list -----------------------------------------------------------------------------------------

void ListItemKickMember::UpdateEntity(const std::string& memberId, const std::string& name) {
    id = memberId;
    SetLabel(nameText, name);
}

// Sends the id stored by UpdateEntity. As with applicants, the row stays until
// refreshKickListPopup rebuilds the list.
void ListItemKickMember::OnCancelButtonClick() {
    if (!AcceptRowClick(lastClickTimeStampMilliseconds)) return;
    if (OutgameController* c = Controller()) OutgameGuild::KickCancelGuildMember(*c, id);
}

void UIPopupGuildKickList::Open() {
    UIPopup::Open();
    Refresh();
    FocusItems();
}

void UIPopupGuildKickList::FocusItems() { StartCoroutine(FocusListToTop(kickListParentTransform)); }

// Works as the applicants' Refresh does: old rows go first, and a missing guild record counts as
// an empty list.
void UIPopupGuildKickList::Refresh() {
    ClearGuildRows(kickListParentTransform);
    ui::RectTransform* list = kickListParentTransform.get();
    const GuildModel* guild = Guild();
    size_t made = 0;
    if (list && guild)
        for (const GuildKickMemberModel& kicked : guild->GuildManagementData.GuildKickMemberData.KickMemberList) {
            ui::Text* name = nullptr;
            auto& row = ListRow<ListItemKickMember>(*list, name);
            row.nameText = RefTo(*name);
            // The single button takes the outer place, the same x as REFUSE in the applicant list.
            RowButton(row.gameObject(), "Kick Cancel Button", "LET BACK", 395).onClick.AddListener(row, [&row] {
                row.OnCancelButtonClick();
            });
            row.UpdateEntity(kicked.Id, kicked.Name);
            ++made;
        }
    ShowEmpty(emptyInfoText, made == 0);
}

// ---- donation ------------------------------------------------------------------------------------------

int32_t UIPopupGuildDonate::Steps(bool hasGuild, int32_t guildLevel, int32_t guildExp, int32_t guildNextExp,
                                  int32_t guildMaxLevel) {
    // With a last level of 30, a guild up to level 28 gets the full 10 steps; from level 29 on the
    // experience still missing decides. A player without a guild gets 10 too.
    if (!hasGuild || guildLevel < guildMaxLevel - 1) return 10;
    // The division drops the remainder: 955 of 1000 experience leaves 45, which gives 4 steps.
    // With only 5 left it would give 0, so the result is raised to 1 to keep one step on the
    // slider. There is no upper limit here; Open applies it.
    return std::max(1, (guildNextExp - guildExp) / 10);
}

void UIPopupGuildDonate::Open() {
    UIPopup::Open();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Before the settings have loaded, the model's default values are used, so the dialog can
    // still open.
    const SettingModel setting = live && live->Setting() ? *live->Setting() : SettingModel();
    SetLabel(contentText, Format(UiText("desc_guild_donate"), setting.LimitGuildDonate, setting.MaxGuildDonateValue));
    const GuildModel* guild = Guild();
    const int32_t steps = guild ? Steps(!guild->GuildManagementData.GuildId.empty(), guild->GuildLevel, guild->GuildExp,
                                        guild->GuildNextExp, setting.GuildMaxLevel)
                                : 10;
    // Near the last level Steps can exceed 10, for example 500 for 5000 missing experience, so the
    // slider is capped at 10 steps, or 1000 gems.
    const int32_t top = std::min(steps, 10);
    if (ui::Slider* slider = donateValueSlider.get()) {
        slider->SetMinValue(1);
        slider->SetMaxValue(static_cast<float>(top));
        // Set without notifying, so OnDonateGoldSlider doesn't run for this. That is why the
        // amount label and the button's state are set by hand below, and they must agree with step
        // 1, which is 100 gems.
        slider->SetValueWithoutNotify(1);
    }
    SetLabel(donateGemStartValueText, "100");
    SetLabel(donateGemMaxValueText, std::to_string(top * 100));
    SetLabel(donateValueText, "100");
    const int64_t gems = live ? live->TotalGem() : 0;
    // The slider starts at 100 gems, so with 99 the button is disabled from the outset.
    if (ui::Button* button = donateButton.get()) button->SetInteractable(gems >= 100);
}

// The value is a step count: 3 becomes 300, which is compared with the player's gems. With 250
// gems, step 2 leaves the button enabled and step 3 disables it. A value that isn't finite gives
// the amount 0.
void UIPopupGuildDonate::OnDonateGoldSlider(float value) {
    const int32_t amount = std::isfinite(value) ? TruncateToInt32(std::floor(double{value} * 100)) : 0;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const int64_t gems = live ? live->TotalGem() : 0;
    if (ui::Button* button = donateButton.get()) button->SetInteractable(value != 0 && gems >= amount);
    SetLabel(donateValueText, std::to_string(amount));
}

// The label is the source of the amount, so its text has to stay a plain integer: a unit or other
// decoration added to it could stop it from parsing, and then nothing is sent.
void UIPopupGuildDonate::OnDonateButtonClicked() {
    const std::optional<int32_t> amount = donateValueText ? ParseInt32(donateValueText->text) : std::nullopt;
    if (OutgameController* c = Controller(); c && amount) OutgameGuild::GuildDonate(*c, *amount);
}

// The callbacks hold their own copies of the references and check them on each call, so a dialog
// that no longer exists makes them do nothing. Running this again replaces the callbacks with ones
// for the new dialogs.
void BuildGuildListScreens(SceneObject& canvas) {
    engine::Ref<UIPopupApplication> applicants(BuildApplication(canvas));
    engine::Ref<UIPopupGuildKickList> kicked(BuildKickList(canvas));
    engine::Ref<UIPopupGuildDonate> donate(BuildDonate(canvas));
    OutgameGuild::Screens& s = OutgameGuild::screens;
    s.openApplicantPopup = [applicants] {
        if (UIPopupApplication* p = applicants.get()) p->Open();
    };
    // Refresh callbacks act on an open dialog only, so a reply that arrives after the player
    // closed the list doesn't bring it back.
    s.refreshApplicantPopup = [applicants] { RefreshIfOpen(applicants); };
    s.openKickListPopup = [kicked] {
        if (UIPopupGuildKickList* p = kicked.get()) p->Open();
    };
    s.refreshKickListPopup = [kicked] { RefreshIfOpen(kicked); };
    s.openDonatePopup = [donate] {
        if (UIPopupGuildDonate* p = donate.get()) p->Open();
    };
    s.closeDonatePopup = [donate] { CloseIfOpen(donate); };
}

} // namespace game
