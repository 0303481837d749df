// The catalog step of the sign-in: the backend's store catalog turned into the shop's lists and prices,
// then the journal replay, the inventory load and the daily-reward information; and the drop tables of
// the summon-probability screen.
#include <algorithm>
#include <array>

#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameShop.h"
#include "game/shell/Numbers.h"
#include "services/StoreService.h"

namespace game {

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Caps instead of wrapping: 3,000,000,000 becomes 2,147,483,647, not a negative amount.
int32_t ToInt32(uint32_t amount) { return static_cast<int32_t>(std::min<uint32_t>(amount, INT32_MAX)); }

BundleCurrencies BundleOf(const CatalogItem& item) {
    BundleCurrencies out;
    for (const auto& [code, amount] : item.BundledVirtualCurrencies) out.emplace(code, ToInt32(amount));
    return out;
}

// Reads the item's custom data into a record; false (logged) when it is present and does not read.
template <class R> bool ReadCustomData(const CatalogItem& item, R& record) {
    // True without custom data means the record keeps its defaults. Callers that cannot do without
    // the data, such as the gold bundles, test HasCustomData themselves.
    if (!item.HasCustomData()) return true;
    if (auto status = FromJson(record, *item.CustomData); !status) {
        Debug::LogWarning("Catalog item " + item.ItemId + " is left out: " + status.error);
        return false;
    }
    return true;
}

// A store package or dungeon pass: its custom data, id, name, contained rewards; sold in a store.
template <class P> bool BuildPackage(const CatalogItem& item, P& package) {
    // The custom data is read first, so the id, name, rewards and price type set from the item
    // afterwards win over anything it holds for them.
    if (!ReadCustomData(item, package)) return false;
    package.Id = item.ItemId;
    package.Name = item.DisplayName;
    package.SetBundleRewards(BundleOf(item));
    package.PriceType = GoodsPriceType::CASH;
    return true;
}

void Skip(const CatalogItem& item, std::string_view why) {
    Debug::LogWarning("Catalog item " + item.ItemId + " is left out: " + std::string(why));
}

// A code that is not listed gives an empty type; the caller still adds the reward, with the code
// as its ItemId.
std::string RewardTypeOfCurrency(std::string_view code) {
    if (code == "GE") return "GEM";
    if (code == "FE") return "FEATHER";
    if (code == "LA") return "LATENT_ABILITY_STONE";
    if (code == "RD") return "RUNEDUST";
    if (code == "SS") return "SKYSTONE";
    return "";
}

// The gem price of the summon of 1, 11 or 55 whose id the item has; false for another id or no gem price.
bool SetSummonPrice(const CatalogItem& item, const std::array<const char*, 3>& ids, const std::array<int32_t*, 3>& prices) {
    // The two arrays run in parallel: a match with the third id writes through the third pointer.
    // The result tells the rune branch whether to keep the item's "RD" amount too.
    auto gem = item.Price("GE");
    if (!gem) return false;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (item.ItemId != ids[i]) continue;
        *prices[i] = ToInt32(*gem);
        return true;
    }
    return false;
}

// Gives a pointer into the list itself, so writes through it change the entry. Use it before
// adding to the list, as the callers do.
TimeLimitPackageModel* FindTimeLimit(CatalogModel& catalog, std::string_view id) {
    for (auto& entry : catalog.TimeLimitBundleList)
        if (entry.Id == id) return &entry;
    return nullptr;
}

} // namespace

