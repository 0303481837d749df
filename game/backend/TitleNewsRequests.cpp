// The title news and the two code requests (coupons, one-time rewards).
#include <algorithm>
#include <cmath>
#include <ctime>

#include "game/backend/FeatureReply.h"
#include "game/backend/MailRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/DateText.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game::mail {

namespace {

using Self = engine::Ref<ServerNetworkManager>;

// The short date of a moment on the device's local clock.
std::string ShortDate(UtcTime moment, std::chrono::seconds offset) {
    // The offset is added before the cut to whole days, so the local date counts: 23:30 UTC with
    // an offset of nine hours gives the next day.
    return datetext::FormatDate(std::chrono::floor<std::chrono::days>(moment + offset));
}

// The lookup takes a local time, so the UTC count is handed over as if it were a local reading.
std::chrono::seconds OffsetAt(UtcTime moment) { return Timer::LocalOffset(LocalTime{moment.time_since_epoch()}); }

} // namespace

// The offset is subtracted: 1000000 seconds with an offset of one hour give 996400. Stored read
// markers follow the same rule, so changing it would break comparison with them.
int32_t NoticeSeconds(double utcSeconds, std::chrono::seconds localOffset) {
    // the news time read plainly against 1970-01-01 00:00 taken to the local clock, as the stored read
    // marker was always made
    const double local = RoundHalfEven(utcSeconds - static_cast<double>(localOffset.count()));
    // The clamp comes before the cast, because converting a double beyond the 32-bit range is
    // undefined.
    return static_cast<int32_t>(std::clamp(local, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

void GetTitleNews(ServerNetworkManager& backend, std::function<void()> onSuccess, std::function<void()> onFailure) {
    // Emptied before the call, so a failed request leaves an empty list and not the previous news.
    backend.noticeList.clear();
    const SettingModel* setting = backend.Setting();
    const int32_t count = setting ? setting->MaxNoticeListCount : 0;
    Self self(backend);
    BackendClient::Call(
        "/Client/GetTitleNews", Json{{"Count", count}},
        [self, onSuccess](const Json& answer) {
            ServerNetworkManager* live = self.get();
            if (!live) return;
            // Emptied again because an overlapping request may have filled the list since; its
            // items would otherwise appear twice.
            live->noticeList.clear();
            auto news = answer.find("News");
            if (news != answer.end() && news->is_array()) {
                for (const Json& item : *news) {
                    if (!item.is_object()) continue;
                    const auto at = item.contains("Timestamp") && item["Timestamp"].is_string()
                                        ? datetext::Parse(item["Timestamp"].get<std::string>())
                                        : std::nullopt;
                    // Both the shown date and the sort key come from the timestamp, so an item
                    // without a readable one is skipped.
                    if (!at) continue;
                    const auto offset = OffsetAt(*at);
                    NoticeModel notice;
                    notice.Id = item.value("NewsId", std::string());
                    notice.TimeText = ShortDate(*at, offset);
                    // The sort key uses the offset at the 1970 epoch for each item, while the date
                    // text uses the offset found for the item's own moment. A daylight-saving
                    // change can therefore affect the date but not the order.
                    notice.TimeSeconds = NoticeSeconds(
                        std::chrono::duration<double>(at->time_since_epoch()).count(), OffsetAt(UtcTime{}));
                    notice.TitleText = item.value("Title", std::string());
                    notice.ContentText = item.value("Body", std::string());
                    live->noticeList.push_back(std::move(notice));
                }
            }
            // Newest first; news with the same second keep the order of the answer.
            std::stable_sort(live->noticeList.begin(), live->noticeList.end(),
                             [](const NoticeModel& a, const NoticeModel& b) { return a.TimeSeconds > b.TimeSeconds; });
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.GetTitleNews: " + error.message);
            if (onFailure) onFailure();
        });
}

// A failure carries the backend's own reason when the reply has one, and "unknown" for a missing
// result, a transport error or a refused request.
void OneTimeReward(ServerNetworkManager& backend, const std::string& id, std::function<void()> onSuccess,
                   std::function<void(const std::string&)> onFailure) {
    auto fail = [onFailure](const std::string& reason) {
        if (onFailure) onFailure(reason);
    };
    Self self(backend);
    const auto refused = BackendClient::ExecuteCloudScript(
        backend.MakeRequest("oneTimeReward", Json{{"id", id}}),
        [self, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            for (const auto& line : result.Logs) Debug::Log("oneTimeReward: " + line.Message);
            const Json& r = result.FunctionResult;
            if (FeatureReply::Missing(r)) {
                Debug::Log("ServerNetworkManager.OneTimeReward: No json result exists");
                return fail("unknown");
            }
            if (auto reason = FeatureReply::BooleanError(r)) return fail(*reason);
            // The reward is added only while the manager and its inventory exist; onSuccess runs
            // either way.
            ServerNetworkManager* live = self.get();
            InventoryModel* inventory = live ? live->Inventory() : nullptr;
            if (inventory && r.is_object()) {
                // A missing, non-integer or negative amount counts as 0 and one too large for 32
                // bits is capped, so the checks below see 0 to INT32_MAX.
                auto amount = [&r](const char* key) -> int32_t {
                    auto it = r.find(key);
                    if (it == r.end() || !it->is_number_integer()) return 0;
                    return static_cast<int32_t>(std::clamp<int64_t>(it->get<int64_t>(), 0, INT32_MAX));
                };
                // Added in 64 bits and capped: 2147483600 gems plus 100 give 2147483647, where a
                // 32-bit sum would overflow.
                if (const int32_t gem = amount("rewardGem"); gem > 0)
                    inventory->Gem(static_cast<int32_t>(std::min<int64_t>(int64_t{inventory->Gem()} + gem, INT32_MAX)));
                if (const int32_t gold = amount("rewardGold"); gold > 0) inventory->Gold += gold;
            }
            if (onSuccess) onSuccess();
        },
        [fail](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.OneTimeReward: " + error.message);
            fail("unknown");
        });
    if (refused) fail("unknown");
}

// The answer's content is not read and the inventory stays as it is; onSuccess only tells that the
// call succeeded.
void RedeemCoupon(ServerNetworkManager& backend, const std::string& code, std::function<void()> onSuccess,
                  std::function<void()> onFailure) {
    BackendClient::Call(
        "/Client/RedeemCoupon", Json{{"CouponCode", code}},
        [onSuccess](const Json&) {
            Debug::Log("ServerNetworkManager.RedeemCoupon");
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.RedeemCoupon: " + error.message);
            if (onFailure) onFailure();
        });
}

} // namespace game::mail
