/*
 * Builds the guild creation and settings dialogs, checks what the player entered and passes
 * accepted values to the controller's guild actions. Both share the flag row, the private switch
 * and the stage rule, but creation opens as a blank form while settings opens with the guild's
 * saved record. A tapped flag finds its dialog through two file-level references, which
 * BuildGuildSettingScreens sets. Each dialog keeps the chosen flag's index in step with the marks
 * on the flags and reads its text fields only on submission. Neither closes itself after
 * submitting; that is left to the callbacks in OutgameGuild::screens.
 */
#include "game/ui/guild/UIPopupGuildSetting.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/NicknameRules.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Creation: the title; NAME, NOTICE and REQUIRED STAGE with their fields, one under another; the eight
// flags in a row, the chosen one marked; PRIVATE at the left and the price over CREATE at the right;
// CANCEL beside CREATE. Settings: the same without the name and the price, CONFIRM for CREATE.
namespace {

using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace layout;

constexpr Vector2 kCreateSize{1100, 820};
constexpr Vector2 kSettingSize{1100, 720};
constexpr Vector2 kFieldSize{640, 80};
// Centres measured from the dialog's middle: a 640-wide field at 130 covers -190 to 450, which
// leaves the left side to its caption.
constexpr float kLabelX = -340, kFieldX = 130;
constexpr Vector2 kFlagSize{90, 90};
// The step from one flag's centre to the next: 90 for the flag and 25 for the gap.
constexpr float kFlagPitch = 115;
constexpr Vector2 kFooterButton{260, 84};

// the dialogs the flags' taps reach
engine::Ref<UIPopupGuildCreate> createDialog;
engine::Ref<UIPopupGuildSetting> settingDialog;

ui::InputField& FieldRow(SceneObject* o, const char* label, const char* field, float y, const std::string& caption) {
    // inset from the dialog's edge, so the caption does not read as part of the screen behind
    Label(label, o, {300, 70}, {kLabelX - 20, y}, 30, ui::TextAnchor::MiddleLeft).SetText(caption);
    return TextField(field, o, kFieldSize, {kFieldX, y});
}

std::vector<engine::Ref<ListItemGuildFlag>> FlagRow(SceneObject* o, float y) {
    std::vector<engine::Ref<ListItemGuildFlag>> rows;
    ui::RectTransform& list = Box("Flag List", o, {kFlagPitch * kGuildFlagCount, kFlagSize.y}, {0, y});
    for (int32_t i = 0; i < kGuildFlagCount; ++i) {
        // Centres the row on the dialog: with eight flags the first lies at -3.5 * 115 = -402.5
        // and the last at 402.5.
        ui::RectTransform& rect = Box("Flag", &list.gameObject(), kFlagSize,
                                      {(static_cast<float>(i) - (kGuildFlagCount - 1) / 2.0f) * kFlagPitch, 0});
        ui::Image& icon = Fill(rect, GuildFlagColor(i));
        auto& button = rect.gameObject().AddComponent<ui::Button>();
        button.targetGraphic = engine::Ref<ui::Graphic>(icon);
        auto& item = rect.gameObject().AddComponent<ListItemGuildFlag>();
        item.flagIcon = RefTo(icon);
        ui::RectTransform& mark = Box("Selected Icon", &rect.gameObject(), {36, 36});
        // The mark lies over the flag but takes no raycasts, so a tap on it still lands on the
        // flag's image and its button.
        Fill(mark, engine::Color::white()).raycastTarget = false;
        item.selectedIcon = RefTo(mark.gameObject());
        button.onClick.AddListener(item, [&item] { item.OnButtonClicked(); });
        // The index given here equals the item's place in the returned vector, and SelectFlag
        // relies on that match. The first flag starts marked, as in a fresh creation form.
        item.UpdateEntity(i, i == 0);
        rows.emplace_back(item);
    }
    return rows;
}

ui::Toggle& PrivateSwitch(SceneObject* o, float y) { return Checkbox("Private Toggle", o, {-440, y}, "PRIVATE"); }

UIPopupGuildCreate& BuildCreate(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupGuildCreate>(canvas, "Guild Create Popup", kCreateSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {800, 70}, {0, 350}, 44).SetText("CREATE GUILD");
    ui::InputField& name = FieldRow(o, "Name Label", "Name Field", 240, "NAME");
    name.characterLimit = 20;
    // Typing runs the name through the filter in OnValueChanged. The Refresh methods write with
    // SetTextWithoutNotify and so bypass it.
    name.onValueChanged.AddListener(popup, [&popup](const std::string& text) { popup.OnValueChanged(text); });
    popup.guildNameTextField = RefTo(name);
    ui::InputField& notice = FieldRow(o, "Notice Label", "Notice Field", 140, "NOTICE");
    notice.characterLimit = 200;
    popup.guildNoticeTextField = RefTo(notice);
    ui::InputField& stage = FieldRow(o, "Required Stage Label", "Required Stage Field", 40, "REQUIRED STAGE");
    // Six characters hold at most 999999, so the digits typed here stay well inside an int32.
    stage.characterLimit = 6;
    popup.guildRequiredStageProgressTextField = RefTo(stage);
    popup.listGuildFlag = FlagRow(o, -80);
    popup.privateToggle = RefTo(PrivateSwitch(o, -200));
    // the price with its currency: a gem before the figure
    ui::Image& gem = Picture("Create Price Gem Icon", o, {44, 44}, {130, -210}, engine::Color::white());
    // Without a UI manager the icon simply gets no sprite, and the dialog is still built.
    if (UIManager* manager = UIManager::Instance()) gem.sprite = manager->GetSprite(GameItemType::GEM);
    popup.createPriceText =
        RefTo(Label("Create Price Text", o, {kFooterButton.x - 80, 50}, {250, -210}, 32, ui::TextAnchor::MiddleLeft));
    TextButton("Create Button", o, {200, -320}, "CREATE", kFooterButton).onClick.AddListener(popup, [&popup] {
        popup.OnCreateButtonClicked();
    });
    TextButton("Close Button", o, {-200, -320}, UiText("button_common_cancel"), kFooterButton)
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

UIPopupGuildSetting& BuildSetting(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupGuildSetting>(canvas, "Guild Setting Popup", kSettingSize);
    SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {800, 70}, {0, 300}, 44).SetText("GUILD SETTINGS");
    ui::InputField& notice = FieldRow(o, "Notice Label", "Notice Field", 190, "NOTICE");
    notice.characterLimit = 200;
    // In this dialog OnValueChanged serves the notice, whereas in the creation dialog it serves
    // the name.
    notice.onValueChanged.AddListener(popup, [&popup](const std::string& text) { popup.OnValueChanged(text); });
    popup.guildNoticeTextField = RefTo(notice);
    ui::InputField& stage = FieldRow(o, "Required Stage Label", "Required Stage Field", 90, "REQUIRED STAGE");
    stage.characterLimit = 6;
    popup.guildRequiredStageProgressTextField = RefTo(stage);
    popup.listGuildFlag = FlagRow(o, -30);
    popup.privateToggle = RefTo(PrivateSwitch(o, -150));
    TextButton("Confirm Button", o, {200, -270}, UiText("button_common_ok"), kFooterButton)
        .onClick.AddListener(popup, [&popup] { popup.OnConfirmButtonClicked(); });
    TextButton("Close Button", o, {-200, -270}, UiText("button_common_cancel"), kFooterButton)
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

// The defaults are static because a reference is returned: a local object would be gone by the
// time the caller read it. They apply until the server's settings are there.
const SettingModel& Setting() {
    static const SettingModel defaults;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    return live && live->Setting() ? *live->Setting() : defaults;
}

// A missing field reads as empty text, which the name check then refuses as too short.
std::string FieldText(const engine::Ref<ui::InputField>& field) { return field ? field->text() : std::string(); }

void Alert(const std::string& key) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UiText(key));
}