// Each step starts in the callback of the one before: catalog, ApplyCatalogItems,
// Login_BackUpHistoryUpload, GetInventory, GetCatalogAfter, then onSuccess. onFailure is handed to
// the catalog call and the inventory load only. When the manager is gone by the time an answer
// comes, the chain ends without either callback.
void ServerNetworkManager::GetCatalog(std::function<void()> onSuccess, std::function<void()> onFailure) {
    Debug::Log("ServerNetworkManager.GetCatalog");
    loginChainPhaseText = "Retrieving Catalog Data";
    // A fresh model for each run: ApplyCatalogItems only appends to most lists, so a second
    // sign-in would otherwise list its products twice.
    catalog = std::make_shared<CatalogModel>();
    engine::Ref<ServerNetworkManager> self(*this);
    BackendClient::Call(
        "/Client/GetCatalogItems", Json::object(),
        [self, onSuccess, onFailure](const Json& answer) {
            ServerNetworkManager* live = self.get();
            if (!live) return;
            std::vector<CatalogItem> items;
            // An answer without a "Catalog" array leaves the list empty, and the chain goes on. An
            // entry that does not read is logged and dropped without holding up the others.
            if (auto list = answer.find("Catalog"); list != answer.end() && list->is_array()) {
                for (const auto& entry : *list) {
                    std::string error;
                    if (auto item = CatalogItem::Read(entry, &error)) items.push_back(std::move(*item));
                    else Debug::LogWarning("GetCatalog: " + error);
                }
            }
            live->ApplyCatalogItems(items);
            live->Login_BackUpHistoryUpload([self, onSuccess, onFailure] {
                ServerNetworkManager* live = self.get();
                if (!live) return;
                live->GetInventory(
                    [self, onSuccess] {
                        OutgameShop::SetCurrentProgressTimePackage();
                        if (ServerNetworkManager* live = self.get()) live->GetCatalogAfter(onSuccess);
                    },
                    onFailure);
            });
        },
        [onFailure](const BackendError& error) {
            Debug::LogError(error.message);
            if (onFailure) onFailure();
        });
}

