// The screen service of every scene: shows and hides whole canvases by object name, opens the one- and
// two-button alerts, hands out UI sprites and currency icons, and holds the battle screen's touch
// intents that the battle controllers consume.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/model/GameItemType.h"

namespace game {

class UIManager : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    /// The manager of the loaded scene (cached), or null.
    static UIManager* Instance();

    /// Template paths of the one- and two-button alerts.
    std::string alertPopup1 = kAlertPopup1;
    std::string alertPopup2 = kAlertPopup2;
    bool IsArenaSpeedRate = false;
    bool IsAutoOn = false;
    bool IsCameraFollowRotation = false;
    bool IsTouchedForAttackRecently = false;
    bool IsTouchedForMercenarySkillRecently = false;
    int SelectedSkillIndex = 0;
    bool IsTouchedForMoveRecently = false;
    engine::Vector3 MoveDestination{};
    bool NeedUIForBoss = false;
    /// Name of the UI sprite atlas; no atlas of that name means there is none.
    std::string uiAtlas = "UI";

    /// The canvas object of that name, looked up again when the cached one is gone; null (with a
    /// warning) when no loaded object has the name.
    engine::SceneObject* FindScreen(const std::string& name);
    void ShowCanvas(const std::string& name);
    void HideCanvas(const std::string& name);
    bool IsShowCanvas(const std::string& name);
    bool IsCanvasShowing(const std::string& name) { return IsShowCanvas(name); }

    /// With onCancel the two-button alert, else the one-button one; over the loading and fade
    /// overlays when isOverFade. Nothing shows (and no callback runs) without the popup canvas.
    void ShowAlert(const std::string& text, Action onSuccess = {}, Action onCancel = {}, bool isOverFade = false,
                   bool showYesNo = false);
    /// The UI text of the key, else its NetError text, else the key; "CODE: n" appended for a code.
    void ShowAlertLocalized(const std::string& key, Action onSuccess = {}, Action onCancel = {},
                            bool isOverFade = false, bool showYesNo = false, int addErrorCode = 0);

    void ResetInputValues();

    /// The atlas sprite of that name; none for an empty name or without an atlas.
    std::optional<engine::ui::Sprite> GetSprite(std::string_view name) const;
    /// The currency icon of the type; none for types without one.
    std::optional<engine::ui::Sprite> GetSprite(GameItemType itemType) const;
    /// The icon sprite name of a currency type; empty for types without one.
    static std::string_view CurrencyIconName(GameItemType itemType);

    static constexpr const char* kAlertPopup1 = "Popup/Alert 1 Popup";
    static constexpr const char* kAlertPopup2 = "Popup/Alert 2 Popup";
    static constexpr const char* kPopupCanvas = "Popup Canvas";
    static constexpr const char* kPopupCanvasOverLoading = "Popup Canvas Over Loading";

private:
    std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> screens;
};

} // namespace game
