/*
 * Runs the consent screen as a small state machine: four answer flags, the text of the last
 * notice, and _showNotification, which marks that the player tried to start with both push answers
 * off. The toggle handlers flip a flag, update its mark and, for the push answers, show a notice.
 * They keep one rule between them: night push is never on while push is off. StartBtn either saves
 * through AgreeManager or opens the last notice, after which OK or the back key saves.
 */
#include "game/shell/AgreeNotificationScene.h"

#include <ctime>

#include "engine/Input.h"
#include "game/shell/AgreeManager.h"
#include "game/shell/Format.h"

namespace game {

// The table is indexed by the numeric value of kind, so its order must follow PushText:
// AllDisagree is 5 and takes the sixth entry. A new kind needs its text at the same position.
std::string AgreeNotificationScene::NoticeText(PushText kind, int year, int month, int day,
                                               const std::string& title) {
    static const char* const formats[] = {
        "{0}-{1}-{2}\n[{3}] 광고성 푸시 알람 수신 동의\n처리되었습니다.",
        "{0}-{1}-{2}\n[{3}] 광고성 푸시 알람 수신 거부\n처리되었습니다.",
        "{0}-{1}-{2}\n[{3}] 야간 푸시 알람 수신 동의\n처리되었습니다.",
        "{0}-{1}-{2}\n[{3}] 야간 푸시 알람 수신 거부\n처리되었습니다.",
        "{0}-{1}-{2}\n[{3}] 광고성 푸시 알람 수신 및 야간 푸시 알람 동의\n처리되었습니다.",
        "{0}-{1}-{2}\n[{3}] 광고성 푸시 알람 수신 및 야간 푸시 알람 거부\n처리되었습니다.",
    };
    return Format(formats[static_cast<int>(kind)], year, month, day, title);
}

// A mark that was not set is skipped, so the answer flags work without their visuals.
void AgreeNotificationScene::SetMark(const engine::Ref<engine::SceneObject>& mark, bool shown) {
    if (mark) mark->SetActive(shown);
}

void AgreeNotificationScene::SetActiveDetailNotification(PushText kind) {
    // the notice carries the device's local date
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string& title = AgreeManager::Instance()->TitleName();
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 become year 2025, month 1. The text
    // is stored before the optional panel and callback are used, so detailText() is current even
    // without them.
    _textDetailNotification = NoticeText(kind, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, title);
    if (_goDetailNotification) _goDetailNotification->SetActive(true);
    if (setDetailText) setDetailText(_textDetailNotification);
}

void AgreeNotificationScene::HideDetail() {
    if (_goDetailNotification) _goDetailNotification->SetActive(false);
}

void AgreeNotificationScene::showServiceDetail() { AgreeManager::clickServicePolicy(); }
void AgreeNotificationScene::showPersonalDetail() { AgreeManager::clickPersonalPolicy(); }

void AgreeNotificationScene::agreeService() {
    _agreeService = !_agreeService;
    SetMark(_imgAgreeService, _agreeService);
}

void AgreeNotificationScene::agreePersonal() {
    _agreePersonal = !_agreePersonal;
    SetMark(_imgAgreePersonal, _agreePersonal);
}

// Turning push on leaves night push alone. Turning it off while night push is on clears both and
// shows a single AllDisagree notice for the two changes.
void AgreeNotificationScene::agreeNotification() {
    _agreeNotification = !_agreeNotification;
    SetMark(_imgAgreeNotification, _agreeNotification);
    if (_agreeNotification) {
        SetActiveDetailNotification(PushText::PushAgree);
    } else if (_agreeNightTimeNotification) {
        // night push needs push
        _agreeNightTimeNotification = false;
        SetMark(_imgAgreeNightTimeNotification, false);
        SetActiveDetailNotification(PushText::AllDisagree);
    } else {
        SetActiveDetailNotification(PushText::PushDisagree);
    }
}

// Turning night push on also turns push on if needed, with AllAgree covering both; turning it off
// leaves push as it was.
void AgreeNotificationScene::agreeNightTimeNotification() {
    _agreeNightTimeNotification = !_agreeNightTimeNotification;
    SetMark(_imgAgreeNightTimeNotification, _agreeNightTimeNotification);
    if (_agreeNightTimeNotification) {
        if (_agreeNotification) {
            SetActiveDetailNotification(PushText::NightPushAgree);
        } else {
            _agreeNotification = true;
            SetMark(_imgAgreeNotification, true);
            SetActiveDetailNotification(PushText::AllAgree);
        }
    } else {
        SetActiveDetailNotification(PushText::NightPushDisagree);
    }
}

void AgreeNotificationScene::SaveAnswers() {
    AgreeManager::SetIsNotification(_agreeNotification);
    AgreeManager::SetIsNightTimeNotification(_agreeNightTimeNotification);
    AgreeManager::Instance()->CdnDataSave();
}

void AgreeNotificationScene::StartBtn() {
    // Without both required agreements the press does nothing, and no notice appears.
    if (!_agreeService || !_agreePersonal) return;
    if (_agreeNotification || _agreeNightTimeNotification) {
        SaveAnswers();
        return;
    }
    _showNotification = true;
    SetActiveDetailNotification(PushText::AllDisagree);
}

void AgreeNotificationScene::OkBtn() {
    if (_showNotification) {
        SaveAnswers();
        return;
    }
    HideDetail();
}

void AgreeNotificationScene::BackKey() {
    // This test must come first: the final notice also makes noticeShown() true, and closing it as
    // an ordinary notice would skip the save.
    if (_showNotification) {
        OkBtn();
    } else if (noticeShown()) {
        HideDetail();
    } else {
        AgreeManager::Instance()->Disagree();
    }
}

void AgreeNotificationScene::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackKey();
}

} // namespace game
