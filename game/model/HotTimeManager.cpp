/*
 * Loads the hot-time events, finds the one open at the current UTC time and grants its capped
 * drops. LoadJson fills a fixed set of entries; CurrentlyOpenEventList narrows them by day range
 * and CheckHotTime by daily window, after which DropHotTimeItem passes the slots of one drop row
 * to DistributeItem. The window test also records the open event in _curOpenEvent, from which
 * DistributeItem takes the caps, so a test has to succeed before anything is granted. Player state
 * is reached through the links, and until those are set the window test fails.
 */
#include "game/model/HotTimeManager.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/Random.h"
#include "game/shell/DateText.h"
#include "game/shell/Debug.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/SceneChangeManager.h"

namespace game {

namespace {

using namespace std::chrono;

constexpr std::string_view kDocument = "hot_time_event";
// LoadJson skips document events with other ids. The order here is also the order in which events
// are tested, so the earlier one wins when both are open.
constexpr const char* kEventIds[] = {"2023hottime1", "2023hottime2"};

// The parts are simply added to midnight, so hour 24 gives the start of the next day.
UtcTime At(sys_days date, int32_t hour, int32_t minute, int32_t second) {
    return UtcTime{date.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second}};
}

bool IsMainGame() {
    return SceneChangeManager::SceneName() == SceneChangeManager::MainGame;
}

// Grants up to the cap: the count actually granted, 0 when the cap is reached.
int32_t Clamp(int32_t& current, int32_t cap, int32_t n) {
    // A count already above the cap, as after the cap was lowered, yields 0 instead of a negative
    // grant.
    if (current >= cap) return 0;
    // With 95 held, a cap of 100 and 10 offered, 105 exceeds the cap, so 5 are granted. The 64-bit
    // sum cannot overflow.
    if (static_cast<int64_t>(current) + n > cap) n = cap - current;
    current += n;
    return n;
}

} // namespace

HotTimeManager::HotTimeManager() {
    // The entries exist before any document is read; their empty EventId marks them as unfilled.
    for (const char* id : kEventIds)
        hotTimeEventData_.emplace_back(id, HotTimeDataStruct{});
    ReadDays();
}

HotTimeManager* HotTimeManager::Instance() {
    return SceneInstance<HotTimeManager>::Instance();
}

// Replaces the event data in one step after the whole document has been read. Failures come back
// as a status naming the document and, where one is at fault, the member.
RecordStatus HotTimeManager::LoadJson(std::string_view jsonString) {
    std::string error;
    auto document = ParseJsonText(jsonString, kDocument, &error);
    if (!document) return RecordStatus::Fail(error);
    if (!document->is_object())
        return RecordStatus::Fail(std::string(kDocument) + ": the document is no object");
    auto events = document->find("HotTimeEvent");
    if (events == document->end())
        return RecordStatus::Fail(std::string(kDocument) + ": the member \"HotTimeEvent\" is missing");

    std::vector<HotTimeEventModel> list;
    // Read into fresh records; the live map changes only when the whole document reads.
    EventMap fresh = hotTimeEventData_;
    // Turns both kinds of read exception into a failed status, so a malformed member does not
    // throw out of LoadJson.
    auto readList = [&](const Json& value, auto& into, std::string_view member) -> RecordStatus {
        try {
            record::Codec<std::decay_t<decltype(into)>>::Read(value, into, record::EnumForm::Number);
            return RecordStatus::Ok();
        } catch (RecordError& e) {
            e.Prefix(std::string(kDocument) + "." + std::string(member));
            return RecordStatus::Fail(e.Message());
        } catch (const Json::exception& e) {
            return RecordStatus::Fail(std::string(kDocument) + "." + std::string(member) + ": " + e.what());
        }
    };
    if (auto status = readList(*events, list, "HotTimeEvent"); !status) return status;

    for (const HotTimeEventModel& event : list) {
        auto entry =
            std::find_if(fresh.begin(), fresh.end(), [&](auto& e) { return e.first == event.EventId; });
        // An event id not in the fixed set is ignored, not an error. If an id appears twice in the
        // document, the later event overwrites the earlier.
        if (entry == fresh.end()) continue;
        std::vector<HotTimeDropTableModel> rows;
        if (!event.UseDropTable.empty()) {
            auto member = document->find(event.UseDropTable);
            // A missing drop table is logged and leaves the event without rows; a table that is
            // present but malformed fails the whole load.
            if (member == document->end()) {
                Debug::LogError(std::string(kDocument) + ": the drop table \"" + event.UseDropTable +
                                "\" of event \"" + event.EventId + "\" is missing; the event drops nothing");
            } else if (auto status = readList(*member, rows, event.UseDropTable); !status) {
                return status;
            }
        }
        entry->second.EventData = event;
        entry->second.DropTableInfoList.HotTimeDropTable = std::move(rows);
    }
    hotTimeEventData_ = std::move(fresh);
    // Must follow the move above, since the days are parsed from the live map.
    ReadDays();
    // The recorded event may come from the replaced data. Clearing it stops grants until the next
    // successful window test.
    _curOpenEvent.reset();
    _isLoadJsonEnd = true;
    return RecordStatus::Ok();
}

