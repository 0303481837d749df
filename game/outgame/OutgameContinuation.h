// The continuations the out-of-battle controller's backend actions share: each hides the loading
// overlay, stamps a family's cooldown where the action says so, then runs its steps or its alert. A
// continuation that comes after the scene ended does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/Ref.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/UIManager.h"

namespace game::outgame {

using Steps = std::function<void()>;

inline void Alert(const std::string& key, int code = 0) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized(key, {}, {}, false, false, code);
}

inline void Run(const Steps& fn) {
    if (fn) fn();
}

/// A success continuation: the family's stamp first when the action stamps (a null stamp: none), the
/// overlay hidden, then the action's steps.
inline Steps Succeeded(OutgameController& oc, int32_t OutgameController::*stamp, Steps steps) {
    return [self = engine::Ref<OutgameController>(oc), stamp, steps = std::move(steps)] {
        OutgameController* c = self.get();
        if (!c) return;
        if (stamp) OutgameController::StampNetworkSuccess(c->*stamp);
        c->HideLoading();
        Run(steps);
    };
}

/// A failure continuation: the overlay hidden, then the alert the reason calls for.
template <class... Reason> std::function<void(Reason...)> Failed(OutgameController& oc, std::function<void(Reason...)> alert) {
    return [self = engine::Ref<OutgameController>(oc), alert = std::move(alert)](Reason... reason) {
        OutgameController* c = self.get();
        if (!c) return;
        c->HideLoading();
        alert(reason...);
    };
}
inline Steps FailedWith(OutgameController& oc, std::string key, int code = 0) {
    return Failed<>(oc, std::function<void()>([key, code] { Alert(key, code); }));
}
inline std::function<void(const std::string&)> FailedBy(OutgameController& oc, std::function<void(const std::string&)> alert) {
    return Failed<const std::string&>(oc, std::move(alert));
}

} // namespace game::outgame
