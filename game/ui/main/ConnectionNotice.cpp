/*
 * Runs a small state machine from Update: hidden, waiting for the next try, or asking. A lost
 * backend opens the panel, a due retry sends one light call, and a changed reconnect count
 * together with a reachable backend closes it. The callbacks of that call only end the asking or
 * reschedule the try; closing is left to Update.
 */
#include "game/ui/main/ConnectionNotice.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/backend/BackendClient.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"

namespace game {

double ConnectionNotice::SecondsToRetry() const {
    return shown_ ? std::max(0.0, retryAt_ - engine::Time::realtimeSinceStartup()) : 0.0;
}

void ConnectionNotice::Update() {
    const double now = engine::Time::realtimeSinceStartup();
    if (!shown_) {
        // the one check a frame costs while the backend answers
        if (BackendClient::Unreachable()) Show(now);
        return;
    }
    if (BackendClient::ReconnectCount() != reconnectsSeen_ && !BackendClient::Unreachable()) return Answered();
    if (!asking_ && now >= retryAt_) Retry();
    ShowText();
}

void ConnectionNotice::ShowText() {
    // Rounding up keeps a running wait above zero: 1.2 s left reads 2, and 0 comes only when the
    // retry is due.
    const int left = static_cast<int>(std::ceil(SecondsToRetry()));
    if (left == shownSecond_ || !_text) return;
    shownSecond_ = left;
    _text->SetText(asking_ || left == 0 ? UiText("message_connection_retrying")
                                        : Format(UiText("message_connection_lost"), left));
}

void ConnectionNotice::Show(double now) {
    Debug::LogWarning("ConnectionNotice: the backend does not answer");
    shown_ = true;
    asking_ = false;
    wait_ = kFirstRetrySeconds;
    retryAt_ = now + wait_;
    reconnectsSeen_ = BackendClient::ReconnectCount();
    shownSecond_ = -1;
    if (engine::SceneObject* panel = _panel.get()) panel->SetActive(true);
    ShowText();
}

void ConnectionNotice::Retry() {
    asking_ = true;
    shownSecond_ = -1;
    // The reply can come after the notice is destroyed, so the callbacks hold a Ref and test it
    // instead of keeping a raw this.
    engine::Ref<ConnectionNotice> self(*this);
    // the cheapest call there is, and one that needs no session; any answer counts
    BackendClient::GetTime(
        [self](const Json&) {
            if (ConnectionNotice* n = self.get()) n->asking_ = false;
        },
        [self](const BackendError&) {
            ConnectionNotice* n = self.get();
            if (!n) return;
            n->asking_ = false;
            // Doubles up to the cap: 16 would become 32 and is held to 30.
            n->wait_ = std::min(n->wait_ * 2, kLongestRetrySeconds);
            n->retryAt_ = engine::Time::realtimeSinceStartup() + n->wait_;
        });
}

void ConnectionNotice::Answered() {
    Debug::Log("ConnectionNotice: the backend answers again");
    shown_ = false;
    asking_ = false;
    if (engine::SceneObject* panel = _panel.get()) panel->SetActive(false);
    // what was played meanwhile reaches the backend now
    if (OutgameController* controller = OutgameController::Instance())
        controller->SyncPlayerData(true, "ConnectionNotice.Answered", {}, true);
}

} // namespace game
