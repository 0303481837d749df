// Scene data of the start: the first scene "Intro" with its controller, and the two consent scenes.
#pragma once

namespace game {

void RegisterConsentScenes();

} // namespace game
