// Press and hold for the upgrade buttons: a tap acts once on release, a hold repeats the action ever
// faster (0.15 s, then each gap 0.005 s shorter, down to 0.005 s) on real time.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace game {

class PointUpContinue {
public:
    using Action = std::function<void()>;

    PointUpContinue() = default;
    PointUpContinue(const PointUpContinue&) = delete;
    PointUpContinue& operator=(const PointUpContinue&) = delete;
    /// The repeat routine may run on another object's behaviour: it stops with its owner.
    ~PointUpContinue();

    /// Cleared by the owner when the action may no longer run; stops the repeats and the release tap.
    bool isAvailableUpgrade = true;
    bool isPressed = false;
    /// A release still counts as a tap: no repeat has run yet.
    bool isPointUpActionEnabled = false;

    /// Starts the repeat routine on `behaviour`.
    void OnPointerDown(engine::Behaviour& behaviour, Action action);
    void OnPointerUp();

    static constexpr float kFirstGap = 0.15f;
    static constexpr float kGapStep = 0.005f;
    static constexpr float kShortestGap = 0.005f;

private:
    engine::Routine Repeat();

    engine::RoutineHandle _pushKeyUpdateCoroutine;
    Action _upgradeAction;
    engine::Ref<engine::Behaviour> _behaviour;
};

} // namespace game
