// Drives the user-messaging consent form: refreshes the consent information and, where the user's region
// needs consent and none was given, shows the form once at a time. One per run, kept across loads.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace game {

class UmpManager : public engine::Behaviour {
public:
    /// Cached, else the scene's one, else a new object "UmpManager" kept across loads.
    static UmpManager* Instance();

    /// The callback gets true when the game may go on.
    void ShowPrivacyOptions(std::function<void(bool)> callback);

    /// The last update found the user in a region that needs consent.
    bool isEU() const { return _isEU; }
    bool isLoading() const { return mLoad; }

protected:
    void Awake() override;

private:
    void Answer(bool value);

    std::function<void(bool)> mCallback;
    bool mLoad = false;
    bool _isEU = false;
};

} // namespace game
