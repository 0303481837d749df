// Rows of the hot-time document "hot_time_event": the events with their day range, daily UTC window and
// daily caps, and the drop rows by stage that an event names.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

struct HotTimeEventModel : ModelBase {
    int32_t Id = 0;
    std::string EventId;
    /// Member of the document holding this event's drop rows; empty: the event drops nothing.
    std::string UseDropTable;
    std::string StartDay;
    std::string EndDay;
    int32_t StartHour = 0;
    int32_t StartMin = 0;
    int32_t EndHour = 0;
    int32_t EndMin = 0;
    /// Key of the banner's UI text, a format with eight places.
    std::string BannerText;
    int32_t DropItem1max = 0; // gems a day
    int32_t DropItem2max = 0; // feathers a day
    int32_t DropItem3max = 0; // enhance stones a day
    int32_t DropItem4max = 0; // latent-ability stones a day

    /// The first and last day, parsed on every read; nullopt when the text is no date.
    std::optional<std::chrono::sys_days> StartDate() const;
    std::optional<std::chrono::sys_days> EndDate() const;
};
// The document's keys are lower camel case; the fields carry the read names.
HALBERD_RECORD_WITH(HotTimeEventModel, HALBERD_FIELD(Id).Key("id"), HALBERD_FIELD(EventId).Key("eventId"),
                    HALBERD_FIELD(UseDropTable).Key("useDropTable"), HALBERD_FIELD(StartDay).Key("startDay"),
                    HALBERD_FIELD(EndDay).Key("endDay"), HALBERD_FIELD(StartHour).Key("startHour"),
                    HALBERD_FIELD(StartMin).Key("startMin"), HALBERD_FIELD(EndHour).Key("endHour"),
                    HALBERD_FIELD(EndMin).Key("endMin"), HALBERD_FIELD(BannerText).Key("bannerText"),
                    HALBERD_FIELD(DropItem1max).Key("dropItem1max"),
                    HALBERD_FIELD(DropItem2max).Key("dropItem2max"),
                    HALBERD_FIELD(DropItem3max).Key("dropItem3max"),
                    HALBERD_FIELD(DropItem4max).Key("dropItem4max"))

/// One drop row: from this stage on, four slots of item code, count and chance in percent.
struct HotTimeDropTableModel : ModelBase {
    int32_t Stage = 0;
    std::string DropItem1;
    int32_t ItemCount1 = 0;
    float ItemRate1 = 0;
    std::string DropItem2;
    int32_t ItemCount2 = 0;
    float ItemRate2 = 0;
    std::string DropItem3;
    int32_t ItemCount3 = 0;
    float ItemRate3 = 0;
    std::string DropItem4;
    int32_t ItemCount4 = 0;
    float ItemRate4 = 0;
};
HALBERD_RECORD_WITH(HotTimeDropTableModel, HALBERD_FIELD(Stage).Key("stage"),
                    HALBERD_FIELD(DropItem1).Key("dropItem1"), HALBERD_FIELD(ItemCount1).Key("itemCount1"),
                    HALBERD_FIELD(ItemRate1).Key("itemRate1"), HALBERD_FIELD(DropItem2).Key("dropItem2"),
                    HALBERD_FIELD(ItemCount2).Key("itemCount2"), HALBERD_FIELD(ItemRate2).Key("itemRate2"),
                    HALBERD_FIELD(DropItem3).Key("dropItem3"), HALBERD_FIELD(ItemCount3).Key("itemCount3"),
                    HALBERD_FIELD(ItemRate3).Key("itemRate3"), HALBERD_FIELD(DropItem4).Key("dropItem4"),
                    HALBERD_FIELD(ItemCount4).Key("itemCount4"), HALBERD_FIELD(ItemRate4).Key("itemRate4"))

struct HotTimeDropTableModelData : ModelBase {
    std::vector<HotTimeDropTableModel> HotTimeDropTable;
};
HALBERD_RECORD(HotTimeDropTableModelData, HotTimeDropTable)

/// One event of the manager with its drop rows.
struct HotTimeDataStruct {
    HotTimeEventModel EventData;
    HotTimeDropTableModelData DropTableInfoList;
};

} // namespace game
