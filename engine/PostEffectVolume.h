// A full-screen post effect over the scene, as state: a renderer may read it, the game switches it on or
// off (the component's enabled flag) and changes its settings. The profile holds only what the game uses.
#pragma once

#include <optional>

#include "engine/Component.h"

namespace engine {

/// Colour fringes towards the screen's edges; intensity from 0 (none) to 1.
struct ChromaticAberration {
    float intensity = 0;
};

struct PostEffectProfile {
    /// None: the profile has no chromatic aberration.
    std::optional<ChromaticAberration> chromaticAberration;
};

class PostEffectVolume : public Behaviour {
public:
    PostEffectProfile profile;

    /// The profile's chromatic aberration, or null when it has none.
    ChromaticAberration* GetChromaticAberration() {
        return profile.chromaticAberration ? &*profile.chromaticAberration : nullptr;
    }
};

} // namespace engine
