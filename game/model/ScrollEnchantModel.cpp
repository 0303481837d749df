/*
 * Merges the rows of an enchant-scroll document into a list, keeping the rows already there.
 */
#include "game/model/ScrollEnchantModel.h"

#include <algorithm>

namespace game {

namespace {

struct EnchantScrollDocument : ModelBase {
    std::vector<ScrollEnchantModel> ScrollEnchant;
};
HALBERD_RECORD(EnchantScrollDocument, ScrollEnchant)

} // namespace

RecordStatus ScrollEnchantModel::AppendFromDocument(std::vector<ScrollEnchantModel>& list,
                                                    std::string_view document) {
    // Read into a local record first, so a document that fails half way never touches the list.
    EnchantScrollDocument read;
    if (auto status = FromJson(read, document); !status)
        return RecordStatus::Fail("enchant_scroll_data: " + status.error);
    for (auto& row : read.ScrollEnchant) {
        // Searches the growing list, so a second row with the same Id within one document is
        // dropped too.
        const bool known =
            std::any_of(list.begin(), list.end(), [&](const auto& have) { return have.Id == row.Id; });
        if (!known) list.push_back(std::move(row));
    }
    return RecordStatus::Ok();
}

} // namespace game
