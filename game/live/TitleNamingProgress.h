// Progress of one naming-title condition in the profile, and its short-keyed save row.
#pragma once

#include <cstdint>

#include "game/model/ModelBase.h"

namespace game {

/// Shared by every title of the same condition type and value.
struct TitleNamingProgress : ModelBase {
    int32_t conditionType = 0; // a TitleNamingConditionType
    int32_t conditionValue = 0;
    int64_t value = 0;
};
HALBERD_RECORD(TitleNamingProgress, conditionType, conditionValue, value)

struct ServerTitleNamnigProgress : ModelBase {
    int32_t cnTp = 0;
    int32_t cnV = 0;
    int64_t v = 0;

    ServerTitleNamnigProgress() = default;
    explicit ServerTitleNamnigProgress(const TitleNamingProgress& progress)
        : cnTp(progress.conditionType), cnV(progress.conditionValue), v(progress.value) {}
    /// The live record read back from this save row.
    TitleNamingProgress ToLocal() const {
        TitleNamingProgress p;
        p.conditionType = cnTp;
        p.conditionValue = cnV;
        p.value = v;
        return p;
    }
};
HALBERD_RECORD(ServerTitleNamnigProgress, cnTp, cnV, v)

} // namespace game