// Sorts the items into the shop's lists in one pass, where the first matching test wins. The order
// matters: ids with "bundle_package_time_limit" or "bundle_package_growth_" also contain
// "bundle_package_" and would end up among the store packages if that branch came earlier. Wings
// and the store's price texts wait until the pass is over.
void ServerNetworkManager::ApplyCatalogItems(const std::vector<CatalogItem>& items) {
    if (!catalog) catalog = std::make_shared<CatalogModel>();
    CatalogModel& shop = *catalog;
    BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const bool qa = isQA();
    // Points into items, which has to stay unchanged until both wing passes below are done.
    std::vector<const CatalogItem*> wings;

    for (const CatalogItem& item : items) {
        const std::string& id = item.ItemId;
        if (Contains(item.ItemClass, "bundle_package_costume")) {
            if (!balance) continue;
            const auto& packages = balance->CostumeData.BundlePackage;
            auto row = std::find_if(packages.begin(), packages.end(),
                                    [&](const PackageInData& p) { return p.BundleID == id; });
            // Listed only when the balance data has a row for this id and marks it with IsBuy.
            if (row == packages.end() || !row->IsBuy) continue;
            CostumePackageModel package;
            package.ItemId = id;
            package.catalogItem = item.raw;
            package.packageInData = std::make_shared<PackageInData>(*row);
            // A real-money price wins over a gem price. With neither, the package is still listed,
            // but no price text is made for it.
            if (auto rm = item.Price("RM")) {
                package.costType = CostumePackageModel::kRealMoney;
                package.price = *rm;
            } else if (auto ge = item.Price("GE")) {
                package.costType = CostumePackageModel::kGem;
                package.price = *ge;
            }
            if (package.costType != 0) package.RealMoneyPrice = CostumePackageModel::PriceText(package.costType, package.price);
            shop.PackageCostumeBundleList.push_back(std::move(package));
            auto contained = [&](const std::shared_ptr<CostumeData>& c) {
                return std::find(item.BundledItems.begin(), item.BundledItems.end(), c->ItemId) != item.BundledItems.end();
            };
            // The costumes of this bundle, picked from the balance tables by item id. The pointers
            // lead to the table rows themselves, so SettingCostumeCostType changes the shared
            // balance data.
            std::vector<CostumeData*> bodies, weapons;
            for (const auto& c : balance->CostumeData.CostumeBody)
                if (contained(c)) bodies.push_back(c.get());
            for (const auto& c : balance->CostumeData.CostumeWeapon)
                if (contained(c)) weapons.push_back(c.get());
            SettingCostumeCostType(item, bodies);
            SettingCostumeCostType(item, weapons);
        } else if (item.ItemClass == "Costume_Body" || item.ItemClass == "Costume_Weapon") {
            if (!balance) continue;
            const auto& table = item.ItemClass == "Costume_Body" ? balance->CostumeData.CostumeBody
                                                                 : balance->CostumeData.CostumeWeapon;
            auto row = table.FindFirst([&](const CostumeData& c) { return c.ItemId == id; });
            auto gem = item.Price("GE");
            if (!row || !gem) continue;
            // Written without looking at the old value, so a gem price replaces a bundle mark set
            // by an earlier item. SettingCostumeCostType, in contrast, leaves a costume alone
            // unless its CostType is 0.
            row->CostType = static_cast<int32_t>(GameItemType::GEM);
            row->CostValue = ToInt32(*gem);
            if (item.HasCustomData()) {
                CostumeCustomData custom;
                // Custom data that does not read costs the costume only that data; the price set
                // above stays.
                if (ReadCustomData(item, custom)) row->CostomData = custom;
            }
        } else if (Contains(id, "bundle_package_time_limit")) {
            // A time-limited package comes as two items: the "_free" one brings the information
            // and rewards, the paid one the price. Either may come first; both meet in one entry
            // under the paid id.
            if (EndsWith(id, "_free")) {
                // Drops the five characters of "_free", so an id ending in "_01_free" finds the
                // entry whose id ends in "_01".
                const std::string paidId = id.substr(0, id.size() - 5);
                TimeLimitPackageInfoModel info;
                if (!ReadCustomData(item, info)) continue;
                info.ServerRewardInfo = TimeLimitPackageInfoModel::BuildServerRewardInfo(item.BundledItems);
                // The contained currencies are appended behind the contained items as rewards of
                // their own, with the currency code as the id.
                for (const auto& [code, amount] : item.BundledVirtualCurrencies) {
                    TimeLimitPackageRewardModel reward;
                    reward.ItemId = code;
                    reward.ItemCount = ToInt32(amount);
                    reward.Type = RewardTypeOfCurrency(code);
                    info.ServerRewardInfo.push_back(std::move(reward));
                }
                if (auto* entry = FindTimeLimit(shop, paidId)) {
                    // Replaces the information only, so a price the paid item has already set
                    // stays.
                    entry->PackageInfo = std::move(info);
                } else {
                    TimeLimitPackageModel added;
                    added.Id = paidId;
                    added.PackageInfo = std::move(info);
                    shop.TimeLimitBundleList.push_back(std::move(added));
                }
            } else {
                auto rm = item.Price("RM");
                if (!rm) {
                    Skip(item, "a time-limited package without its \"RM\" price");
                    continue;
                }
                const std::string price = CostumePackageModel::PriceText(CostumePackageModel::kRealMoney, *rm);
                // Sets the price and leaves PackageInfo alone, since the free item may have filled
                // it already.
                if (auto* entry = FindTimeLimit(shop, id)) {
                    entry->Id = id;
                    entry->Price = price;
                } else {
                    TimeLimitPackageModel added;
                    added.Id = id;
                    added.Price = price;
                    shop.TimeLimitBundleList.push_back(std::move(added));
                }
            }
        } else if (Contains(id, "bundle_gold_")) {
            GoldBundleModel bundle;
            auto gem = item.Price("GE");
            if (!gem || !item.HasCustomData()) {
                Skip(item, "a gold bundle needs its \"GE\" price and its custom data");
                continue;
            }
            if (!ReadCustomData(item, bundle)) continue;
            // Set after the custom data was read, so the item's own id and gem price have the last
            // word.
            bundle.ItemId = id;
            bundle.PriceType = GoodsPriceType::GEM;
            bundle.Price = ToInt32(*gem);
            shop.GoldBundleList.push_back(std::move(bundle));
        } else if (Contains(id, "bundle_gem_")) {
            // Contained amounts, not prices: here "GE" is what the bundle gives. It is sold for
            // real money, and the store names that price at the end of this method.
            auto gems = item.Contained("GE");
            auto vip = item.Contained("VP");
            if (!gems || !vip) {
                Skip(item, "a gem bundle needs its contained \"GE\" and \"VP\"");
                continue;
            }
            GemBundleModel bundle;
            bundle.ItemId = id;
            bundle.GivingAmount = ToInt32(*gems);
            bundle.VipReward = ToInt32(*vip);
            bundle.PriceType = GoodsPriceType::CASH;
            shop.GemBundleList.push_back(std::move(bundle));
        } else if (Contains(id, "bundle_package_growth_")) {
            GrowthPackageModel package;
            if (!ReadCustomData(item, package)) continue;
            package.Id = id;
            package.Name = item.DisplayName;
            // Unlike in a gem bundle, both amounts are optional here; a missing one leaves the
            // field as the custom data or the default set it.
            if (auto gems = item.Contained("GE")) package.GemReward = ToInt32(*gems);
            if (auto vip = item.Contained("VP")) package.VIPReward = ToInt32(*vip);
            package.PriceType = GoodsPriceType::CASH;
            shop.GrowthPackageList.push_back(std::move(package));
        } else if ((!Contains(id, "bundle_package_") && !Contains(id, "bundle.package.")) ||
                   Contains(id, "bundle.package.growth.")) {
            // Dotted growth ids are no store packages and fall among the remaining families.
            if ((id != "wing_body" && Contains(id, "wing_")) || (qa && Contains(id, "wingQA_"))) {
                // Only collected here, because the QA pass has to see all wings before the regular
                // pass starts. An id with "wingQA_" does not contain "wing_", so it gets here only
                // when qa is set.
                wings.push_back(&item);
            } else if (Contains(id, "bundle_gacha_rune_")) {
                // The "RD" amount is kept under the item id only if the id is one of the three and
                // has a gem price; an item that contains none is entered with 0.
                if (SetSummonPrice(item, {"bundle_gacha_rune_01", "bundle_gacha_rune_11", "bundle_gacha_rune_55"},
                                   {&shop.RuneGachaPrice, &shop.RuneGacha11Price, &shop.RuneGacha55Price}))
                    shop.RuneGacha_GetRD[id] = ToInt32(item.Contained("RD").value_or(0));
            } else if (Contains(id, "bundle_gacha_aura_")) {
                SetSummonPrice(item, {"bundle_gacha_aura_01", "bundle_gacha_aura_11", "bundle_gacha_aura_55"},
                               {&shop.AuraGachaPrice, &shop.AuraGacha11Price, &shop.AuraGacha55Price});
            } else if (Contains(id, "bundle_gacha_orb_")) {
                SetSummonPrice(item, {"bundle_gacha_orb_01_01", "bundle_gacha_orb_11_01", "bundle_gacha_orb_55_01"},
                               {&shop.OrbGachaPrice, &shop.OrbGacha11Price, &shop.OrbGacha55Price});
            } else if (Contains(id, "bundle_dungeon_pass_")) {
                // A dungeon pass needs no custom data: without it BuildPackage succeeds and the
                // pass is listed with the record's defaults.
                DungeonPassBundleModel pass;
                if (BuildPackage(item, pass)) shop.DungeonPassBundleList.push_back(std::move(pass));
            }
        } else {
            // Tested here because BuildPackage accepts an item without custom data.
            if (!item.HasCustomData()) {
                Skip(item, "a store package without custom data");
                continue;
            }
            NormalPackageModel package;
            if (BuildPackage(item, package)) shop.NormalPackageList.push_back(std::move(package));
        }
    }

    // Carries the numbers taken by the QA pass into the regular one, so the QA pass has to run
    // first. If a "wingQA_" id and a "wing_" id both read as number 7, a QA run lists only the QA
    // wing; otherwise the regular one is listed.
    std::vector<int32_t> addWingIds;
    if (qa) GetCatalogWings(true, wings, addWingIds);
    GetCatalogWings(false, wings, addWingIds);

    // the store names the real-money prices of what it sells
    const services::StoreService& store = services::StoreRegistry::Store();
    // An empty text from the store leaves the field as it was. Costume and time-limited packages
    // are not asked about below; they keep the text PriceText made from the catalog price.
    auto price = [&store](const std::string& id, std::string& text) {
        if (std::string shown = store.PriceText(id); !shown.empty()) text = std::move(shown);
    };
    for (auto& p : shop.NormalPackageList) price(p.Id, p.RealMoneyPrice);
    for (auto& p : shop.GrowthPackageList) price(p.Id, p.RealMoneyPrice);
    for (auto& p : shop.GemBundleList) price(p.ItemId, p.RealMoneyPrice);
    for (auto& p : shop.DungeonPassBundleList) price(p.Id, p.RealMoneyPrice);
}

