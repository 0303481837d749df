// The main screen's notice that the backend is lost: shown while calls get no answer, it asks the backend
// again after 2, 4, 8, 16 and then every 30 s of real time, and once the backend answers it goes and the
// player's state is synced.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Text;
} // namespace engine::ui

namespace game {

class ConnectionNotice : public engine::Behaviour {
public:
    static constexpr double kFirstRetrySeconds = 2;
    static constexpr double kLongestRetrySeconds = 30;

    engine::Ref<engine::SceneObject> _panel;
    engine::Ref<engine::ui::Text> _text;

    /// Seconds until the next question, while the notice shows.
    double SecondsToRetry() const;

protected:
    void Update() override;

private:
    void Show(double now);
    void Retry();
    void Answered();
    /// The seconds left, rewritten only when they change.
    void ShowText();

    bool shown_ = false;
    bool asking_ = false;
    double wait_ = kFirstRetrySeconds;
    double retryAt_ = 0;
    int reconnectsSeen_ = 0;
    int shownSecond_ = -1;
};

} // namespace game
