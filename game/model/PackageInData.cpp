/*
 * Decides which of the two sale flags sets IsBuy when a bundle is read.
 */
#include "game/model/PackageInData.h"

#include "game/shell/ApplicationEx.h"

namespace game {

bool PackageInData::IsQaProject() {
    const ProjectType type = ApplicationEx::EditorControllerData().ProjectType;
    return type == ProjectType::DevServer_QA || type == ProjectType::LiveServer_Qa;
}

} // namespace game
