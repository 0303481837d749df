// The small steps the reward flows share: the controller's loading overlay, the alerts and the main
// screen's refreshes, each doing nothing when its part is not in the scene.
#pragma once

#include <string>

#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"

namespace game::rewardsteps {

inline OutgameController* Controller() { return OutgameController::Instance(); }
inline ServerNetworkManager* Backend() { return ServerNetworkManager::Instance(); }

inline void ShowLoading() {
    if (OutgameController* c = Controller()) c->ShowLoading();
}
inline void HideLoading() {
    if (OutgameController* c = Controller()) c->HideLoading();
}
/// "message_etc" with the flow's code.
inline void AlertCode(int code) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, code);
}
inline void AlertKey(const std::string& key) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized(key);
}
inline void Alert(const std::string& text) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(text);
}
inline void RefreshMain() {
    if (UIViewMain* main = UIViewMain::Instance()) main->Refresh();
}
inline void RefreshMenuGroup() {
    if (UIViewMain* main = UIViewMain::Instance()) main->RefreshMenuGroup();
}

} // namespace game::rewardsteps
