// The power-saving screen: the world is no longer drawn, sound is muted, and only a clock, the battery
// and network state and a running summary of what the idle battle drops are shown. Three touches end it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/GameItemType.h"
#include "game/shell/BigInteger.h"

namespace engine {
class Camera;
class PostEffectVolume;
class SceneObject;
} // namespace engine
namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class ItemAlarm;

class UIViewPowerSaving : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::PostEffectVolume> postProcessLayer;
    engine::Ref<engine::ui::Text> closeInfoText;
    /// 0 charging, 1 low, 2 full, 3 middle.
    std::vector<std::string> batterySpriteList;
    engine::Ref<engine::ui::Image> batteryInfoIcon;
    engine::Ref<engine::ui::Text> batteryInfoText;
    /// 0 no connection, 1 local network.
    std::vector<std::string> wifiSignalSpriteList;
    engine::Ref<engine::ui::Image> wifiSignalInfoIcon;
    engine::Ref<engine::SceneObject> mobileDataText;
    /// Hours, separator, minutes, separator, seconds.
    std::array<engine::Ref<engine::ui::Text>, 5> _timer;
    int offCount = 3;
    int originalCullingMask = ~0;
    std::vector<engine::Ref<ItemAlarm>> _itemAlarms;
    /// The gap between summary rows as a share of the screen width.
    float _ratioBetweenAlarms = 0.01f;

    bool IsOn() const { return isOn; }
    void ShowPowerSavingMode();
    /// The full-screen touch area: each touch counts one down; the last one closes the screen.
    void TouchScreen();
    /// A dropped item (count 1 per drop from the stage battle).
    void UpdateItemAlarm(GameItemType type, int32_t count, const std::string& id);
    /// A currency amount (gold per kill, enhance stones per drop).
    void UpdateItemAlarm(GameItemType type, const BigInteger& amount);
    void UpdateBatteryInfo();
    void UpdateWifiInfo();
    /// The sprite path a dropped item's row shows.
    static std::string ItemSpritePath(const std::string& id);

    static constexpr const char* kCanvas = "Power Saving Canvas";
    static constexpr const char* kMainCanvas = "Main Canvas";

protected:
    void Update() override;

private:
    void ClosePowerSavingMode();
    void SetCloseInfo();
    void AlignAlarms();
    ItemAlarm* AlarmOf(GameItemType type) const;
    engine::Routine TimerRoutine();
    void ShowTime();

    bool isOn = false;
    /// The chat was connected when the screen opened: leaving it switches the chat on again.
    bool previouslyConnected = false;
    engine::RoutineHandle timerCoroutine;
    bool _timerAlphaUp = true;
    float _timerAlphaValue = 0;
};

/// The power-saving screen on its canvas object, with one summary row for each item type it reports.
UIViewPowerSaving& BuildUIViewPowerSaving(engine::SceneObject& canvas);

} // namespace game
