#include "support/TitleData.h"

#include "game/backend/LocalBackend.h"

namespace testsupport {

const game::TitleDocuments& SampleTitleData() {
    static const game::TitleDocuments documents = game::LocalBackend::LoadTitleDocuments();
    return documents;
}

} // namespace testsupport