// Builds the wing products of one kind: with qa the "wingQA_" ids, without it the others whose
// number is not yet in addWingIds. Each wing listed adds its number there, so a regular wing whose
// number is taken is passed over.
void ServerNetworkManager::GetCatalogWings(bool qa, const std::vector<const CatalogItem*>& wingCatalog,
                                           std::vector<int32_t>& addWingIds) {
    if (!catalog) catalog = std::make_shared<CatalogModel>();
    for (const CatalogItem* item : wingCatalog) {
        if (!item) continue;
        const std::string& id = item->ItemId;
        auto number = WingNumber(id);
        if (!number) {
            Skip(*item, "a wing id without a number");
            continue;
        }
        if (qa && Contains(id, "wing_")) continue;
        if (!qa && (Contains(id, "wingQA_") ||
                    std::find(addWingIds.begin(), addWingIds.end(), *number) != addWingIds.end()))
            continue;
        WingProductModel product;
        product.Id = id;
        // The first price found decides: gems, then "FE". A wing with neither is still listed, as
        // a package wing with price 0.
        if (auto gem = item->Price("GE")) {
            product.PriceType = GoodsPriceType::GEM;
            product.Price = ToInt32(*gem);
        } else if (auto feather = item->Price("FE")) {
            product.PriceType = GoodsPriceType::FEATHER;
            product.Price = ToInt32(*feather);
        } else {
            product.PriceType = GoodsPriceType::PACKAGE;
            product.Price = 0;
        }
        WingProductCustomData custom;
        // Custom data that does not read leaves the product without it, but the wing stays in the
        // list. With no custom data at all, the default record is stored.
        if (ReadCustomData(*item, custom)) product.CustomData = custom;
        addWingIds.push_back(*number);
        catalog->WingProductList.push_back(std::move(product));
    }
}

