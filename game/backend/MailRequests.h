// The mail, news and code requests of the backend client: reading the two mailboxes (with the mail texts
// the UI table lacks), taking one or all attachments, deleting mails, the title news, coupons and
// one-time rewards. Each reply handler writes the backend client's copies and calls exactly one callback.
// Kept out of ServerNetworkManager.h, which nearly every file includes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/model/PostListModel.h"
#include "game/shell/LanguageData.h"

namespace game {

class ServerNetworkManager;

/// The mail texts of the internal title data "mailLanguage".
struct MailLanguageInfo {
    std::vector<LocalizationModel> LangInfos;
};
HALBERD_RECORD(MailLanguageInfo, LangInfos)

namespace mail {

/// Reads "inbox" and "inbox_system" into post and systemPost (an absent or damaged box keeps its copy);
/// when a mail's message is no UI text, first adds the mail texts of "mailLanguage" to the UI table.
void GetUserMailList(ServerNetworkManager& backend, std::function<void()> onSuccess, std::function<void()> onFailure);

using TakenOne = std::function<void(const std::string& itemId, int32_t count, bool isNewRune, bool isSyncInventory)>;
/// "requestAttachedItem": the attachment of one player mail, mirrored on the device; then the local cache
/// is saved, the mailboxes read again and, after a costume, the inventory.
void RequestAttachedItem(ServerNetworkManager& backend, int32_t mailId, TakenOne onSuccess,
                         std::function<void()> onFailure, float delayTime);
using TakenAll = std::function<void(const PostRewardListModel& received, bool isNewRune, bool isSyncInventory)>;
/// "requestAttachedItemAll": every attachment of the player box, as RequestAttachedItem.
void RequestAttachedItemAll(ServerNetworkManager& backend, TakenAll onSuccess, std::function<void()> onFailure);
/// "requestDeleteMail", then the mailboxes read again.
void RequestDeleteMail(ServerNetworkManager& backend, int32_t mailId, std::function<void()> onSuccess,
                       std::function<void()> onFailure);
/// "requestAttachedItemSystemMailItemAll": nothing is applied on the device (a fresh login reads it).
void RequestAttachedItemSystemMailItemAll(ServerNetworkManager& backend,
                                          std::function<void(const SystemPostRewardListModel&)> onSuccess,
                                          std::function<void()> onFailure);
/// "requestDeleteSystemMail": the reply's system box replaces systemPost.
void RequestDeleteSystemMail(ServerNetworkManager& backend, int32_t mailId, std::function<void()> onSuccess,
                             std::function<void()> onFailure);

/// The title news into noticeList, newest first (emptied at once; empty again on failure).
void GetTitleNews(ServerNetworkManager& backend, std::function<void()> onSuccess, std::function<void()> onFailure);
/// A news time as the notice list keeps it: its UTC seconds less the device's zone offset at 1970-01-01,
/// halves to even.
int32_t NoticeSeconds(double utcSeconds, std::chrono::seconds localOffset);

/// "oneTimeReward": the reply's gems and gold are added; onFailure(reason, "unknown" without one).
void OneTimeReward(ServerNetworkManager& backend, const std::string& id, std::function<void()> onSuccess,
                   std::function<void(const std::string& reason)> onFailure);
/// The backend's coupon redemption; what it grants arrives with the next inventory read.
void RedeemCoupon(ServerNetworkManager& backend, const std::string& code, std::function<void()> onSuccess,
                  std::function<void()> onFailure);

} // namespace mail
} // namespace game
