#include "support/TitleData.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Resources.h"

namespace testsupport {

const game::TitleDocuments& SampleTitleData() {
    static const game::TitleDocuments documents = [] {
        game::TitleDocuments out;
        const auto folder = engine::Resources::Root() / "title";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out.emplace(entry.path().stem().string(), text.str());
        }
        return out;
    }();
    return documents;
}

} // namespace testsupport
