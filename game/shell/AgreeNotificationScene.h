// The terms-and-push consent scene: terms of service and personal-data collection must both be agreed;
// advertising push and night-time push are optional, each change confirmed by a dated notice. Starting
// with both push answers off asks once more through the all-refused notice.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace game {

class AgreeNotificationScene : public engine::Behaviour {
public:
    enum class PushText {
        PushAgree = 0,
        PushDisagree = 1,
        NightPushAgree = 2,
        NightPushDisagree = 3,
        AllAgree = 4,
        AllDisagree = 5
    };

    /// The notice of a kind for a date and the game title.
    static std::string NoticeText(PushText kind, int year, int month, int day, const std::string& title);

    // Button handlers of the scene.
    void showServiceDetail();
    void showPersonalDetail();
    void agreeService();
    void agreePersonal();
    void agreeNotification();
    void agreeNightTimeNotification();
    void StartBtn();
    void OkBtn();
    /// The back key (Escape).
    void BackKey();

    /// The scene's parts, set by its builder: the four check marks, the notice panel, and where the
    /// notice text is shown.
    engine::Ref<engine::SceneObject> _imgAgreeService, _imgAgreePersonal, _imgAgreeNotification,
        _imgAgreeNightTimeNotification, _goDetailNotification;
    std::function<void(const std::string&)> setDetailText;

    bool agreedService() const { return _agreeService; }
    bool agreedPersonal() const { return _agreePersonal; }
    bool agreedNotification() const { return _agreeNotification; }
    bool agreedNightTimeNotification() const { return _agreeNightTimeNotification; }
    bool showingAllDisagreeNotice() const { return _showNotification; }
    bool noticeShown() const { return _goDetailNotification && _goDetailNotification->activeSelf(); }
    const std::string& detailText() const { return _textDetailNotification; }

protected:
    void Update() override;

private:
    void SetActiveDetailNotification(PushText kind);
    void HideDetail();
    static void SetMark(const engine::Ref<engine::SceneObject>& mark, bool shown);
    void SaveAnswers();

    bool _agreeService = false;
    bool _agreePersonal = false;
    bool _agreeNotification = false;
    bool _agreeNightTimeNotification = false;
    bool _showNotification = false;
    std::string _textDetailNotification;
};

} // namespace game
