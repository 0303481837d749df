// Rows of the event document "game_event": one live event (its id and kind, its running and shop
// times, images and texts) and one row of an event's shop (price in an event currency, three items).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/model/EventCost.h"
#include "game/model/Event_ID.h"
#include "game/model/ItemData.h"
#include "game/model/ModelBase.h"
#include "game/shell/Timer.h"

namespace game {

namespace eventrow {
/// A date-and-time text of an event row; a text that is no date stops the read naming the key.
UtcTime ParseTime(const std::string& text);
} // namespace eventrow

// One live event. The document stores it flat, with numbered keys such as value0 to value2, and
// the record below gathers those into the arrays.
struct EventMainModel : ModelBase {
    int32_t idx = 0;
    // Parsed from the key eventID; it says which event this is, while event_Type gives its kind.
    Event_ID event_ID = Event_ID::None;
    EVENT_TYPE event_Type = EVENT_TYPE::None;
    // Each of the four times stays empty until a text for its key has been parsed, so readers must
    // check before dereferencing.
    std::optional<UtcTime> startTime;
    std::optional<UtcTime> endTime;
    // The shop has its own pair of times, independent of the running times; nothing here checks
    // their order or that they overlap.
    std::optional<UtcTime> shopStartTime;
    std::optional<UtcTime> shopEndTime;
    std::string bgImage;
    std::string simbolImage;
    std::string mainTextKey;
    // Filled from subTextKey0 and subTextKey1; a slot without a text stays an empty string.
    std::array<std::string, 2> SubTextKeys;
    // The braces zero the three numbers, so a value that is not read is 0.
    std::array<int32_t, 3> Values{};
};
// Fields whose key equals the member name are listed plainly. The rest need an entry of their own:
// the ids because key and member differ in spelling, the times because text must be converted, and
// the arrays because each numbered key fills one slot.
HALBERD_RECORD_WITH(
    EventMainModel, HALBERD_FIELDS(idx, bgImage, simbolImage, mainTextKey),
    record::Parsed("eventID", &R::event_ID), record::Parsed("eventType", &R::event_Type),
    record::Setter("startTime", [](R& r, std::string v) { r.startTime = eventrow::ParseTime(v); }),
    record::Setter("endTime", [](R& r, std::string v) { r.endTime = eventrow::ParseTime(v); }),
    record::Setter("shopStartTime", [](R& r, std::string v) { r.shopStartTime = eventrow::ParseTime(v); }),
    record::Setter("shopEndTime", [](R& r, std::string v) { r.shopEndTime = eventrow::ParseTime(v); }),
    record::Setter("subTextKey0", [](R& r, std::string v) { r.SubTextKeys[0] = std::move(v); }),
    record::Setter("subTextKey1", [](R& r, std::string v) { r.SubTextKeys[1] = std::move(v); }),
    record::Setter("value0", [](R& r, int32_t v) { r.Values[0] = v; }),
    record::Setter("value1", [](R& r, int32_t v) { r.Values[1] = v; }),
    record::Setter("value2", [](R& r, int32_t v) { r.Values[2] = v; }))

/// The price of an event-shop row: an event currency and an amount.
struct EventCost {
    // Decides which event currency Value counts; None until the row's eventCost is parsed.
    EVENT_COST Type = EVENT_COST::None;
    // Held in 64 bits, although the record setter reads eventCostValue as a 32-bit number and
    // widens it.
    int64_t Value = 0;
};

// One offer of an event shop: a single price buys up to three items, with an image and texts to
// show.
struct EventItemsModel : ModelBase {
    int32_t idx = 0;
    EventCost event_Cost;
    // Slot N is put together from three separate keys, itemTypeN, itemIdN and itemCountN, so the
    // index must agree across the three setters.
    std::array<ItemData, 3> ItemDatas{};
    std::string image;
    std::string mainText;
    std::string subText;
    // Kept as raw JSON, unlike the integer Values of EventMainModel, so a reader has to check the
    // type before using one.
    std::array<Json, 3> values{};
};
// The price type and item types sit inside nested members, so lambdas reach them instead of member
// pointers. They return references because the parsed value is written through them; a returned
// copy would lose it.
HALBERD_RECORD_WITH(EventItemsModel, HALBERD_FIELDS(idx, image, mainText, subText),
                    record::Parsed(
                        "eventCost", [](R& r) -> auto& { return r.event_Cost.Type; }),
                    record::Setter("eventCostValue", [](R& r, int32_t v) { r.event_Cost.Value = v; }),
                    record::Parsed(
                        "itemType0", [](R& r) -> auto& { return r.ItemDatas[0].ItemType; }),
                    record::Parsed(
                        "itemType1", [](R& r) -> auto& { return r.ItemDatas[1].ItemType; }),
                    record::Parsed(
                        "itemType2", [](R& r) -> auto& { return r.ItemDatas[2].ItemType; }),
                    record::Setter("itemId0", [](R& r, int32_t v) { r.ItemDatas[0].Id = v; }),
                    record::Setter("itemId1", [](R& r, int32_t v) { r.ItemDatas[1].Id = v; }),
                    record::Setter("itemId2", [](R& r, int32_t v) { r.ItemDatas[2].Id = v; }),
                    record::Setter("itemCount0", [](R& r, int32_t v) { r.ItemDatas[0].Count = v; }),
                    record::Setter("itemCount1", [](R& r, int32_t v) { r.ItemDatas[1].Count = v; }),
                    record::Setter("itemCount2", [](R& r, int32_t v) { r.ItemDatas[2].Count = v; }),
                    record::Setter("value0", [](R& r, Json v) { r.values[0] = std::move(v); }),
                    record::Setter("value1", [](R& r, Json v) { r.values[1] = std::move(v); }),
                    record::Setter("value2", [](R& r, Json v) { r.values[2] = std::move(v); }))

} // namespace game