// Rebuilds days_ in map order, because CurrentlyOpenEventList pairs the two by index. Any change
// to the map's entries or their day texts needs this call afterwards.
void HotTimeManager::ReadDays() {
    days_.clear();
    for (const auto& [id, data] : hotTimeEventData_) days_.push_back({data.EventData.StartDate(), data.EventData.EndDate()});
}

// The pointers lead into hotTimeEventData_, so they must not be kept across a successful LoadJson.
std::vector<const HotTimeDataStruct*> HotTimeManager::CurrentlyOpenEventList() const {
    std::vector<const HotTimeDataStruct*> listed;
    const UtcTime now = Timer::NowUTC();
    for (size_t i = 0; i < hotTimeEventData_.size(); ++i) {
        const HotTimeDataStruct& data = hotTimeEventData_[i].second;
        const HotTimeEventModel& event = data.EventData;
        // An entry the document did not fill is passed over; the entries after it still count.
        if (event.EventId.empty()) continue;
        const auto& startDay = days_[i].start;
        const auto& endDay = days_[i].end;
        if (!startDay || !endDay) continue;
        // The range begins at the start hour of the first day, not at midnight, and runs to
        // 23:59:59 of the last. An event starting at 18:00 is not yet listed at 10:00 on its first
        // day.
        const UtcTime from = At(*startDay, event.StartHour, event.StartMin, 0);
        const UtcTime to = At(*endDay, 23, 59, 59);
        if (from <= now && now <= to) listed.push_back(&data);
    }
    return listed;
}

// Tests the daily window alone; the range of days is the caller's concern. The result is also
// stored, so this is more than a query.
bool HotTimeManager::CheckHotTime(const HotTimeEventModel& hotTimeEvent, UtcTime curTime) {
    if (!HotTimeOpenSetting()) return false;
    const sys_days today = datetext::DateOf(curTime);
    const UtcTime start = At(today, hotTimeEvent.StartHour, hotTimeEvent.StartMin, 0);
    const UtcTime end = At(today, hotTimeEvent.EndHour, hotTimeEvent.EndMin, 0);
    // Both ends are exclusive: a window from 20:00 to 22:00 is still closed at exactly 20:00:00.
    // Both times are built on the current UTC day, so the start has to come before the end within
    // that day.
    const bool open = start < curTime && curTime < end;
    if (open)
        _curOpenEvent = hotTimeEvent;
    else
        _curOpenEvent.reset();
    return open;
}

const HotTimeDataStruct* HotTimeManager::CurrentlyOpenEvent() {
    const UtcTime now = Timer::NowUTC();
    // Stopping at the first open event matters: testing a further one would overwrite
    // _curOpenEvent with that event or clear it. One reading of the clock serves the whole loop.
    for (const HotTimeDataStruct* data : CurrentlyOpenEventList())
        if (CheckHotTime(data->EventData, now)) return data;
    return nullptr;
}

bool HotTimeManager::IsHotTimeEventOpen() {
    if (!HotTimeOpenSetting()) return false;
    return CurrentlyOpenEvent() != nullptr;
}

bool HotTimeManager::IsHotTimeEventOpen(std::string_view eventId) {
    if (!HotTimeOpenSetting()) return false;
    const UtcTime now = Timer::NowUTC();
    // Tests just the named event, so _curOpenEvent afterwards holds that event or nothing, even if
    // another event is open.
    for (const HotTimeDataStruct* data : CurrentlyOpenEventList())
        if (data->EventData.EventId == eventId) return CheckHotTime(data->EventData, now);
    return false;
}

microseconds HotTimeManager::CalcCountDown() {
    const HotTimeDataStruct* open = CurrentlyOpenEvent();
    if (!open) return microseconds{0};
    // The clock is read again after the window test, so the difference can fall slightly below
    // zero when the window closes in between.
    const UtcTime now = Timer::NowUTC();
    return At(datetext::DateOf(now), open->EventData.EndHour, open->EventData.EndMin, 0) - now;
}

