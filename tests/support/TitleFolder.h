// The title-data documents of a folder by key (the file name without ".json"), for the tests and the
// benchmarks, which read the sample data without the engine's resources.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "game/model/BalanceInfoManager.h"

namespace testsupport {

inline game::TitleDocuments ReadTitleFolder(const std::filesystem::path& folder) {
    game::TitleDocuments out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        out.emplace(entry.path().stem().string(), text.str());
    }
    return out;
}

} // namespace testsupport
