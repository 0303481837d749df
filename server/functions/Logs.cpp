// The report-only functions: what a device tells the backend for the record (script errors, client
// crashes, summon, reward, merge, upgrade and purchase logs). Each lands in the report log, its
// secrets redacted and its size capped; the table keeps the newest rows per player and overall.
#include "server/Redact.h"
#include "server/functions/Functions.h"
#include "server/functions/ScrollInventory.h"

namespace server {

namespace {

constexpr size_t kMaxReportBytes = 64 * 1024;
constexpr int kMaxReportsPerPlayer = 1000;
constexpr int kMaxReports = 100000;

nlohmann::json Report(FunctionCall& f, const char* function, nlohmann::json args) {
    Call& c = f.call;
    if (args.is_null()) throw ScriptError("InvalidParams", std::string(function) + " has nothing to report");
    std::string body = Redact(args).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (body.size() > kMaxReportBytes) {
        size_t cut = kMaxReportBytes;
        while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut; // whole characters only
        body.resize(cut);
        // a cut report says so, and is no longer JSON on purpose
        body += "...(cut)";
    }
    c.store.Prepare("INSERT INTO report_log (player_id, function, at, body) VALUES (?, ?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, function)
        .Bind(3, c.nowSeconds())
        .Bind(4, body)
        .Run();
    c.store
        .Prepare("DELETE FROM report_log WHERE player_id = ?1 AND id <= "
                 "(SELECT id FROM report_log WHERE player_id = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)")
        .Bind(1, c.playerId)
        .Bind(2, kMaxReportsPerPlayer)
        .Run();
    c.store.Prepare("DELETE FROM report_log WHERE id <= (SELECT id FROM report_log ORDER BY id DESC LIMIT 1 OFFSET ?)")
        .Bind(1, kMaxReports)
        .Run();
    return {{"error", false}};
}

nlohmann::json Report(FunctionCall& f, const char* function) { return Report(f, function, f.args); }

} // namespace

// {"dropInfo"}: one hot-time drop the device granted, kept with the reports.
nlohmann::json LogHotTimeEventDrops(FunctionCall& f) { return Report(f, "logHotTimeEventDrops"); }
nlohmann::json NetErrorLog(FunctionCall& f) { return Report(f, "netErrorLog"); }
// "device" is the device model, "_" and the device id; the id signs a device in, so only the model stays.
nlohmann::json ClientErrorLog(FunctionCall& f) {
    nlohmann::json args = f.args;
    if (auto it = args.find("device"); args.is_object() && it != args.end() && it->is_string()) {
        const std::string device = *it;
        const size_t cut = device.rfind('_');
        *it = (cut == std::string::npos ? std::string() : device.substr(0, cut + 1)) + std::string(kRedacted);
    }
    return Report(f, "clientErrorLog", std::move(args));
}
nlohmann::json GatchAchievementLog(FunctionCall& f) { return Report(f, "gatchAchievementLog"); }
nlohmann::json AchievementRewardLog(FunctionCall& f) { return Report(f, "achievementRewardLog"); }
nlohmann::json LeaveLogBatchMerge(FunctionCall& f) { return Report(f, "leaveLogBatchMerge"); }
nlohmann::json UiPopupUpgradeLog(FunctionCall& f) { return Report(f, "uiPopupUpgradeLog"); }
nlohmann::json GuideMissionRewardLog(FunctionCall& f) { return Report(f, "guideMissionRewardLog"); }
nlohmann::json PurchaseGoldBundleLog(FunctionCall& f) { return Report(f, "purchaseGoldBundleLog"); }
nlohmann::json LeaveLogBatchRefund(FunctionCall& f) { return Report(f, "leaveLogBatchRefund"); }
// {"dropInfo", "scrollInventoryFullInfo"}: a stage drop of a scroll, which the kept scroll inventory counts
// when the stage and the time allow it, or a merge on the device, only reported.
nlohmann::json LogEnchantScrollDrops(FunctionCall& f) {
    nlohmann::json reply = Report(f, "logEnchantScrollDrops");
    if (auto refused = CountEnchantScrollDrop(f.call, f.args)) f.Log("Info", "logEnchantScrollDrops not counted: " + *refused);
    return reply;
}

} // namespace server