std::string HotTimeManager::CountDownText() {
    // The max absorbs that small negative remainder. Part seconds are dropped: 5025.9 seconds left
    // show as 01:23:45.
    const auto left = floor<seconds>(std::max(CalcCountDown(), microseconds{0}));
    const hh_mm_ss<seconds> parts{left};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(parts.hours().count() % 24),
                  static_cast<int>(parts.minutes().count()), static_cast<int>(parts.seconds().count()));
    return buffer;
}

// Null means there is no player state or no counter set for this event yet. The pointer leads into
// the player's list and is good until that list changes.
const HotTimeItemLimitContainer* HotTimeManager::LimitOf(const std::string& eventId) const {
    HotTimeDropTarget target = Target();
    if (!target.HotTimeItemLimitContainerList) return nullptr;
    for (const auto& limit : *target.HotTimeItemLimitContainerList)
        if (limit.EventId == eventId) return &limit;
    return nullptr;
}

std::optional<std::array<int32_t, 8>> HotTimeManager::BannerValues() {
    const HotTimeDataStruct* open = CurrentlyOpenEvent();
    if (!open) return std::nullopt;
    const HotTimeEventModel& event = open->EventData;
    // Zero counts for an event that has no counter set yet. The values are copied into the array,
    // so this local may end with the call.
    const HotTimeItemLimitContainer none;
    const HotTimeItemLimitContainer* limit = LimitOf(event.EventId);
    if (!limit) limit = &none;
    return std::array<int32_t, 8>{limit->CurrentGemCount,
                                  event.DropItem1max,
                                  limit->CurrentFeatherCount,
                                  event.DropItem2max,
                                  limit->CurrentEnhanceStoneCount,
                                  event.DropItem3max,
                                  limit->CurrentLatentAbilityStoneCount,
                                  event.DropItem4max};
}

const std::vector<HotTimeDropTableModel>&
HotTimeManager::HotTimeDropTableList(std::string_view eventId) const {
    // Static so that the returned reference stays valid after the call when the id is unknown.
    static const std::vector<HotTimeDropTableModel> empty;
    for (const auto& [id, data] : hotTimeEventData_)
        if (id == eventId) return data.DropTableInfoList.HotTimeDropTable;
    return empty;
}

void HotTimeManager::DropHotTimeItem(int32_t stage) {
    // The open test comes first because it also records the event whose caps DistributeItem
    // applies.
    if (!IsHotTimeEventOpen() || !IsMainGame()) return;
    const HotTimeDataStruct* open = CurrentlyOpenEvent();
    if (!open || open->EventData.UseDropTable.empty()) return;
    // Has to run before the rolls, or counts from an earlier day would use up today's caps.
    ResetHotTimeDropLimitIfNeeded();

    const HotTimeDropTableModel* row = nullptr;
    // Picks the highest Stage not above the current one, so the rows need no sorting. With rows at
    // 1, 100 and 500, stage 250 uses row 100; a stage below the lowest row drops nothing.
    for (const auto& candidate : open->DropTableInfoList.HotTimeDropTable)
        if (candidate.Stage <= stage && (!row || candidate.Stage > row->Stage)) row = &candidate;
    if (!row) return;

    // Copies: a grant may not change the rows, but the slots outlive nothing else either way.
    const HotTimeDropTableModel slots = *row;
    const std::string eventId = open->EventData.EventId;
    // Each slot makes its own roll, so one kill can grant several items or none.
    DistributeItem(slots.ItemRate1, slots.ItemCount1, slots.DropItem1, stage, eventId);
    DistributeItem(slots.ItemRate2, slots.ItemCount2, slots.DropItem2, stage, eventId);
    DistributeItem(slots.ItemRate3, slots.ItemCount3, slots.DropItem3, stage, eventId);
    DistributeItem(slots.ItemRate4, slots.ItemCount4, slots.DropItem4, stage, eventId);
}

bool HotTimeManager::IsDropped(float rate) {
    // The rate is a percentage: 25 succeeds when the draw from 0 to 100 is below 25, and a draw
    // equal to the rate misses.
    return rate > engine::Random::Range(0.0f, 100.0f);
}