/// Marks the row at the index and unmarks the others; false (nothing changed) for an index outside them.
bool SelectFlag(const std::vector<engine::Ref<ListItemGuildFlag>>& rows, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(rows.size())) return false;
    // Rewrites each row instead of only the old and the new one, so exactly one index is marked
    // whatever was marked before.
    for (size_t k = 0; k < rows.size(); ++k)
        if (ListItemGuildFlag* row = rows[k].get()) row->UpdateEntity(static_cast<int32_t>(k), static_cast<int32_t>(k) == index);
    return true;
}

// Looks at the whole hierarchy, so a dialog under a hidden parent doesn't count as shown. Null is
// accepted, which lets callers pass a reference's get() directly.
bool IsShown(const UIPopup* popup) { return popup && popup->gameObject().activeInHierarchy(); }

} // namespace

engine::Color GuildFlagColor(int32_t flagIndex) {
    static constexpr engine::Color kFlags[kGuildFlagCount] = {
        {0.80f, 0.20f, 0.20f, 1}, {0.20f, 0.45f, 0.85f, 1}, {0.20f, 0.65f, 0.30f, 1}, {0.90f, 0.75f, 0.15f, 1},
        {0.55f, 0.30f, 0.75f, 1}, {0.95f, 0.50f, 0.15f, 1}, {0.15f, 0.70f, 0.70f, 1}, {0.60f, 0.60f, 0.60f, 1}};
    // Clamped because the index can come from the guild's record: -1 gives the first colour, and 8
    // or more gives the last.
    return kFlags[std::clamp(flagIndex, 0, kGuildFlagCount - 1)];
}

