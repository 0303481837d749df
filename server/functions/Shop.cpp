// The shop on the server: the store's orders of real-money products (each order granted once), the
// first-purchase gem bonus of a gem bundle, the packages sold a few times a day or a week (bought in a
// period, then used once by the device, which is when the package's bundle is granted), the
// time-limited packages with their timers and free claims, and the dungeon passes.
#include "server/functions/Shop.h"

#include <algorithm>

#include "game/model/CatalogModel.h"
#include "game/model/RecordJson.h"
#include "game/shell/DateText.h"
#include "game/shell/TimeSpanText.h"
#include "server/Accounts.h"
#include "server/Server.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/ShopReceipt.h"
#include "server/JsonText.h"

namespace server {

namespace {

using nlohmann::json;
using services::BackendErrorCode;

constexpr std::int64_t kDaySeconds = 86400;
constexpr const char* kGemBonusKey = "purchased_gem_bunlde_list";
constexpr const char* kTimePackageKey = "time_package_progress";
constexpr const char* kDungeonPassSpecial = "bundle_dungeon_pass_sepcial";
constexpr const char* kDungeonPassPremium = "bundle_dungeon_pass_premium";
constexpr std::string_view kFreeSuffix = "_free";
// the device's error codes the time-package start answers with
constexpr int kArgsSettingError = -10000;
constexpr int kAlreadyReceived = -10006;
constexpr int kNotFindItem = -10010;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

json Refused(const std::string& reason) { return {{"error", true}, {"reasonOfError", reason}}; }

const json& ArgumentObject(FunctionCall& f, const char* function) {
    if (!f.args.is_object()) throw ScriptError("InvalidParams", std::string(function) + " needs an argument object");
    return f.args;
}

std::string TextArg(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_string() || it->get<std::string>().empty())
        throw ScriptError("InvalidParams", std::string(key) + " must be a text");
    return it->get<std::string>();
}

bool BoolArg(const json& args, const char* key, bool fallback) {
    auto it = args.find(key);
    if (it == args.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) throw ScriptError("InvalidParams", std::string(key) + " must be true or false");
    return it->get<bool>();
}

std::optional<std::int64_t> Price(const json& item, const char* code) {
    auto prices = item.find("VirtualCurrencyPrices");
    if (prices == item.end() || !prices->is_object()) return std::nullopt;
    auto it = prices->find(code);
    if (it == prices->end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

std::int64_t ContainedAmount(const json& item, const char* code) {
    auto bundle = item.find("Bundle");
    if (bundle == item.end() || !bundle->is_object()) return 0;
    auto money = bundle->find("BundledVirtualCurrencies");
    if (money == bundle->end() || !money->is_object()) return 0;
    auto it = money->find(code);
    return it != money->end() && it->is_number_integer() ? std::max<std::int64_t>(0, it->get<std::int64_t>()) : 0;
}

// The package fields of an item's custom data; the defaults when it has none or it does not read.
game::NormalPackageModel PackageOf(const json& item) {
    game::NormalPackageModel package;
    auto custom = item.find("CustomData");
    if (custom != item.end() && custom->is_string() && !game::FromJson(package, custom->get<std::string>()))
        package = game::NormalPackageModel();
    return package;
}

// --- the packages sold per day or per week

bool IsPeriodFamily(std::string_view id) {
    return Contains(id, "bundle_package_daily") || Contains(id, "bundle_package_weekly") ||
           Contains(id, "bundle.package.weekly");
}

// The day, or the week (from Monday, UTC), a moment falls in.
std::int64_t PeriodOf(std::string_view id, std::int64_t seconds) {
    const std::int64_t day = seconds / kDaySeconds;
    return Contains(id, "weekly") ? (day + 3) / 7 : day;
}

// How many a period allows of a catalog item; 0 for an item not sold per period.
std::int64_t PeriodAllowance(std::string_view id, const json& item) {
    if (!IsPeriodFamily(id)) return 0;
    return std::max<std::int64_t>(0, PackageOf(item).TotalPurchasablePerPeriod);
}

std::int64_t OrdersInPeriod(Call& c, std::string_view productId, std::int64_t period) {
    auto st = c.store.Prepare("SELECT COUNT(*) FROM store_orders WHERE player_id = ? AND product_id = ? AND period = ?");
    st.Bind(1, c.playerId).Bind(2, productId).Bind(3, period);
    st.Step();
    return st.Int(0);
}

bool Ordered(Call& c, std::string_view productId) {
    auto st = c.store.Prepare("SELECT 1 FROM store_orders WHERE player_id = ? AND product_id = ? LIMIT 1");
    st.Bind(1, c.playerId).Bind(2, productId);
    return st.Step();
}

// A store package (sold in the store, "bundle_package_..."), or none.
const json* StorePackage(Call& c, std::string_view id) {
    const json* item = CatalogEntry(c.title, id);
    if (!item || !Price(*item, "RM")) return nullptr;
    if (!Contains(id, "bundle_package_") && !Contains(id, "bundle.package.")) return nullptr;
    return item;
}

// --- time-limited packages

struct TimePackageTimer {
    std::string PackageName;
    std::string TargetTime;
};

std::vector<TimePackageTimer> Timers(Call& c) {
    std::vector<TimePackageTimer> timers;
    const json list = ParseBoundedJson(ReadOnlyValue(c.store, c.playerId, kTimePackageKey).value_or("[]"));
    if (!list.is_array()) return timers;
    for (const auto& row : list)
        if (row.is_object() && row.value("PackageName", json()).is_string() && row.value("TargetTime", json()).is_string())
            timers.push_back({row["PackageName"].get<std::string>(), row["TargetTime"].get<std::string>()});
    return timers;
}

void SaveTimers(Call& c, const std::vector<TimePackageTimer>& timers) {
    json list = json::array();
    for (const auto& t : timers) list.push_back({{"PackageName", t.PackageName}, {"TargetTime", t.TargetTime}});
    SetReadOnlyValue(c.store, c.playerId, kTimePackageKey, list.dump(), c.nowSeconds());
}

std::string PaidIdOf(std::string_view itemId) {
    return std::string(EndsWith(itemId, kFreeSuffix) ? itemId.substr(0, itemId.size() - kFreeSuffix.size()) : itemId);
}

bool TimePackageBought(Call& c, const std::string& paidId) {
    return OwnsItem(c, paidId) || OwnsItem(c, paidId + std::string(kFreeSuffix));
}

std::optional<game::UtcTime> TargetOf(const TimePackageTimer& timer) { return game::datetext::Parse(timer.TargetTime); }

game::UtcTime Now(Call& c) { return std::chrono::time_point_cast<std::chrono::microseconds>(c.now); }

bool TimerRanOut(Call& c, const TimePackageTimer& timer) {
    auto target = TargetOf(timer);
    return target && *target <= Now(c);
}

// The package's offer lasts as its free twin's custom data "time" says.
std::optional<std::chrono::seconds> OfferDuration(Call& c, const std::string& paidId) {
    const json* free = CatalogEntry(c.title, paidId + std::string(kFreeSuffix));
    if (!free) return std::nullopt;
    auto custom = free->find("CustomData");
    if (custom == free->end() || !custom->is_string()) return std::nullopt;
    game::TimeLimitPackageInfoModel info;
    if (!game::FromJson(info, custom->get<std::string>())) return std::nullopt;
    return game::timespan::Parse(info.TargetTime);
}

// --- granting a store order

// Why a store product may not be bought now; none when it may.
std::optional<std::string> StoreRefusal(Call& c, const std::string& productId, const json& item) {
    if (Contains(item.value("ItemClass", ""), "bundle_package_costume") || Contains(productId, "bundle_package_growth_")) {
        if (OwnsItem(c, productId)) return "already_purchased";
    } else if (IsTimePackageId(productId)) {
        if (EndsWith(productId, kFreeSuffix) || TimePackageBought(c, productId)) return "already_purchased";
    } else if (const std::int64_t allowance = PeriodAllowance(productId, item); allowance > 0) {
        if (OrdersInPeriod(c, productId, PeriodOf(productId, c.nowSeconds())) >= allowance) return "purchase_limit";
    } else if (StorePackage(c, productId) && PackageOf(item).IsLimited && OwnsItem(c, productId)) {
        return "already_purchased";
    }
    return std::nullopt;
}

} // namespace

bool IsTimePackageId(std::string_view itemId) { return Contains(itemId, "bundle_package_time_limit"); }

void ClaimTimePackage(Call& c, std::string_view itemId) {
    const std::string paidId = PaidIdOf(itemId);
    if (TimePackageBought(c, paidId))
        throw ApiError(BackendErrorCode::WrongPrice, paidId + " was bought or claimed before");
    auto timers = Timers(c);
    auto timer = std::find_if(timers.begin(), timers.end(), [&](const TimePackageTimer& t) { return t.PackageName == paidId; });
    if (EndsWith(itemId, kFreeSuffix) && (timer == timers.end() || !TimerRanOut(c, *timer)))
        throw ApiError(BackendErrorCode::WrongPrice, paidId + " is not free yet");
    if (timer != timers.end()) {
        timers.erase(timer);
        SaveTimers(c, timers);
    }
}

json DungeonPassProgress(Call& c, std::int64_t eventStartSeconds) {
    auto boughtSince = [&](const char* id) {
        auto st = c.store.Prepare("SELECT 1 FROM items WHERE player_id = ? AND item_id = ? AND purchased_at >= ? LIMIT 1");
        st.Bind(1, c.playerId).Bind(2, id).Bind(3, eventStartSeconds);
        return st.Step() ? 1 : 0;
    };
    // [start, normal level, special pass, special level, premium pass, premium level]
    return json::array({0, 0, boughtSince(kDungeonPassSpecial), 0, boughtSince(kDungeonPassPremium), 0});
}

// {"productId", "receipt"}: the store's order of a real-money product. An order is granted once: the
// product with its bundle, except a package sold per period, whose bundle waits for its use.
json ConfirmStorePurchase(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgumentObject(f, "confirmStorePurchase");
    // without the store's key no order can be checked: a retry would never help, so it says why
    if (c.options.storeReceiptKey.empty()) return Refused("store_not_set_up");
    const std::string productId = TextArg(args, "productId");
    // an order the store sent without a receipt is one it never signed
    const auto receiptArg = args.find("receipt");
    if (receiptArg != args.end() && receiptArg->is_string() && receiptArg->get<std::string>().empty())
        return Refused("invalid_receipt");
    const std::string receipt = TextArg(args, "receipt");
    const auto orderId = StoreReceiptOrder(c.options.storeReceiptKey, receipt, productId);
    if (!orderId) return Refused("invalid_receipt");
    {
        auto st = c.store.Prepare("SELECT 1 FROM store_orders WHERE order_id = ?");
        st.Bind(1, *orderId);
        if (st.Step()) return Refused("receipt_used");
    }
    const json* item = CatalogEntry(c.title, productId);
    if (!item || !Price(*item, "RM")) return Refused("not_store_product");
    if (auto refusal = StoreRefusal(c, productId, *item)) return Refused(*refusal);

    const bool perPeriod = PeriodAllowance(productId, *item) > 0;
    json granted = json::array();
    if (!perPeriod) {
        if (IsTimePackageId(productId)) ClaimTimePackage(c, productId);
        for (const auto& g : GrantCatalogItem(c, productId, c.options.randomBelow)) granted.push_back(g.value("ItemId", ""));
    }
    c.store.Prepare("INSERT INTO store_orders (order_id, player_id, product_id, period, used, at) VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(1, *orderId)
        .Bind(2, c.playerId)
        .Bind(3, productId)
        .Bind(4, perPeriod ? PeriodOf(productId, c.nowSeconds()) : -1)
        .Bind(5, perPeriod ? 0 : 1)
        .Bind(6, c.nowSeconds())
        .Run();
    c.store.Prepare("INSERT INTO purchases (player_id, item_id, currency, price, granted, at) VALUES (?, ?, 'RM', ?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, productId)
        .Bind(3, *Price(*item, "RM"))
        .Bind(4, granted.dump())
        .Bind(5, c.nowSeconds())
        .Run();
    return {{"error", false}, {"grantedItems", std::move(granted)}};
}

// {"purchasedGemBundleId"}: a gem bundle's first store purchase doubles its gems, once per bundle.
json RequestGemBonus(FunctionCall& f) {
    Call& c = f.call;
    const std::string bundleId = TextArg(ArgumentObject(f, "requestGemBonus"), "purchasedGemBundleId");
    const json* item = CatalogEntry(c.title, bundleId);
    if (!item || !Contains(bundleId, "bundle_gem_") || !Price(*item, "RM")) return Refused("not_gem_bundle");
    if (!Ordered(c, bundleId)) return Refused("not_purchased");
    json list = ParseBoundedJson(ReadOnlyValue(c.store, c.playerId, kGemBonusKey).value_or("[]"));
    if (!list.is_array()) list = json::array();
    if (std::find(list.begin(), list.end(), json(bundleId)) != list.end()) return Refused("already_received");
    const std::int64_t bonus = ContainedAmount(*item, "GE");
    ChangeBalance(c.store, c.playerId, "GE", bonus);
    list.push_back(bundleId);
    SetReadOnlyValue(c.store, c.playerId, kGemBonusKey, list.dump(), c.nowSeconds());
    return {{"error", false}, {"updatedPurchasedGemBundleList", list}, {"bonusGemAmount", bonus}};
}

// {"targetPackageId"}: a store package the player may still buy (a limited one not bought yet).
json CheckLimitedPackageAvailable(FunctionCall& f) {
    Call& c = f.call;
    const std::string id = TextArg(ArgumentObject(f, "checkLimitedPackageAvailable"), "targetPackageId");
    const json* item = StorePackage(c, id);
    if (!item) return Refused("not_store_product");
    if (auto refusal = StoreRefusal(c, id, *item)) return Refused(*refusal);
    return {{"error", false}};
}

// No argument: what is left of each per-period package this period, by its slot in its list.
json CheckDailyWeeklyPackageAvailableV2(FunctionCall& f) {
    Call& c = f.call;
    json lists{{"dailyPackage1Avail", json::array()}, {"dailyPackage3Avail", json::array()},
               {"weeklyPackage1Avail", json::array()}, {"weeklyPackage3Avail", json::array()}};
    for (const auto& item : c.title.catalog) {
        const std::string id = item.value("ItemId", "");
        if (!StorePackage(c, id)) continue;
        const std::int64_t allowance = PeriodAllowance(id, item);
        const game::NormalPackageModel package = PackageOf(item);
        if ((allowance != 1 && allowance != 3) || package.AvailInfoInPeriodIndex < 0 || package.AvailInfoInPeriodIndex > 63) continue;
        const std::string key = std::string(Contains(id, "weekly") ? "weekly" : "daily") + "Package" +
                                std::to_string(allowance) + "Avail";
        json& list = lists[key];
        while (list.size() <= static_cast<size_t>(package.AvailInfoInPeriodIndex)) list.push_back(0);
        list[static_cast<size_t>(package.AvailInfoInPeriodIndex)] =
            std::max<std::int64_t>(0, allowance - OrdersInPeriod(c, id, PeriodOf(id, c.nowSeconds())));
    }
    json out{{"error", false}};
    out.update(lists);
    return out;
}

// {"targetPackageId", "askForUsing"}: asking only, whether the period allows one more purchase; using,
// the package bought this period and not used yet is used now and its bundle granted.
json UseDailyWeeklyPackageIfAvailV2(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgumentObject(f, "useDailyWeeklyPackageIfAvailV2");
    const std::string id = TextArg(args, "targetPackageId");
    const bool use = BoolArg(args, "askForUsing", false);
    const json* item = StorePackage(c, id);
    const std::int64_t allowance = item ? PeriodAllowance(id, *item) : 0;
    if (allowance <= 0) return Refused("not_period_package");
    const std::int64_t period = PeriodOf(id, c.nowSeconds());
    if (!use) {
        if (OrdersInPeriod(c, id, period) >= allowance) return Refused("purchase_limit");
        return {{"error", false}};
    }
    auto st = c.store.Prepare("SELECT order_id FROM store_orders WHERE player_id = ? AND product_id = ? AND period = ? "
                              "AND used = 0 ORDER BY at LIMIT 1");
    st.Bind(1, c.playerId).Bind(2, id).Bind(3, period);
    if (!st.Step()) return Refused("not_purchased");
    const std::string orderId = st.Text(0);
    c.store.Prepare("UPDATE store_orders SET used = 1 WHERE order_id = ?").Bind(1, orderId).Run();
    json granted = json::array();
    for (const auto& g : GrantCatalogItem(c, id, c.options.randomBelow)) granted.push_back(g.value("ItemId", ""));
    return {{"error", false}, {"grantedItems", std::move(granted)}};
}

// {"isQA", "packageId"}: starts the offer of a time-limited package not bought yet; the answer's
// "TargetTime" is when it becomes free. Asking again for the offer running gives its time again.
json AddTimePackageProgress(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgumentObject(f, "addTimePackageProgress");
    BoolArg(args, "isQA", false);
    const std::string id = TextArg(args, "packageId");
    const json* item = CatalogEntry(c.title, id);
    const auto duration = OfferDuration(c, id);
    if (!item || !IsTimePackageId(id) || EndsWith(id, kFreeSuffix) || !duration) return {{"error", kNotFindItem}};
    if (TimePackageBought(c, id)) return {{"error", kAlreadyReceived}};
    auto timers = Timers(c);
    for (const auto& t : timers) {
        if (t.PackageName == id) return {{"error", 0}, {"TargetTime", t.TargetTime}};
        // one offer at a time
        if (!TimePackageBought(c, t.PackageName)) return {{"error", kArgsSettingError}};
    }
    const std::string target = game::datetext::FormatDateTime(Now(c) + *duration);
    timers.push_back({id, target});
    SaveTimers(c, timers);
    return {{"error", 0}, {"TargetTime", target}};
}

// {"packageId"} -> true once the offer's timer has run out and the package was not bought or claimed.
json CheckTimePackageFree(FunctionCall& f) {
    Call& c = f.call;
    const std::string id = TextArg(ArgumentObject(f, "checkTimePackageFree"), "packageId");
    if (TimePackageBought(c, id)) return false;
    for (const auto& t : Timers(c))
        if (t.PackageName == id) return TimerRanOut(c, t);
    return false;
}

// {"isQA", "pid"}: a dungeon pass the store granted; answers the event progress with it. The device
// reports a purchase twice, so a repeat answers the same.
json UpdatePurchaseDungeonPass(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgumentObject(f, "updatePurchaseDungeonPass");
    const json eventArgs{{"QA", BoolArg(args, "isQA", false)}};
    const std::string pid = TextArg(args, "pid");
    if (!Contains(pid, "bundle_dungeon_pass_") || !CatalogEntry(c.title, pid)) return Refused("not_dungeon_pass");
    if (!OwnsItem(c, pid)) return Refused("not_purchased");
    FunctionCall events{c, eventArgs, {}};
    json info = GetGameEventInfo(events);
    json processes = json::array();
    for (const auto& entry : info["eventProcess"]["eventProcesses"])
        if (entry.value("Key", "") == "DungeonPass") processes.push_back(entry);
    return {{"error", false}, {"eventProcess", {{"eventProcesses", std::move(processes)}}}};
}

} // namespace server
