#include "support/TitleData.h"

#include "game/backend/TitleFolder.h"

namespace testsupport {

const game::TitleDocuments& SampleTitleData() {
    static const game::TitleDocuments documents = game::TitleFolder::Packaged();
    return documents;
}

} // namespace testsupport
