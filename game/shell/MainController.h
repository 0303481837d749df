// The first scene's controller: asks for consent where the consent package wants it, otherwise shows
// the privacy-options form (not on the PC-store edition), then loads "MainGame".
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace game {

class MainController : public engine::Behaviour {
public:
    static inline const std::string FirstSceneName = "Intro";
    /// The game title the consent notices name.
    static inline const std::string DisplayTitle = "Halberd";

    static MainController* Instance();

    /// Loads "MainGame" in place of the first scene and ends this controller.
    void StartGame();
    /// Stores the consent preferences, waits one frame, then calls the callback.
    engine::Routine SaveData(std::function<void()> callback);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

/// Brings up the persistent "Managers" object from its template when none exists.
class ManagerLoader : public engine::Behaviour {
public:
    static inline const std::string ManagersName = "Managers";
    /// The template path of the "Managers" object.
    std::string managersPrefabe = "Managers";

protected:
    void Awake() override;
};

} // namespace game