// Marks costumes as coming with a bundle and notes which one. A costume whose CostType is not 0
// already has its cost from the table or an earlier item and is left as it is.
void ServerNetworkManager::SettingCostumeCostType(const CatalogItem& catalogItem, const std::vector<CostumeData*>& costumes) {
    for (CostumeData* costume : costumes) {
        if (!costume || costume->CostType != 0) continue;
        costume->CostType = static_cast<int32_t>(GameItemType::BUNDLE);
        costume->CostId = catalogItem.ItemId;
    }
}

// Sends the daily-reward requests and the reinforce queue side by side and lets
// GetCatalogAfterRoutine wait for enough answers. Success and failure count alike, so a failed
// request does not hold up the sign-in. The four daily requests can reach the needed three on
// their own when there is no OutgameGearBackend.
void ServerNetworkManager::GetCatalogAfter(std::function<void()> callback) {
    auto answers = std::make_shared<int>(0);
    // Holds the counter by shared ownership: answers that come after the routine has ended still
    // have a number to raise.
    auto count = [answers] { ++*answers; };
    for (DailyRewardType type : {DailyRewardType::Daily, DailyRewardType::NewUser, DailyRewardType::Special,
                                 DailyRewardType::NewbiePackage})
        GetDailyRewardInfo(type, count, count);
    // A reinforce queue a run left behind goes out now, before the player can tap again.
    if (OutgameGearBackend* gear = OutgameGearBackend::Instance()) gear->NetRequestUgradeAura(true, [count](bool) { count(); });
    StartCoroutine(GetCatalogAfterRoutine(std::move(answers), std::move(callback)));
}

