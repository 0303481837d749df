// A costume bundle of the shop as the costume table lists it: whether it is on sale in this
// deployment, its badges, order and backgrounds, and the costume ids its icon shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

struct PackageInData : ModelBase {
    std::string BundleID;
    /// On sale in this deployment: "is_buy" on the live and development backends, "is_qa_buy" on the QA ones.
    bool IsBuy = false;
    bool IsNew = false;
    bool IsHot = false;
    bool IsAvailable = false;
    int32_t OrderId = 0;
    int32_t BackgroundIdx = 0;
    int32_t NameBackground_idx = 0;
    std::vector<std::string> ViewCustomIds;

    /// Whether the build talks to a QA backend (the "is_qa_buy" flag applies then).
    static bool IsQaProject();
};
// The icon ids are read as 0, 1, 2 whatever the document's key order, so none is lost.
HALBERD_RECORD_WITH(PackageInData,
                    HALBERD_FIELDS(BundleID, IsBuy, IsNew, IsHot, IsAvailable, OrderId, BackgroundIdx,
                                   NameBackground_idx, ViewCustomIds),
                    record::Setter("bundleID", [](R& r, std::string v) { r.BundleID = std::move(v); }),
                    record::Setter("is_buy",
                                   [](R& r, bool v) {
                                       if (!R::IsQaProject()) r.IsBuy = v;
                                   }),
                    record::Setter("is_qa_buy",
                                   [](R& r, bool v) {
                                       if (R::IsQaProject()) r.IsBuy = v;
                                   }),
                    record::Setter("is_new", [](R& r, bool v) { r.IsNew = v; }),
                    record::Setter("is_hot", [](R& r, bool v) { r.IsHot = v; }),
                    record::Setter("is_available", [](R& r, bool v) { r.IsAvailable = v; }),
                    record::Setter("order_id", [](R& r, int32_t v) { r.OrderId = v; }),
                    record::Setter("background_idx", [](R& r, int32_t v) { r.BackgroundIdx = v; }),
                    record::Setter("nameBackgroud_idx", [](R& r, int32_t v) { r.NameBackground_idx = v; }),
                    record::Setter("viewIcon_CustomeIds_0",
                                   [](R& r, std::string v) {
                                       r.ViewCustomIds.clear();
                                       if (!v.empty()) r.ViewCustomIds.push_back(std::move(v));
                                   }),
                    record::Setter("viewIcon_CustomeIds_1",
                                   [](R& r, std::string v) {
                                       if (!v.empty()) r.ViewCustomIds.push_back(std::move(v));
                                   }),
                    record::Setter("viewIcon_CustomeIds_2", [](R& r, std::string v) {
                        if (!v.empty()) r.ViewCustomIds.push_back(std::move(v));
                    }))

} // namespace game
