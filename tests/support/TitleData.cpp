#include "support/TitleData.h"

#include "engine/Resources.h"
#include "support/TitleFolder.h"

namespace testsupport {

const game::TitleDocuments& SampleTitleData() {
    static const game::TitleDocuments documents = ReadTitleFolder(engine::Resources::Root() / "title");
    return documents;
}

} // namespace testsupport
