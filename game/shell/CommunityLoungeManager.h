// The Korean community lounge: through the community-forum SDK, or as a web page on the PC editions.
#pragma once

#include "engine/Component.h"

namespace game {

class CommunityLoungeManager : public engine::Behaviour {
public:
    /// Set when the component wakes.
    static CommunityLoungeManager* Instance();

    /// The lounge: its web page on the PC editions (deployment setting "CommunityLoungeWebAddress"), else
    /// the SDK's home banner. Nothing in the editor.
    void HomeMenu();
    /// Once per run, and not on the PC editions: HomeMenu.
    void DayFirstOpenHomeMenu();

    /// The lounge was opened automatically in this run (not stored).
    bool isFirstHomeMenuView = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace game
