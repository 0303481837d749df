// A folder of title-data documents read from disk (the packaged sample title data of data/title): the
// backend serves them to the game; tools and tests read them directly.
#pragma once

#include <cstdint>
#include <filesystem>

#include "game/model/BalanceInfoManager.h"

namespace game {

class TitleFolder {
public:
    /// Documents above this size are refused.
    static constexpr std::uintmax_t kMaxDocumentBytes = 8 * 1024 * 1024;

    /// Every regular ".json" file of the folder, by name without ".json". A file that is no regular
    /// file, too large or unreadable is left out and logged; an unreadable folder gives none (logged).
    static TitleDocuments Read(const std::filesystem::path& folder);
    /// The packaged title data under the data folder's "title".
    static TitleDocuments Packaged();
};

} // namespace game
