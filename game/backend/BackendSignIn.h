// Signs the player in through the backend when the main scene starts, then binds the stage numbers to
// the player's records and starts the stage battle. Stands where the out-of-battle controller's sign-in
// chain will run.
#pragma once

#include <string>

#include "engine/Component.h"
#include "game/shell/BigInteger.h"

namespace game {

class BackendSignIn : public engine::Behaviour {
public:
    /// The sign-in key of this device: its id, with "_qa" on the QA environments.
    static std::string DeviceAuthKey();
    /// The straight-to-battle runs (--battle, tests, benchmarks) hunt on full auto when asked.
    static inline bool huntOnAuto = false;
    /// The player's gold when the battle started.
    static inline BigInteger startingGold;
    /// The last failure reason; empty after a successful sign-in.
    static inline std::string lastFailure;

    /// Binds the stage numbers to the live records and starts the stage battle.
    static void StartBattle();

    void Start() override;
};

} // namespace game
