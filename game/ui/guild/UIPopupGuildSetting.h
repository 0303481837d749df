// The guild's two dialogs with a flag picker: the creation of a guild for gems, and the master's settings
// (notice, required stage, flag, private switch). Both check the input here and hand it to the
// out-of-battle controller's guild actions, which filter the notice and send it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
class InputField;
class Text;
class Toggle;
} // namespace engine::ui

namespace game {

struct SettingModel;

/// The number of guild flags, and a flag's colour; an index past the last gives the last flag.
inline constexpr int32_t kGuildFlagCount = 8;
engine::Color GuildFlagColor(int32_t flagIndex);

/// One flag of a dialog's picker; a tap selects it in the open dialog.
class ListItemGuildFlag : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> flagIcon;
    engine::Ref<engine::SceneObject> selectedIcon;
    int32_t flagIndex = 0;

    void UpdateEntity(int32_t index, bool isSelected);
    void OnButtonClicked();
};

/// What both dialogs check: the required stage lies between the guild's opening stage and the game's
/// last stage. A field that is no whole number fails.
bool GuildRequiredStageAllowed(const std::string& field, const SettingModel& setting);

class UIPopupGuildCreate : public UIPopup {
public:
    engine::Ref<engine::ui::InputField> guildNameTextField, guildNoticeTextField, guildRequiredStageProgressTextField;
    /// The picker's rows; a row's place is its flag index.
    std::vector<engine::Ref<ListItemGuildFlag>> listGuildFlag;
    engine::Ref<engine::ui::Toggle> privateToggle;
    engine::Ref<engine::ui::Text> createPriceText;
    int32_t selectedGuildFlagIndex = 0;

    void Open() override;
    /// Empty fields, the opening stage, flag 0, public, and the price.
    void Refresh() override;
    /// The checks in their order, each refusing with its alert; then the controller's creation.
    void OnCreateButtonClicked();
    void RefreshSelectedGuildFlag(int32_t selectedflagIndex);
    /// The name field changed: the input filter of the Windows edition.
    void OnValueChanged(const std::string& text);
    /// The alert key that refuses the name, or empty.
    static std::string NameProblem(const std::string& name);
};

class UIPopupGuildSetting : public UIPopup {
public:
    engine::Ref<engine::ui::InputField> guildNoticeTextField, guildRequiredStageProgressTextField;
    std::vector<engine::Ref<ListItemGuildFlag>> listGuildFlag;
    engine::Ref<engine::ui::Toggle> privateToggle;
    int32_t selectedGuildFlagIndex = 0;

    void Open() override;
    /// The guild's settings as they stand.
    void Refresh() override;
    void OnConfirmButtonClicked();
    void RefreshSelectedGuildFlag(int32_t selectedflagIndex);
    /// The notice field changed: the input filter of the Windows edition.
    void OnValueChanged(const std::string& text);
};

/// The creation and settings dialogs on the popup canvas, connected to the controller's guild actions.
void BuildGuildSettingScreens(engine::SceneObject& canvas);

} // namespace game