// The answers parameter lives as long as the routine, which keeps the plain pointer taken from it
// valid through the wait.
engine::Routine ServerNetworkManager::GetCatalogAfterRoutine(std::shared_ptr<int> answers, std::function<void()> callback) {
    // Three answers of either kind are enough; later ones still update their tables.
    const int* seen = answers.get();
    co_await engine::WaitUntil([seen] { return *seen > 2; });
    if (callback) callback();
}

// Asks for one kind of daily reward and stores the answer under the type's number, which indexes
// the reward table, the count and the ticket alike. An answer that is empty, flagged with an error
// or without a readable table ends in onFailure; when the manager is gone, neither callback runs.
void ServerNetworkManager::GetDailyRewardInfo(DailyRewardType type, std::function<void()> onSuccess,
                                              std::function<void()> onFailure) {
    const int index = static_cast<int>(type);
    // Turns away a type outside the tables before its number is used as an index.
    if (index < 0 || index >= static_cast<int>(DailyRewardType::MAXCNT)) {
        if (onFailure) onFailure();
        return;
    }
    // The plain daily reward has no flag of its own: it is asked for with all three set to false.
    Json argument{{"isNewDaily", type == DailyRewardType::NewUser},
                  {"isSpecialDaily", type == DailyRewardType::Special},
                  {"isNewbiePackageDaily", type == DailyRewardType::NewbiePackage},
                  {"QA", isQA()}};
    engine::Ref<ServerNetworkManager> self(*this);
    const auto refused = BackendClient::ExecuteCloudScript(
        MakeRequest("getDailyRewardInfo", std::move(argument)),
        [self, index, onSuccess, onFailure](const ExecuteCloudScriptResult& result) {
            const Json& r = result.FunctionResult;
            ServerNetworkManager* live = self.get();
            if (!live) return;
            // An empty answer is a failure: the sign-in's daily-reward stage waits for answers.
            if (r.is_null()) {
                if (onFailure) onFailure();
                return;
            }
            if (auto error = r.find("error"); r.is_object() && error != r.end() && error->is_boolean() && error->get<bool>()) {
                if (onFailure) onFailure();
                return;
            }
            auto table = r.is_object() ? r.find("dailyRewardTable") : r.end();
            if (!r.is_object() || table == r.end() || !table->is_string()) {
                if (onFailure) onFailure();
                return;
            }
            // Read into a new model and stored only once it has parsed, so a failed answer leaves
            // the former table in place.
            auto read = std::make_shared<DailyRewardListModel>();
            if (auto status = FromJson(*read, table->get<std::string>()); !status) {
                Debug::LogError("getDailyRewardInfo: " + status.error);
                if (onFailure) onFailure();
                return;
            }
            live->dailyRewardTable[static_cast<size_t>(index)] = std::move(read);
            // Takes a whole number or a text of one: 12 and "12" both give 12. A value such as
            // 3,000,000,000 does not fit and gives nothing, and the stored number then stays.
            auto whole = [](const Json& v) -> std::optional<int32_t> {
                if (v.is_number_integer()) {
                    const int64_t n = v.get<int64_t>();
                    if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int32_t>(n);
                }
                if (v.is_string())
                    if (auto n = ParseInt64(v.get<std::string>()); n && *n >= INT32_MIN && *n <= INT32_MAX)
                        return static_cast<int32_t>(*n);
                return std::nullopt;
            };
            // The count and the ticket are optional: the answer is a success once its table was
            // read, even if these are missing.
            if (auto count = r.find("userDailyRewardCount"); count != r.end())
                if (auto n = whole(*count)) live->dailyRewardCount[static_cast<size_t>(index)] = *n;
            // Tickets belong to the inventory and are skipped while none is loaded.
            if (auto ticket = r.find("dailyRewardTicket"); ticket != r.end() && live->inventory)
                if (auto n = whole(*ticket)) live->inventory->DailyRewardTicket[static_cast<size_t>(index)] = *n;
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            Debug::Log("getDailyRewardInfo: " + error.message);
            if (onFailure) onFailure();
        });
    // A refusal comes back as the return value; passing it to onFailure here lets GetCatalogAfter
    // count it.
    if (refused && onFailure) onFailure();
}

