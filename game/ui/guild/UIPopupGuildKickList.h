// The guild master's two lists and the gem donation: the players who applied to the private guild, each
// accepted or refused; the players the guild kicked, each let back; and a donation in steps of 100 gems
// on a slider. The lists open once the controller has loaded them and are rebuilt after each action.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class RectTransform;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

/// A bar with its fill: the donation's slider, the guild's experience.
engine::ui::Slider& GuildGauge(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                               engine::Vector2 position);
/// Destroys the rows ("Row") under a list.
void ClearGuildRows(const engine::Ref<engine::ui::RectTransform>& parent);

/// A row's guard: a tap less than 500 ms (device clock) after its last accepted tap is ignored; true
/// when this one goes through, and then it counts from now.
bool AcceptRowClick(int64_t& lastClickTimeStampMilliseconds);

class ListItemApplicant : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> nameText, stageText;
    std::string id;
    int64_t lastClickTimeStampMilliseconds = 0;

    void UpdateEntity(const std::string& applicantId, const std::string& name, int32_t stage);
    void OnAcceptButtonClick();
    void OnRefuseButtonClick();
};

class UIPopupApplication : public UIPopup {
public:
    engine::Ref<engine::ui::Text> emptyInfoText;
    engine::Ref<engine::ui::RectTransform> applicantListParentTransform;

    void Open() override;
    /// A row per applicant of the guild's record, in its order; the empty text without any.
    void Refresh() override;
    void FocusItems();
};

class ListItemKickMember : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> nameText;
    std::string id;
    int64_t lastClickTimeStampMilliseconds = 0;

    void UpdateEntity(const std::string& memberId, const std::string& name);
    void OnCancelButtonClick();
};

class UIPopupGuildKickList : public UIPopup {
public:
    engine::Ref<engine::ui::Text> emptyInfoText;
    engine::Ref<engine::ui::RectTransform> kickListParentTransform;

    void Open() override;
    /// A row per kicked player of the guild's record, in its order; the empty text without any.
    void Refresh() override;
    void FocusItems();
};

class UIPopupGuildDonate : public UIPopup {
public:
    engine::Ref<engine::ui::Text> contentText, donateGemStartValueText, donateGemMaxValueText, donateValueText;
    engine::Ref<engine::ui::Slider> donateValueSlider;
    engine::Ref<engine::ui::Button> donateButton;

    void Open() override;
    void OnDonateGoldSlider(float value);
    /// Donates the amount the dialog shows.
    void OnDonateButtonClicked();
    /// The slider's steps of 100 gems: 10, but near the last level only what the level still needs.
    static int32_t Steps(bool hasGuild, int32_t guildLevel, int32_t guildExp, int32_t guildNextExp, int32_t guildMaxLevel);
};

/// The applicant list, the kick list and the donation on the popup canvas, connected to the controller.
void BuildGuildListScreens(engine::SceneObject& canvas);

} // namespace game