void ListItemGuildFlag::UpdateEntity(int32_t index, bool isSelected) {
    flagIndex = index;
    if (ui::Image* icon = flagIcon.get()) icon->color = GuildFlagColor(index);
    if (SceneObject* mark = selectedIcon.get()) mark->SetActive(isSelected);
}

// A flag doesn't know which dialog it belongs to, so it tells the one on screen. The dialog then
// re-marks its whole row through SelectFlag, this flag included.
void ListItemGuildFlag::OnButtonClicked() {
    if (UIPopupGuildCreate* create = createDialog.get(); IsShown(create)) create->RefreshSelectedGuildFlag(flagIndex);
    if (UIPopupGuildSetting* setting = settingDialog.get(); IsShown(setting)) setting->RefreshSelectedGuildFlag(flagIndex);
}

// Both ends are included. With an opening stage of 50, 100 stages in a world and a last world of
// 20, "50" and "2000" pass while "49", "2001" and text that isn't a number fail. Callers
// dereference ParseInt32 of the same text after a true result, so this must keep refusing what
// doesn't parse.
bool GuildRequiredStageAllowed(const std::string& field, const SettingModel& setting) {
    const std::optional<int32_t> stage = ParseInt32(field);
    // Widened before multiplying, so a large pair of settings can't overflow 32 bits.
    const int64_t last = int64_t{setting.MaxStageInWorld} * setting.LastWorldIndex;
    return stage && *stage >= setting.GuildOpenStageProgress && *stage <= last;
}

// ---- creation ------------------------------------------------------------------------------------------

void UIPopupGuildCreate::Open() {
    UIPopup::Open();
    Refresh();
}

// Each opening discards what was typed before, because Open calls this. The values are set without
// notifying, so no change handler runs during the reset.
void UIPopupGuildCreate::Refresh() {
    const SettingModel& setting = Setting();
    if (ui::Toggle* toggle = privateToggle.get()) toggle->SetIsOnWithoutNotify(false);
    for (const auto* field : {&guildNameTextField, &guildNoticeTextField})
        if (ui::InputField* f = field->get()) f->SetTextWithoutNotify("");
    // Starts at the lowest stage the range check lets through, so the player needn't work out a
    // valid value.
    if (ui::InputField* stage = guildRequiredStageProgressTextField.get())
        stage->SetTextWithoutNotify(std::to_string(setting.GuildOpenStageProgress));
    selectedGuildFlagIndex = 0;
    SelectFlag(listGuildFlag, 0);
    SetLabel(createPriceText, Format("{0:N0}", setting.GuildCreatePrice));
}

void UIPopupGuildCreate::RefreshSelectedGuildFlag(int32_t index) {
    // The index changes only when the marks did, so a tap with an index outside the row leaves
    // both as they were.
    if (SelectFlag(listGuildFlag, index)) selectedGuildFlagIndex = index;
}

void UIPopupGuildCreate::OnValueChanged(const std::string& text) {
    const std::string kept = OutgameController::KJCFillter(text);
    // Written back only when the filter removed or changed something, and without notifying, so
    // the correction doesn't call this handler again.
    if (ui::InputField* field = guildNameTextField.get(); field && kept != text) field->SetTextWithoutNotify(kept);
}

// Returns the key of the alert, or an empty string for a usable name. Too short and forbidden
// characters share one key: a single character is refused, and two pass if both are allowed.
std::string UIPopupGuildCreate::NameProblem(const std::string& name) {
    if (engine::utf8::Length(name) < 2 || !nickname::HasOnlyNameCharacters(name)) return "message_guild_name_limit";
    return {};
}

void UIPopupGuildCreate::OnCreateButtonClicked() {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    const SettingModel& setting = Setting();
    // The fields are read once, so the text that passes the checks is the text that is sent.
    const std::string name = FieldText(guildNameTextField);
    const std::string notice = FieldText(guildNoticeTextField);
    const std::string stage = FieldText(guildRequiredStageProgressTextField);
    // the checks in their order: the first that fails names the alert
    const std::string problem = [&]() -> std::string {
        if (selectedGuildFlagIndex < 0 || selectedGuildFlagIndex >= static_cast<int32_t>(listGuildFlag.size()))
            return "message_guild_guild_flag_index_wrong";
        if (std::string refused = NameProblem(name); !refused.empty()) return refused;
        // Exactly 100 passes and 101 is refused. The field itself takes up to 200, so this check
        // does come into play.
        if (engine::utf8::Length(notice) > 100) return "message_guild_notice_format_wrong";
        if (!GuildRequiredStageAllowed(stage, setting)) return "message_guild_required_stage_progress_wrong";
        // Comes last, so the controller's text check sees only names that already meet the length
        // and character rules.
        if (!controller->CheckText(name)) return "message_guild_name_bad";
        return {};
    }();
    if (!problem.empty()) return Alert(problem);
    // Dereferencing the parsed stage relies on GuildRequiredStageAllowed having accepted the same
    // string above; moving or dropping that check would leave an empty optional here.
    OutgameGuild::CreateGuild(*controller, name, selectedGuildFlagIndex, notice, privateToggle && privateToggle->isOn(),
                              *ParseInt32(stage));
}