// Hands the callback a pointer that is valid only during the call, since the tables are local to
// the answer's handler; copy what has to be kept. A failed request gives null, while an answer
// without tables gives an empty DropTableInfo.
void ServerNetworkManager::GetDropTable(std::function<void(const DropTableInfo*)> revCallback,
                                        std::vector<std::string> Ids) {
    Json ids = Json::array();
    for (auto& id : Ids) ids.push_back(std::move(id));
    BackendClient::Call(
        "/Client/GetDropTables", Json{{"TableIDs", std::move(ids)}},
        [revCallback](const Json& answer) {
            DropTableInfo info;
            if (auto tables = answer.find("Tables"); tables != answer.end() && tables->is_object()) {
                for (auto it = tables->begin(); it != tables->end(); ++it) {
                    if (!it->is_object()) continue;
                    DropTableInfo::Table table;
                    // The key serves as the id until a "TableId" text replaces it. The map entry
                    // below stays under the key in either case.
                    table.tableId = it.key();
                    if (auto v = it->find("TableId"); v != it->end() && v->is_string()) table.tableId = v->get<std::string>();
                    if (auto v = it->find("CatalogVersion"); v != it->end() && v->is_string())
                        table.catalogVersion = v->get<std::string>();
                    if (auto nodes = it->find("Nodes"); nodes != it->end() && nodes->is_array()) {
                        for (const auto& n : *nodes) {
                            if (!n.is_object()) continue;
                            DropTableInfo::Node node;
                            if (auto v = n.find("ResultItem"); v != n.end() && v->is_string()) node.ResultItem = v->get<std::string>();
                            if (auto v = n.find("ResultItemType"); v != n.end() && v->is_number_integer())
                                node.ResultItemType = static_cast<int32_t>(std::clamp<int64_t>(v->get<int64_t>(), INT32_MIN, INT32_MAX));
                            // Negative weights become 0 and 3,000,000,000 becomes 2,147,483,647; a
                            // weight that is no whole number leaves the node's default.
                            if (auto v = n.find("Weight"); v != n.end() && v->is_number_integer())
                                node.Weight = static_cast<int32_t>(std::clamp<int64_t>(v->get<int64_t>(), 0, INT32_MAX));
                            table.nodes.push_back(std::move(node));
                        }
                    }
                    info.Tables.emplace(it.key(), std::move(table));
                }
            }
            if (revCallback) revCallback(&info);
        },
        [revCallback](const BackendError& error) {
            Debug::LogError("GetDropTable: " + error.message);
            if (revCallback) revCallback(nullptr);
        });
}

} // namespace game
