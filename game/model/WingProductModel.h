// One wing offer of the catalog: its price in gems or feathers (else a package) and the custom data
// that says whether it is on sale and to which live event it belongs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/model/Event_ID.h"
#include "game/model/GoodsPriceType.h"
#include "game/model/ModelBase.h"

namespace game {

struct WingProductCustomData : ModelBase {
    bool IsAvailable = false;
    Event_ID EventID = Event_ID::None;
};
HALBERD_RECORD_WITH(WingProductCustomData, HALBERD_FIELDS(IsAvailable, EventID),
                    record::Setter("is_available", [](R& r, bool v) { r.IsAvailable = v; }),
                    record::Parsed("EVENTID", &R::EventID))

struct WingProductModel : ModelBase {
    std::string Id;
    GoodsPriceType PriceType = GoodsPriceType::PACKAGE;
    int32_t Price = 0;
    WingProductCustomData CustomData;

    /// GEM for a price in "GE", FEATHER for "FE", else PACKAGE.
    static GoodsPriceType PriceTypeOf(std::string_view currencyCode) {
        if (currencyCode == "GE") return GoodsPriceType::GEM;
        if (currencyCode == "FE") return GoodsPriceType::FEATHER;
        return GoodsPriceType::PACKAGE;
    }
};
HALBERD_RECORD(WingProductModel, Id, PriceType, Price, CustomData)

} // namespace game
