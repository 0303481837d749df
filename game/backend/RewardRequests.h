// The reward requests of the backend client: daily rewards, playtime, free gems, growth support, VIP,
// the supply box, the attendance event and the hot-time bookkeeping. The backend decides every amount;
// each reply handler mirrors what it granted in the client's local copies and calls exactly one
// callback. Kept out of ServerNetworkManager.h, which nearly every file includes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/model/DailyRewardListModel.h"

#include "game/model/GameItemType.h"

namespace game {

class BigInteger;
class ServerNetworkManager;

namespace rewards {

/// "getDailyReward": claims today's reward of the kind and mirrors it (a gear or stone reward then
/// syncs, "RequestDailyReward"; a backend currency reloads the inventory); onSuccess(the reward).
void RequestDailyReward(ServerNetworkManager& backend, DailyRewardType type,
                        std::function<void(const DailyRewardModel&)> onSuccess, std::function<void()> onFailure);
/// "refreshDailyPlaytime": reports today's seconds; the backend's record replaces the local one and
/// the seconds and the day are kept under the player id + "_local_playtime" / "_local_lastTimeDay".
/// onFailure(the backend's code; -10000 when it could not be reached).
void RefreshDailyPlaytime(ServerNetworkManager& backend, std::function<void()> onSuccess,
                          std::function<void(int32_t code)> onFailure);
/// "receivePlaytimeReward": claims the playtime rewards of those indexes.
void ReceivePlaytimeReward(ServerNetworkManager& backend, const std::vector<int32_t>& rewardIndexes,
                           std::function<void()> onSuccess, std::function<void(int32_t code)> onFailure);
/// "requestFreeGemDailyLeftLimit": the free gems left today.
void GetFreeGemDailyLeftLimit(ServerNetworkManager& backend, std::function<void()> onSuccess,
                              std::function<void()> onFailure);
/// "getFreeGemAds": claims the free gems of a watched advert; onSuccess(gems).
void GetFreeGemAds(ServerNetworkManager& backend, std::function<void(int32_t gemCount)> onSuccess,
                   std::function<void()> onFailure);
/// "requestGrowthSupportFree" and "requestGrowthSupport": one growth-support reward of a level.
void RequestGrowthSupportFreeReward(ServerNetworkManager& backend, const std::string& targetRewardId, int32_t index,
                                    std::function<void()> onSuccess, std::function<void()> onFailure);
void RequestGrowthSupportReward(ServerNetworkManager& backend, const std::string& targetRewardId, int32_t index,
                                int32_t packageNumber, std::function<void()> onSuccess, std::function<void()> onFailure);
/// "requestVIPReward": VIP points into gems, at the backend's rate.
void RequestVIPReward(ServerNetworkManager& backend, std::function<void()> onSuccess, std::function<void()> onFailure);
/// "requestSupplyBox": the minutes since the last collection, by the backend's clock.
void RefreshSupplyBox(ServerNetworkManager& backend, std::function<void(int32_t minsPassed)> onSuccess,
                      std::function<void()> onFailure);
/// "requestSupplyBoxResult": the log of one collection; no answer is read.
void RefreshSupplyBoxResult(ServerNetworkManager& backend, const BigInteger& prvGold, const BigInteger& nowGold,
                            int32_t minsPassedServer, int32_t minsPassedLocal, const BigInteger& finalSupplyBoxIncome,
                            const BigInteger& receiveGold);
/// "requestAttendanceEventInfo": the running attendance event; onFailure(reason, "unknown" without one).
void RefreshAttendanceEventInfo(ServerNetworkManager& backend, std::function<void()> onSuccess,
                                std::function<void(const std::string&)> onFailure);
/// "requestAttendanceEventReward": claims that day of the event (gems, or a relic that then syncs).
void RequestAttendanceEventReward(ServerNetworkManager& backend, int32_t selectedRewardIndex,
                                  std::function<void()> onSuccess, std::function<void()> onFailure);
/// "updateLocTimeValAndHotTimeDrops": the zone offset in whole hours and today's hot-time limits; the
/// answer clears the pending hot-time amounts and its counts replace the counters.
void UpdateLocTimeValAndHotTimeDrops(ServerNetworkManager& backend);
/// "logHotTimeEventDrops": one hot-time drop.
void LogHotTimeEventDrops(ServerNetworkManager& backend, const std::string& item, int32_t count, int32_t stage);
/// What a reward function of the server answered it paid: each kind with its amount.
using GrantedRewards = std::vector<std::pair<GameItemType, int64_t>>;
/// "timeNamingGetCurrentReward": the backend-held rewards of the claimed naming titles. The server pays
/// each title once, by its own table, for titles its synced record holds claimed and its own records show
/// met; callback(success, what it paid, the titles it refused as not earned). A refusal or no reply is a
/// failure with nothing paid and nothing refused.
void TitleNamingGetCurrentReward(ServerNetworkManager& backend, const std::vector<int32_t>& indexes,
                                 std::function<void(bool success, const GrantedRewards& granted,
                                                    const std::vector<int32_t>& refused)> callback);
/// "setNamingTitle": the server wears the title of that index (-1 takes the worn one off) when its synced
/// record holds the title claimed; callback(success, the worn key the server answered).
void SetNamingTitle(ServerNetworkManager& backend, int32_t index,
                    std::function<void(bool success, const std::string& titleKey)> callback);
/// "guideMissionReward": the reward of the guide mission at that position of the chain, paid once by the
/// server's own table; callback(success, the kind and amount of the row). Backend-held kinds are paid into
/// the server's balances, the device adds device-held ones itself. A refusal names its reason ("NotMet": the
/// server's records do not show the mission met).
void GuideMissionReward(ServerNetworkManager& backend, int32_t position,
                        std::function<void(bool success, GameItemType type, int64_t count, const std::string& reason)> callback);
/// "yyyy-MM-dd" of today on the server clock.
std::string TodayOnServerClock();

} // namespace rewards
} // namespace game
