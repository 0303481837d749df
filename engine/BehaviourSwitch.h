// Told by a behaviour whose OnEnable or OnDisable has just run: the frame loop's lists take it in or let
// it go before they are next walked, so an inactive behaviour costs the frame nothing. An engine
// behaviour with nothing to do until it is started again (a particle system at rest, a silent sound
// source) puts its updates to sleep from its own Update and wakes them when it is started.
#pragma once

namespace engine {

class Behaviour;

namespace detail {
void BehaviourSwitched(Behaviour& behaviour);
/// Called from its Update: the frame loop stops calling it until WakeUpdates.
void SleepUpdates(Behaviour& behaviour);
/// Its Update is called again from the next pass (or from the running one, at its place if the pass
/// has not reached it).
void WakeUpdates(Behaviour& behaviour);
} // namespace detail

} // namespace engine
