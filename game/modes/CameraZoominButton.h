// The main screen's toggle between the scene's own camera offset and a closer, steeper view; the choice
// is kept across runs. A toggle turns the rig over one second; the follow eases it to the new offset.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class TargetTrackerLateFollow;

class CameraZoominButton : public engine::Behaviour {
public:
    static constexpr const char* kZoomKey = "ui_camera_zoomin";

    engine::Ref<engine::ui::Image> _backgroud;
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::ui::Text> _buttonText;

    void OnClick();
    bool isEnable() const { return _isEnable; }

    void Start() override;
    void Update() override;

private:
    void Apply();

    engine::Ref<TargetTrackerLateFollow> _targetTrackerLateFollow;
    engine::Vector3 _originDeviation{};
    engine::Quaternion _originRotation{};
    bool _isEnable = false;
    engine::Quaternion _moveRotation = engine::Quaternion::Euler(28, 0, 0);
    engine::Quaternion _bkMoveRotation{};
    float rotTime = 1;
    bool isChange = false;
};

} // namespace game
