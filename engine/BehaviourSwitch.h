// Told by a behaviour whose OnEnable or OnDisable has just run: the frame loop's lists take it in or let
// it go before they are next walked, so an inactive behaviour costs the frame nothing.
#pragma once

namespace engine {

class Behaviour;

namespace detail {
void BehaviourSwitched(Behaviour& behaviour);
} // namespace detail

} // namespace engine
