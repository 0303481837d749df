// Hot-time drops: the events of the document "hot_time_event", which of them is open now (a range of
// days and a daily UTC window, on the server clock), the drop rolls of a stage kill and their daily caps.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "game/model/HotTimeEventModel.h"
#include "game/model/HotTimeItemContainer.h"
#include "game/model/RecordJson.h"
#include "game/shell/Timer.h"

namespace game {

/// The live state a drop reads and changes, owned by the backend client: its inventory's hot-time
/// state and enhance stones, its unsynced-gem counter and spending flags, the profile's count of
/// unsynced gem changes. Null members: nothing of that kind is granted.
struct HotTimeDropTarget {
    std::vector<HotTimeItemLimitContainer>* HotTimeItemLimitContainerList = nullptr;
    std::string* LastHotTimeDate = nullptr;
    game::HotTimeItemContainer* HotTimeItemContainer = nullptr;
    int64_t* EnhanceStone = nullptr;
    int32_t* UnsyncedGem = nullptr;
    int32_t* UnsyncedGemChangeCount = nullptr;
    bool IsUsingFeather = false;
    bool IsUsingLAStone = false;
    bool IsUsingRuneDust = false;
};

/// Where the manager meets the backend client; set once the client is up.
struct HotTimeLinks {
    /// The remote setting IsHotTimeOpen; unset reads as off.
    std::function<bool()> IsHotTimeOpen;
    /// The live state of the signed-in player.
    std::function<HotTimeDropTarget()> Target;
    /// Reports a granted drop to the backend ("logHotTimeEventDrops"); unset: nothing is sent.
    std::function<void(const std::string& item, int32_t count, int32_t stage)> LogDrop;
};

class HotTimeManager : public engine::Behaviour {
public:
    using EventMap = std::vector<std::pair<std::string, HotTimeDataStruct>>;

    HotTimeManager();

    /// The live component: the cached one, else the first in the loaded scenes.
    static HotTimeManager* Instance();

    void SetLinks(HotTimeLinks links) { links_ = std::move(links); }

    /// Reads the document; on an error (naming "hot_time_event" and the member) nothing changes.
    RecordStatus LoadJson(std::string_view jsonString);
    bool IsLoadJsonEnd() const { return _isLoadJsonEnd; }
    const EventMap& HotTimeEventData() const { return hotTimeEventData_; }

    bool IsHotTimeEventOpen();
    bool IsHotTimeEventOpen(std::string_view eventId);
    /// The loaded events whose range of days holds now, in map order.
    std::vector<const HotTimeDataStruct*> CurrentlyOpenEventList() const;
    /// The first listed event inside its daily window now, or null.
    const HotTimeDataStruct* CurrentlyOpenEvent();
    /// Time left in today's window of the first open event; zero when none is open.
    std::chrono::microseconds CalcCountDown();
    /// The countdown as "hh:mm:ss".
    std::string CountDownText();
    /// The eight values of the open event's banner text: today's gem count and cap, then feathers,
    /// enhance stones, latent-ability stones; nullopt when none is open.
    std::optional<std::array<int32_t, 8>> BannerValues();
    bool CheckHotTime(const HotTimeEventModel& hotTimeEvent, UtcTime curTime);
    /// The drop rows of an event; empty for an unknown id.
    const std::vector<HotTimeDropTableModel>& HotTimeDropTableList(std::string_view eventId) const;

    /// Rolls the drops of one monster kill in the main stage hunt.
    void DropHotTimeItem(int32_t stage);
    void DistributeItem(float itemRate, int32_t itemCount, const std::string& dropItem, int32_t stage,
                        const std::string& eventId);
    static bool IsDropped(float rate);

    void ResetHotTimeDropLimitIfNeeded();
    void ResetHotTimeDropLimit();

private:
    bool HotTimeOpenSetting() const { return links_.IsHotTimeOpen && links_.IsHotTimeOpen(); }
    HotTimeDropTarget Target() const { return links_.Target ? links_.Target() : HotTimeDropTarget{}; }
    const HotTimeItemLimitContainer* LimitOf(const std::string& eventId) const;

    HotTimeLinks links_;
    // The event found open by the latest window test (a copy: callers may test events of their own).
    std::optional<HotTimeEventModel> _curOpenEvent;
    EventMap hotTimeEventData_;
    // Each event's first and last day, parsed whenever the events are written (the main screen asks
    // every frame which events are open); nullopt when the text is no date.
    struct EventDays {
        std::optional<std::chrono::sys_days> start, end;
    };
    std::vector<EventDays> days_;
    void ReadDays();
    bool _isLoadJsonEnd = false;
};

} // namespace game