// ---- settings ------------------------------------------------------------------------------------------

void UIPopupGuildSetting::Open() {
    UIPopup::Open();
    Refresh();
}

// Reads the saved record on each opening, so edits that were cancelled don't reappear. Without a
// network manager the fields stay as they are.
void UIPopupGuildSetting::Refresh() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    const GuildManagementModel& m = live->GuildData().GuildManagementData;
    if (ui::InputField* notice = guildNoticeTextField.get()) notice->SetTextWithoutNotify(m.GuildNotice);
    if (ui::Toggle* toggle = privateToggle.get()) toggle->SetIsOnWithoutNotify(m.IsPrivate);
    if (ui::InputField* stage = guildRequiredStageProgressTextField.get())
        stage->SetTextWithoutNotify(std::to_string(m.RequiredStageProgress));
    // Taken over even when it lies outside the row. With 9 and eight flags no flag is marked, and
    // confirming is refused until the player picks one.
    selectedGuildFlagIndex = m.GuildFlagIndex;
    // Doesn't go through SelectFlag, which changes nothing for an index outside the row and would
    // leave an earlier mark standing.
    for (size_t k = 0; k < listGuildFlag.size(); ++k)
        if (ListItemGuildFlag* row = listGuildFlag[k].get())
            row->UpdateEntity(static_cast<int32_t>(k), static_cast<int32_t>(k) == m.GuildFlagIndex);
}

void UIPopupGuildSetting::RefreshSelectedGuildFlag(int32_t index) {
    if (SelectFlag(listGuildFlag, index)) selectedGuildFlagIndex = index;
}

void UIPopupGuildSetting::OnValueChanged(const std::string& text) {
    const std::string kept = OutgameController::KJCFillter(text);
    // As in creation, a silent write-back of the filtered text, here to the notice.
    if (ui::InputField* field = guildNoticeTextField.get(); field && kept != text) field->SetTextWithoutNotify(kept);
}

void UIPopupGuildSetting::OnConfirmButtonClicked() {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    if (selectedGuildFlagIndex < 0 || selectedGuildFlagIndex >= static_cast<int32_t>(listGuildFlag.size()))
        return Alert("message_guild_guild_flag_index_wrong");
    const std::string notice = FieldText(guildNoticeTextField);
    const std::string stage = FieldText(guildRequiredStageProgressTextField);
    // Kept in a variable because it also picks the alert at the end: when both the notice and the
    // stage are wrong, the notice is reported first.
    const bool noticeFits = engine::utf8::Length(notice) <= 100;
    if (noticeFits && GuildRequiredStageAllowed(stage, Setting())) {
        // The flag comes last here but second in CreateGuild. Flag and stage are both plain
        // integers, so swapping them would still compile.
        OutgameGuild::EditGuildSetting(*controller, notice, privateToggle && privateToggle->isOn(), *ParseInt32(stage),
                                       selectedGuildFlagIndex);
        return;
    }
    Alert(noticeFits ? "message_guild_required_stage_progress_wrong" : "message_guild_notice_format_wrong");
}

// The file-level references are set before the callbacks are registered. The callbacks capture
// nothing and read those references when called, so after a rebuild they reach the new dialogs.
void BuildGuildSettingScreens(SceneObject& canvas) {
    createDialog = engine::Ref<UIPopupGuildCreate>(BuildCreate(canvas));
    settingDialog = engine::Ref<UIPopupGuildSetting>(BuildSetting(canvas));
    OutgameGuild::Screens& s = OutgameGuild::screens;
    s.openCreatePopup = [] {
        if (UIPopupGuildCreate* p = createDialog.get()) p->Open();
    };
    // Closes only a dialog that is open, so a late call after the player has cancelled does
    // nothing.
    s.closeCreatePopup = [] {
        if (UIPopupGuildCreate* p = createDialog.get(); p && p->gameObject().activeSelf()) p->Close();
    };
    s.openSettingPopup = [] {
        if (UIPopupGuildSetting* p = settingDialog.get()) p->Open();
    };
    s.closeSettingPopup = [] {
        if (UIPopupGuildSetting* p = settingDialog.get(); p && p->gameObject().activeSelf()) p->Close();
    };
}

} // namespace game
