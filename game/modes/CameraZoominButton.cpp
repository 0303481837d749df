/*
 * Start reads the stored choice and OnClick flips and stores it; both then run Apply, which only
 * sets targets, while Update does the turning frame by frame. Start has to take the rig's rotation
 * and deviation before its own Apply, because those two values are what switching off restores.
 */
#include "game/modes/CameraZoominButton.h"

#include <algorithm>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/modes/TargetTrackerLateFollow.h"

namespace game {

void CameraZoominButton::Start() {
    if (auto* rig = engine::FindObjectOfType<TargetTrackerLateFollow>()) {
        _targetTrackerLateFollow = engine::Ref<TargetTrackerLateFollow>(*rig);
        _originRotation = rig->transform().rotation();
        _originDeviation = rig->Deviation();
    }
    _isEnable = engine::Prefs::GetInt(kZoomKey, 0) != 0;
    Apply();
}

void CameraZoominButton::OnClick() {
    _isEnable = !_isEnable;
    engine::Prefs::SetInt(kZoomKey, _isEnable ? 1 : 0);
    Apply();
}

void CameraZoominButton::Apply() {
    rotTime = 0;
    isChange = true;
    if (auto* rig = _targetTrackerLateFollow.get()) {
        // The turn starts from wherever the rig points now, so a click halfway through a turn goes
        // back from there without a jump.
        _bkMoveRotation = rig->transform().rotation();
        if (_isEnable) {
            rig->SetDeviation({0, 10, -12});
            // Only the pitch is replaced: a scene rotation of (50, 90, 0) becomes (30, 90, 0).
            engine::Vector3 origin = _originRotation.eulerAngles();
            _moveRotation = engine::Quaternion::Euler(30, origin.y, origin.z);
        } else {
            rig->SetDeviation(_originDeviation);
            _moveRotation = _originRotation;
        }
    }
    const engine::Color look = _isEnable ? engine::Color(1, 1, 1, 1) : engine::Color(0.6f, 0.6f, 0.6f, 0.7f);
    if (auto* image = _backgroud.get()) image->color = look;
    if (auto* icon = _icon.get()) icon->color = look;
    if (auto* text = _buttonText.get()) text->color = look;
}

void CameraZoominButton::Update() {
    rotTime = std::min(rotTime + engine::Time::deltaTime(), 1.0f);
    if (!isChange) return;
    if (auto* rig = _targetTrackerLateFollow.get())
        rig->transform().SetRotation(engine::Quaternion::Lerp(_bkMoveRotation, _moveRotation, rotTime));
    // Cleared after the rotation is set, so the frame in which rotTime reaches 1 still lands on
    // the target.
    isChange = rotTime < 1;
}

} // namespace game