void HotTimeManager::DistributeItem(float itemRate, int32_t itemCount, const std::string& dropItem,
                                    int32_t stage, const std::string& eventId) {
    // Written as a negation so that a NaN rate is rejected too.
    if (!(itemRate > 0) || itemCount <= 0 || dropItem.empty()) return;
    HotTimeDropTarget target = Target();
    if (!target.HotTimeItemLimitContainerList || !_curOpenEvent) return;

    auto& limits = *target.HotTimeItemLimitContainerList;
    auto found = std::find_if(limits.begin(), limits.end(), [&](auto& l) { return l.EventId == eventId; });
    // The counter set is created before the roll, so it exists with zero counts even when nothing
    // drops.
    if (found == limits.end()) {
        HotTimeItemLimitContainer fresh;
        fresh.EventId = eventId;
        limits.push_back(fresh);
        // push_back may move the list's storage, which makes the earlier iterator unusable; it is
        // taken again from the end.
        found = limits.end() - 1;
    }
    HotTimeItemLimitContainer& limit = *found;
    const HotTimeEventModel& caps = *_curOpenEvent;
    if (limit.CurrentGemCount == caps.DropItem1max && limit.CurrentFeatherCount == caps.DropItem2max &&
        limit.CurrentEnhanceStoneCount == caps.DropItem3max &&
        limit.CurrentLatentAbilityStoneCount == caps.DropItem4max)
        return;

    if (!IsDropped(itemRate)) return;

    // Stays 0 for an item code no branch knows, so such a drop is not reported.
    int32_t granted = 0;
    HotTimeItemContainer* items = target.HotTimeItemContainer;
    if (dropItem == "GEM") {
        // The branches test their destination before calling Clamp, so a drop that cannot be
        // stored uses up none of the daily cap.
        if (!target.UnsyncedGem) return;
        granted = Clamp(limit.CurrentGemCount, caps.DropItem1max, itemCount);
        if (granted > 0) {
            *target.UnsyncedGem += granted;
            // Counts grants, not gems: a grant of 5 gems raises it by 1.
            if (target.UnsyncedGemChangeCount) ++*target.UnsyncedGemChangeCount;
        }
    } else if (dropItem == "FEATHER") {
        // While IsUsingFeather is set the drop is lost rather than postponed; the stone and rune
        // powder branches below treat their own flags alike.
        if (target.IsUsingFeather || !items) return;
        granted = Clamp(limit.CurrentFeatherCount, caps.DropItem2max, itemCount);
        items->HotTimeFeather += granted;
    } else if (dropItem == "ENHANCE_STONE") {
        if (!target.EnhanceStone) return;
        granted = Clamp(limit.CurrentEnhanceStoneCount, caps.DropItem3max, itemCount);
        *target.EnhanceStone += granted;
    } else if (dropItem == "LATENT_ABILITY_STONE") {
        if (target.IsUsingLAStone || !items) return;
        granted = Clamp(limit.CurrentLatentAbilityStoneCount, caps.DropItem4max, itemCount);
        items->HotTimeLatentAbilityStone += granted;
    } else if (dropItem == "RUNE_POWDER") {
        if (target.IsUsingRuneDust || !items) return;
        granted = itemCount; // rune powder has no cap
        items->HotTimeRuneDust += granted;
    }
    // Only what was granted is reported; a drop the cap left empty is no drop.
    if (granted > 0 && links_.LogDrop) links_.LogDrop(dropItem, granted, stage);
}

// Compares the stored date with today's UTC date and writes through the target's pointer, so the
// player's own state changes directly.
void HotTimeManager::ResetHotTimeDropLimitIfNeeded() {
    HotTimeDropTarget target = Target();
    if (!target.LastHotTimeDate) return;
    const sys_days today = datetext::DateOf(Timer::NowUTC());
    std::string& stored = *target.LastHotTimeDate;
    // A first use stores today's date, which then counts as no day passed, so counts already held
    // are kept.
    if (stored.empty()) stored = datetext::FormatDate(today);
    auto last = datetext::ParseDate(stored);
    if (!last) {
        // A damaged date starts today's count afresh from the counts already held.
        Debug::LogWarning("HotTimeManager: LastHotTimeDate \"" + stored + "\" is no date; taken as today");
        stored = datetext::FormatDate(today);
        return;
    }
    // A date stored yesterday or earlier clears the counts. One later than today, as after the
    // clock was set back, changes nothing.
    if (today - *last >= days{1}) {
        stored = datetext::FormatDate(today);
        if (target.HotTimeItemLimitContainerList) target.HotTimeItemLimitContainerList->clear();
    }
}

// Clears the counts without regard to the date and leaves the stored date as it is.
void HotTimeManager::ResetHotTimeDropLimit() {
    HotTimeDropTarget target = Target();
    if (target.HotTimeItemLimitContainerList) target.HotTimeItemLimitContainerList->clear();
}

} // namespace game
