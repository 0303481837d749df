// The game's client of the hosted backend, as the holder of the live records: the signed-in player's
// profile and inventory, the remote settings, the unsynced-gem ledger and the packages bought. It is a
// component of the main scene reached through Instance; everyone reads its copies directly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/backend/BackendClient.h"
#include "game/backend/CatalogItem.h"
#include "game/model/AccessoryModel.h"
#include "game/model/ArenaModel.h"
#include "game/model/AttendanceEventInfoModel.h"
#include "game/model/CatalogModel.h"
#include "game/model/ChatBanInfoListModel.h"
#include "game/model/DailyRewardListModel.h"
#include "game/model/FallenAngelConfigModel.h"
#include "game/model/GuildModel.h"
#include "game/model/NoticeModel.h"
#include "game/model/PlaytimeRewardListModel.h"
#include "game/model/PostListModel.h"
#include "game/model/RankingModel.h"
#include "game/model/RuneBalanceInfoModel.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/model/TimeLimitPackageModel.h"
#include "game/model/TorchInfoModel.h"
#include "game/model/TowerModel.h"
#include "game/model/AuraInstanceModel.h"
#include "game/model/CostumeInstanceModel.h"
#include "game/model/EnchantSlotModel.h"
#include "game/model/GuildRelicModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/OrbModel.h"
#include "game/model/PurgatoryStageInfoModel.h"
#include "game/model/RuneInstanceModel.h"
#include "game/model/ScrollEnchantModel.h"
#include "game/model/ScrollInventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/model/WingBodyInstanceModel.h"
#include "game/model/WingInstanceModel.h"
#include "game/model/NetWorkErrorCode.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/BigInteger.h"
#include "game/shell/Debug.h"
#include "game/model/RecordJson.h"
#include "game/shell/Timer.h"
#include "services/ItemInstance.h"

namespace game {

class ServerNetworkManager : public engine::Behaviour {
public:
    /// The stored component, else the first one in the loaded scenes (then stored); none without one.
    static ServerNetworkManager* Instance();

    /// True on the two test environments (DevServer_QA, LiveServer_Qa).
    static bool isQA();
    static EditorData& EditorControllerData() { return ApplicationEx::EditorControllerData(); }

    // --- edition ---------------------------------------------------------------------------------
    /// The backend title of the build: the development title on the two development environments, else
    /// the edition's live title (Android, iOS, Windows); empty for a live build of no platform. Title ids
    /// are deployment settings; no developer secret exists on the client.
    static std::string EditionTitleId();
    /// The chat application id: the live one on the live environments, else the development one.
    static std::string GetChatApplicationId();
    /// Pins the request to the testing revision on the live-QA environment once the login set one.
    void DevRevisionCheck(ExecuteCloudScriptRequest& request) const;
    /// Obtains the chat token into ChatAuthKey (only the editions whose chat needs one ask the backend).
    void GetChatAuthToken(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure);
    /// Clears isLoggedIn only, so that the next Login runs the whole chain again.
    void Logout() { isLoggedIn = false; }
    void ShowLoading();
    void HideLoading();

    // --- sign-in ---------------------------------------------------------------------------------
    using FailureCallback = std::function<void(const std::string&)>;

    /// Signs in with AuthKey and brings the live records up to date: server time, remote settings with
    /// the version and maintenance checks, the balance tables, the player's records, the last-device
    /// verdict, the new-player defaults or the comeback reward, the catalog and the first sync.
    /// onSuccess runs once when all is loaded; onFailure gets one reason ("delete", "banned", "notFound",
    /// "Login Error : {code}", "below_min_version", "in_maintenance", "network", and "damaged_data" for
    /// a stored save record that does not read). A failed chain signs out, so the next Login runs the
    /// whole chain again. At once successful when already signed in.
    void Login(std::function<void()> onSuccess, FailureCallback onFailure);
    /// The reason a refused sign-in gives the caller.
    static std::string LoginFailureReason(const BackendError& error);
    /// True when the version is not below the platform's minimum of the remote settings.
    bool CheckVersionCode(std::string_view currentVersion) const;
    /// True when the application version is not below the minimum a cloud-function result names
    /// ("miniOSVersion" on an iPhone, else "minAndroidVersion"; missing: "0.0.0").
    static bool CheckMinVersion(const Json& jsonResult);
    /// Blocks the game when the minimum version is not met: an alert above the loading overlay whose
    /// button quits the application.
    static void SetLowGameVersion(bool meetMinimumVersion);
    /// True when the application must sign in again: version below the minimum or login code out of date.
    bool CheckNeedRelogIn() const;
    /// The developer and maintenance check ("checkDeveloper").
    void CheckDeveloper(std::function<void()> onSuccess, std::function<void()> onFailure);
    /// Whether the comeback reward applies to this player (false without a comeback event).
    bool IsValidateComebackEvent() const;
    /// Claims the comeback reward as a local mail; onCallback runs in every case.
    void RequestComebackEventReward(std::function<void()> onCallback);
    /// The new-player set-up ("defaultPlayerSetting"), applying the records it returns, then the catalog.
    void ApplyDefaultSettings(std::function<void()> onSuccess, std::function<void()> onFailure);

    /// Reads the combined player data of a sign-in into the live copies: the balance and event tables,
    /// the player's records and the per-player values. False when a required balance table is missing
    /// or damaged (the load's failure is kept by the balance holder), or when a stored save record
    /// ("user_data", "inventory_data", "scroll_inventory") does not read: nothing is applied then, so no
    /// later sync can write defaults over the stored record.
    bool OnLogin_DataSetting(const Json& loginResult);

    /// The sign-in's pending-deletion check, which the out-of-battle controller provides: calls proceed
    /// when no deletion is scheduled, onFailure("network") when the check failed, and nothing when the
    /// main scene reloads instead. Empty while no deletion can be registered: the chain goes on.
    using DeletionCheck =
        std::function<void(std::function<void()> proceed, FailureCallback onFailure, const std::string& playerId)>;
    DeletionCheck joinToCheckDeletePlayerAccount;

    /// Turns a user save record into the live profile; a newer local copy ("dt_us_1" + playerId) wins
    /// and sets localCacheUsed. Returns localCacheUsed.
    static bool ApplyUserDataFromServer(const std::string& playerId, UserModel& target, ServerUserModel& serverUserData);
    /// Turns an inventory save record into the live inventory; a newer local copy ("dt_iv_1" and
    /// "dt_iv_2" + playerId) wins. True when the local copy was applied.
    static bool ApplyInventoryDataFromServer(const std::string& playerId, InventoryModel& target,
                                             ServerInventoryModel& serverInventoryData);
    /// Turns a scroll save record into the live scroll inventory; a newer local copy ("dt_es_1" +
    /// playerId) wins, one that does not read is ignored. True when the local copy was applied.
    bool ApplyScrollDataFromServer(const std::string& playerId, ScrollInventoryModel& target,
                                   const ServerScrollInventoryModel& serverScrollData);
    /// Marks the kinds of which the record holds more scrolls than the target, replaces the target's
    /// scrolls with the record's, then saves the local cache (not while the sign-in chain runs).
    void SetEnchantScrollInvetory(ScrollInventoryModel& target, const ServerScrollInventoryModel& serverScrollData);
    /// Uploads the two push switches ("pushNotificationSetting"); on success copies them into the options.
    void SetPushNotificationOff(bool isPushOff, bool isPushNightOff, std::function<void()> onSuccess,
                                std::function<void()> onFailure);
    static void AddBasicAttackInfo(UserModel& target, const ServerUserModel& record);
    static void AddSkillInfo(UserModel& target, const ServerUserModel& record);
    static void AddSkillExInfo(UserModel& target, const ServerUserModel& record);
    static void AddEnchantSkillInfo(UserModel& target, const ServerUserModel& record);
    static void AddMercenarySkillInfo(UserModel& target, const ServerUserModel& record);

    // --- player-data sync --------------------------------------------------------------------------
    /// Pushes the player's state: "syncPlayerDataV2" (user record, progress figures, scroll record),
    /// then, when that succeeded, "syncPlayerInventoryData" (inventory record and the unsynced gems).
    /// Exactly one callback runs, after the last answer; onFailure gets the backend's reason,
    /// "ban" or "unknown". Only the gem change that was sent is settled: changes made while the calls
    /// waited stay unsynced for the next sync.
    void SyncPlayerData(bool localCacheLost, std::string syncOrigin, std::function<void()> onSuccess,
                        std::function<void(const std::string&)> onFailure, float delayTime = 0);
    /// The "dps" a sync sends: ln(dps) x 10000 truncated, capped at INT32_MAX; a DPS of 0 (or below)
    /// gives INT32_MIN.
    static int32_t SyncDpsValue(const BigInteger& dps);

    // --- the playing device ------------------------------------------------------------------------
    /// This device as the backend knows it: the device model, "_", the device's unique id.
    static std::string DeviceTag();
    struct LoginDeviceCheck {
        bool wasLastDeviceThis = true;
        bool localCacheExist = false;
        bool recentlyResetLocalCacheByDeviceChange = false;
    };
    /// The login's device check on the sign-in answer: whether this device played last (the read-only
    /// "last_device_tag"; no tag counts as this device), whether the player's four local-cache entries
    /// exist, and whether an earlier wipe for a device change was marked (the mark is removed). A
    /// complete cache is wiped when another device played last or a wipe was asked for; localCacheExist
    /// still reports it as found.
    LoginDeviceCheck CheckLoginLastDevice(const Json& loginResult) const;
    /// Tells the backend this device plays now ("refreshLastDevice", "refreshLastDeviceQA" on the QA
    /// environments) and applies the live settings of its answer. onSuccess(willOtherClose,
    /// needWaitForOtherClose, needClose); onFailure(isBanned), isBanned true only for a banned account.
    void RefreshLastDevice(bool isForLogin,
                           std::function<void(bool willOtherClose, bool needWaitForOtherClose, bool needClose)> onSuccess,
                           std::function<void(bool isBanned)> onFailure);
    /// Applies a maintenance state of a function result ("IsMaintenance", "MaintenanceEndTime"); a
    /// developer is never in maintenance. Without "IsMaintenance" nothing changes and the result is false.
    bool SetMaintenance(const Json& jsonResult);
    /// Moves the player to a virtual server ("" the first, else two digits): user's ServerId takes the
    /// id at once; onSuccess gets the id the backend answered.
    void JoinVirtualServer(const std::string& serverId, std::function<void(const std::string& serverId)> onSuccess,
                           std::function<void()> onFailure);
    // --- catalog and inventory ----------------------------------------------------------------------
    /// The catalog step of the sign-in: reads the store catalog into a new `catalog`, replays the
    /// pending journals, loads the inventory, then the daily-reward information. onSuccess once the
    /// daily-reward stage is through; onFailure when the catalog or the inventory cannot be read.
    void GetCatalog(std::function<void()> onSuccess, std::function<void()> onFailure);
    /// Sorts the catalog items, in the backend's order, into `catalog`'s lists and prices, the costume
    /// rows' prices and the wing products. Items a list cannot hold are left out (logged).
    void ApplyCatalogItems(const std::vector<CatalogItem>& items);
    /// Wing products from the collected wing items: with qa only the "wingQA_" ones; else the "wing_"
    /// ones whose number is not in addWingIds yet. Each product's number joins addWingIds.
    void GetCatalogWings(bool qa, const std::vector<const CatalogItem*>& wingCatalog, std::vector<int32_t>& addWingIds);
    /// Marks the costume rows without a cost type as obtained in that package (cost type 7).
    static void SettingCostumeCostType(const CatalogItem& catalogItem, const std::vector<CostumeData*>& costumes);
    /// Asks the four daily-reward tables, then calls callback once three answers (either way) came.
    void GetCatalogAfter(std::function<void()> callback);
    /// "getDailyRewardInfo": that kind's reward table, claimed count and tickets. An empty answer, an
    /// "error" true or a missing table is a failure.
    void GetDailyRewardInfo(DailyRewardType type, std::function<void()> onSuccess, std::function<void()> onFailure);

    /// Reads the player's backend inventory and balances and rebuilds everything the backend owns.
    void GetInventory(std::function<void()> onSuccess, std::function<void()> onFailure);
    void GetInventory(std::function<void(bool)> resultCallback);
    /// The rebuild of one inventory answer: owned lists, summon counts, balances and bonus totals.
    void ApplyInventory(const std::vector<services::ItemInstance>& items,
                        const std::map<std::string, int32_t, std::less<>>& balances);
    /// One item instance of an inventory answer; none without a text "ItemId".
    static std::optional<services::ItemInstance> ReadItemInstance(const Json& entry);

    /// Collected while the owned wings are read.
    struct WingStateInfo {
        bool isOwnedWingIndexAvailable = false;
        int32_t equipmentStatBonus1 = 0;
        int32_t equipmentStatBonus2 = 0;
        int32_t equipmentStatBonus3 = 0;
        int64_t totalWingAttackBonus = 0;
        int64_t totalWingGoldBonus = 0;
    };
    WingStateInfo wingStateInfo;
    void Get_Inventory_Wing(bool qa, std::vector<int32_t>& addWingIds,
                            const std::vector<const services::ItemInstance*>& wingItems, WingStateInfo& info);
    /// A wing whose stats are all rank "E".
    static std::shared_ptr<WingInstanceModel> GetDefaultWingInstance(const std::string& wingId);
    // The recomputations of the bonus totals; each may run alone after a device-side change.
    void GetInventory_Aura();
    void GetInventory_Orb();
    void CheckEquipedOrMainOrb();
    void GetInventory_Echo();
    void GetInventory_Accessory();
    /// The fifteen enchant-scroll totals from the enchant slots; a total that is not above 0 reads 1.
    void GetInventory_EnchantScroll();
    /// The torch bonuses from the owned torches and the two knight-road bonuses of the promotion level.
    void ApplyKnightRoadBonusStat();

    // --- journals of device-decided growth ------------------------------------------------------------
    /// At sign-in, after a newer local cache was applied: sends the left-over journals "DCostumeAddBuff",
    /// "DUpgradeWingBody" and "DResetWingState", one after another, each deleted before it is sent.
    /// callback once at the end.
    void Login_BackUpHistoryUpload(std::function<void()> callback);
    /// "refreshCostumeAddBuff_Simplify": the remaining "GE" and "LA" of the answer become the balances.
    void RefreshCostumeAddBuff_Simplify(const Json& history, std::function<void(NetWorkErrorCode)> callback,
                                        float delayTime);
    /// "upgradeWingBody_Simplify": the answer's "remainingFeather" becomes the feathers.
    void UpgradeWingBody_Simplify(const Json& history, std::function<void()> onSuccess, std::function<void()> onFailure,
                                  float delayTime);
    /// "resetWingStat_Simplify": the answer's "requiredGem" becomes the gems.
    void ResetWingStat_Simplify(const Json& history, std::function<void()> onSuccess, std::function<void()> onFailure,
                                float delayTime);

    // --- requests ------------------------------------------------------------------------------
    /// A cloud-function request as every request method fills it: name, argument, the play-stream flag,
    /// and the revision pin unless `pinRevision` is false.
    ExecuteCloudScriptRequest MakeRequest(std::string functionName, std::optional<Json> argument,
                                          std::optional<bool> playStream = true, bool pinRevision = true) const;

    // The log calls: on the direct path, answers ignored.
    void GatchAchievementLog(const std::string& errLog);
    void AchievementRewardLog(const std::string& logMsg);
    /// Each entry {"Id", "BeforeCount", "AfterCount"}; sent as the array itself.
    void BatchMergeLog(const Json& logDataList);
    void UIPopupUpgradeLog(const Json& prvChangeData, const Json& aftChangeData);
    void GuideMissionRewardLog(const std::string& logMessage);
    void PurchaseGoldBundleLog(const std::string& logMessage);

    /// Reads JSON text into value; a failure goes to the client error report, leaves value at its
    /// default and returns false.
    template <class T> static bool JSON_DeserializeObject(std::string_view text, T& value) {
        value = T();
        if (auto status = FromJson(value, text); !status) {
            ReportReadFailure(status.error);
            value = T();
            return false;
        }
        return true;
    }
    /// The title-data text under key read as T; T's default when absent or unreadable (logged).
    template <class T> static T JsonDeserialize(const std::map<std::string, std::string, std::less<>>& titleData,
                                                std::string_view key) {
        T value;
        auto it = titleData.find(key);
        if (it == titleData.end()) return value;
        if (auto status = FromJson(value, it->second); !status) {
            Debug::LogError(std::string(key) + ": " + status.error);
            value = T();
        }
        return value;
    }

    // The live copies of the component in the scene; none without the component or before login.
    static UserModel* LiveUser();
    static InventoryModel* LiveInventory();
    static SettingModel* LiveSetting();

    // Live copies, none until the login fills them.
    std::shared_ptr<SettingModel> setting;
    std::shared_ptr<UserModel> user;
    std::shared_ptr<InventoryModel> inventory;
    std::shared_ptr<CatalogModel> catalog;

    // --- sign-in state -----------------------------------------------------------------------------
    /// The sign-in key; set before Login, replaced by an e-mail account link.
    std::string AuthKey;
    bool isLoggedIn = false;
    bool IsDeveloper = false;
    bool isDefaultSettingsAppplied = false;
    /// The cloud-script revision the live-QA environment pins; -1 none.
    int32_t testingCloudScriptRevision = -1;
    /// The login phase the initial loading view shows.
    std::string loginChainPhaseText;
    /// The chat token; never logged.
    std::string ChatAuthKey;
    std::string PushToken;
    bool isFailedBefore = false;
    /// Whether a newer local cache replaced the backend's records at login; for the whole run.
    static inline bool localCacheUsed = false;

    bool IsLoginComplet() const { return isLoginComplet; }
    void IsLoginComplet(bool value) { isLoginComplet = value; }
    bool IsLoggedIn() const { return isLoggedIn; }
    bool IsSettingJsonComplete() const { return isSettingJsonComplete; }
    void IsSettingJsonComplete(bool value) { isSettingJsonComplete = value; }
    bool IsFirstNickname() const { return isFirstNickname; }
    void IsFirstNickname(bool value) { isFirstNickname = value; }
    bool IsEmailLinked() const { return isEmailLinked; }
    void IsEmailLinked(bool value) { isEmailLinked = value; }

    // --- the player's further records ----------------------------------------------------------------
    std::shared_ptr<std::vector<TimePackageProgressModel>> TimePackageProgress;
    std::array<int32_t, 4> dailyRewardCount{};
    std::array<std::shared_ptr<DailyRewardListModel>, 4> dailyRewardTable{};
    int32_t freeGemDailyLeftLimit = 0;
    int32_t rankingPosition = 0;
    /// Unix seconds.
    int32_t nextFreeGemAdsTimeStamp = 0;
    std::shared_ptr<ChatBlockInfoListModel> chatBlockInfo;
    std::shared_ptr<ChatBanInfoListModel> chatBanInfo;
    bool isModerator = false;
    bool isChatBanned = false;
    bool isUsedYT10Coupon = false;
    std::vector<std::shared_ptr<TorchInfoModel>> ownedTorchList;
    std::vector<services::ItemInstance> ownedPackageCostume;
    int32_t knightRoadPromotionLevel = 1;
    int32_t runeSummonCount = 0;
    int32_t auraSummonCount = 0;
    int32_t orbSummonCount = 0;
    std::vector<std::string> equipedRuneList;
    std::vector<std::string> receivedGrowthSupportFreeRewardList;
    std::vector<std::vector<std::string>> receivedGrowthSupportRewardList;
    UtcTime StartGameTime = UtcTime::min();
    int32_t BasePlayTimeSeceond = 0;
    std::shared_ptr<PlaytimeRewardListModel> playtimeRewardList;
    std::shared_ptr<DailyPlaytimeInfo> dailyPlaytimeInfo;
    RankingModel stageRank;
    RankingModel arenaRank;
    RankingModel totalArenaRank;
    std::vector<GuildRankModel> guildRankList;
    PostListModel post;
    SystemPostListModel systemPost;
    std::vector<NoticeModel> noticeList;
    RaidModel raid;
    RuneDungeonModel runeDungeon;
    int32_t highestUnlockRuneDungeonFloor = 0;
    int32_t highestClearedRuneDungeonFloor = 0;
    double lastAttendanceTimestampday = 0;
    std::shared_ptr<AttendanceEventInfoModel> attendanceEventInfo;
    std::shared_ptr<ComebackEventInfoModel> comebackEventInfo;
    std::shared_ptr<FreeGrowthRewardListModel> freeGrowthRewardTable;
    /// Days since 1970-01-01.
    int32_t lastDeviceTimestampDay = 0;
    TowerModel myTowerData;
    int32_t TowerCooldownLeft = 0;
    int32_t TowerCooldownDeployLeft = 0;
    int32_t TowerDailyLimitLeft = 0;
    std::vector<TowerFloorModel> TowerFloorPlayers;
    std::string myGuildId;
    GuildModel guildData;
    GuildRaidModel guildRaidData;

    /// Drop tables for the summon-probability screen, by table id.
    struct DropTableInfo {
        struct Node {
            std::string ResultItem;
            int32_t ResultItemType = 0;
            int32_t Weight = 0;
        };
        struct Table {
            std::string catalogVersion;
            std::vector<Node> nodes;
            std::string tableId;
        };
        std::map<std::string, Table, std::less<>> Tables;
    };
    DropTableInfo OrbDropTableInfos;
    /// Drop tables with the given ids for the summon-probability screen; null on failure.
    void GetDropTable(std::function<void(const DropTableInfo*)> revCallback, std::vector<std::string> Ids);
    bool isOrbServerDataChanged = false;
    bool isOrbServerDataChanging = false;

    int32_t fallenAngelScore = 0;
    int32_t michaelScoreRank = 0;
    int32_t michaelLeftEnterCount = 0;
    int32_t michaelRewardCount = 0;
    int32_t urielScoreRank = 0;
    int32_t urielLeftEnterCount = 0;
    int32_t urielRewardCount = 0;
    int32_t fallenAngelType = 0;
    RankingModel fallenAngelRank;
    std::vector<FallenAngelRankModel> fallenAngelRankInfoMichael;
    std::vector<FallenAngelRankModel> fallenAngelRankInfoUriel;
    std::vector<FallenAngelConfigModel> fallenAngelConfigList;
    ArenaModel arena;
    std::vector<std::string> recentArenaMatchList;

    std::shared_ptr<ScrollInventoryModel> scrollInventory = std::make_shared<ScrollInventoryModel>();
    /// Number of enchant stat option types; each option's chance is 100 / this percent.
    int32_t EnchantScrollOptionCount = 14;
    std::shared_ptr<EnchantSlotModel> EnchantSlot = std::make_shared<EnchantSlotModel>();
    std::shared_ptr<ScrollStatGruopModel> TempStatGroup = std::make_shared<ScrollStatGruopModel>();
    std::shared_ptr<ScrollStatGruopModel> confirmedStatGroup = std::make_shared<ScrollStatGruopModel>();

    // The owned items the inventory step builds from the backend inventory.
    std::shared_ptr<WingBodyInstanceModel> wingBodyInfo = std::make_shared<WingBodyInstanceModel>(false, nullptr);
    std::vector<std::shared_ptr<WingInstanceModel>> purchasedWingList;
    std::vector<std::shared_ptr<RuneInstanceModel>> ownedRuneList;
    std::vector<std::shared_ptr<AuraInstanceModel>> ownedAuraList;
    std::vector<std::shared_ptr<CostumeInstanceModel>> ownedCostumeBodyList;
    std::vector<std::shared_ptr<CostumeInstanceModel>> ownedCostumeWeaponList;
    std::vector<std::shared_ptr<OrbModel>> ownedOrbList;
    std::vector<std::shared_ptr<AccessoryModel>> ownedAccessoryList;

    /// The guild's relics; empty outside a guild.
    GuildRelicListModel GuildRelicData;
    /// The player's purgatory state: floors cleared.
    PurgatoryUserInfoModel PurgatoryUserInfo;

    std::vector<std::string> purchasedLimitedPackageList;
    std::vector<std::string> purchasedBasicPackageList;
    std::vector<std::string> purchasedGrowthPackageList;
    std::vector<std::string> purchasedGemBundleList;
    std::vector<std::string> purchasedTimeBundleList;

    /// Gems changed on the device and not yet confirmed by the backend.
    int32_t UnsyncedGem = 0;

    // Set while a request spending that currency is in flight.
    bool isUsingLAStone = false;
    bool isUsingFeather = false;
    bool isUsingRuneDust = false;

    /// The enchant-scroll table, shared by every instance for the whole run.
    static std::vector<ScrollEnchantModel>& EnchantScrollList() { return enchantScrollList; }
    ScrollInventoryModel* ScrollInventory() const { return scrollInventory.get(); }
    WingBodyInstanceModel* WingBodyInfo() const { return wingBodyInfo.get(); }
    const std::vector<std::shared_ptr<WingInstanceModel>>& PurchasedWingList() const { return purchasedWingList; }
    const std::vector<std::shared_ptr<RuneInstanceModel>>& OwnedRuneList() const { return ownedRuneList; }
    const std::vector<std::shared_ptr<AuraInstanceModel>>& OwnedAuraList() const { return ownedAuraList; }
    const std::vector<std::shared_ptr<CostumeInstanceModel>>& OwnedCostumeBodyList() const {
        return ownedCostumeBodyList;
    }
    const std::vector<std::shared_ptr<CostumeInstanceModel>>& OwnedCostumeWeaponList() const {
        return ownedCostumeWeaponList;
    }
    const std::vector<std::shared_ptr<OrbModel>>& OwnedOrbList() const { return ownedOrbList; }
    const std::vector<std::shared_ptr<AccessoryModel>>& OwnedAccessoryList() const { return ownedAccessoryList; }

    /// The owned costume of that kind with that item id; none when the player does not own it.
    CostumeInstanceModel* GetCostumeInstanceModel(COSTUMETYPE type, std::string_view itemId) const;
    /// Refreshes the costume balance data, then sets entries 1 to 16 of the profile's two costume buff
    /// arrays to the summed buff of that kind over the owned body, resp. weapon, costumes.
    void GetInventory_Costume();

    SettingModel* Setting() const { return setting.get(); }
    CatalogModel* Catalog() const { return catalog.get(); }
    const std::array<int32_t, 4>& DailyRewardCount() const { return dailyRewardCount; }
    int32_t FreeGemDailyLeftLimit() const { return freeGemDailyLeftLimit; }
    int32_t NextFreeGemAdsTimeStamp() const { return nextFreeGemAdsTimeStamp; }
    int32_t RankingPosition() const { return rankingPosition; }
    ChatBlockInfoListModel* ChatBlockInfo() const { return chatBlockInfo.get(); }
    ChatBanInfoListModel* ChatBanInfo() const { return chatBanInfo.get(); }
    bool IsModerator() const { return isModerator; }
    bool IsChatBanned() const { return isChatBanned; }
    bool IsUsedYT10Coupon() const { return isUsedYT10Coupon; }
    const std::vector<std::shared_ptr<TorchInfoModel>>& OwnedTorchList() const { return ownedTorchList; }
    const std::vector<services::ItemInstance>& OwnedPackageCostume() const { return ownedPackageCostume; }
    int32_t KnightRoadPromotionLevel() const { return knightRoadPromotionLevel; }
    int32_t RuneSummonCount() const { return runeSummonCount; }
    int32_t AuraSummonCount() const { return auraSummonCount; }
    int32_t OrbSummonCount() const { return orbSummonCount; }
    const std::vector<std::string>& EquipedRuneList() const { return equipedRuneList; }
    const std::vector<std::string>& ReceivedGrowthSupportFreeRewardList() const {
        return receivedGrowthSupportFreeRewardList;
    }
    const std::vector<std::vector<std::string>>& ReceivedGrowthSupportRewardList() const {
        return receivedGrowthSupportRewardList;
    }
    const std::array<std::shared_ptr<DailyRewardListModel>, 4>& DailyRewardTable() const { return dailyRewardTable; }
    PlaytimeRewardListModel* PlaytimeRewardList() const { return playtimeRewardList.get(); }
    DailyPlaytimeInfo* DailyPlaytime() const { return dailyPlaytimeInfo.get(); }
    const RankingModel& StageRank() const { return stageRank; }
    const RankingModel& ArenaRank() const { return arenaRank; }
    const RankingModel& TotalArenaRank() const { return totalArenaRank; }
    const std::vector<GuildRankModel>& GuildRankList() const { return guildRankList; }
    const PostListModel& Post() const { return post; }
    const SystemPostListModel& SystemPost() const { return systemPost; }
    const std::vector<NoticeModel>& NoticeList() const { return noticeList; }
    const RaidModel& Raid() const { return raid; }
    const RuneDungeonModel& RuneDungeon() const { return runeDungeon; }
    int32_t BestRuneFloorUnlocked() const { return highestUnlockRuneDungeonFloor; }
    int32_t HightestRuneFloorCleareded() const { return highestClearedRuneDungeonFloor; }
    double LastAttendanceTimeStampDay() const { return lastAttendanceTimestampday; }
    AttendanceEventInfoModel* AttendanceEventInfo() const { return attendanceEventInfo.get(); }
    FreeGrowthRewardListModel* FreeGrowthRewardTable() const { return freeGrowthRewardTable.get(); }
    const TowerModel& MyTowerData() const { return myTowerData; }
    const std::string& MyGuildId() const { return myGuildId; }
    const GuildModel& GuildData() const { return guildData; }
    const GuildRaidModel& GuildRaidData() const { return guildRaidData; }
    UserModel* User() const { return user.get(); }
    InventoryModel* Inventory() const { return inventory.get(); }
    const std::vector<std::string>& PurchasedLimitedPackageList() const {
        return purchasedLimitedPackageList;
    }
    const std::vector<std::string>& PurchasedBasicPackageList() const { return purchasedBasicPackageList; }
    const std::vector<std::string>& PurchasedGrowthPackageList() const { return purchasedGrowthPackageList; }
    const std::vector<std::string>& PurchasedGemBundleList() const { return purchasedGemBundleList; }
    const std::vector<std::string>& PurchasedTimeBundleList() const { return purchasedTimeBundleList; }
    bool IsUsingLAStone() const { return isUsingLAStone; }
    bool IsUsingFeather() const { return isUsingFeather; }
    bool IsUsingRuneDust() const { return isUsingRuneDust; }

    /// Gems gained and spent since the last sync; the inventory's gem setter adds to them.
    int32_t AcquiredGem() const { return acquiredGem; }
    void AcquiredGem(int32_t value) { acquiredGem = value; }
    int32_t UsedGem() const { return usedGem; }
    void UsedGem(int32_t value) { usedGem = value; }
    /// The confirmed gems plus the unsynced change: the amount shown to the player and spent against.
    int32_t TotalGem() const;

    void Awake() override;

private:
    engine::Routine GetCatalogAfterRoutine(std::shared_ptr<int> answers, std::function<void()> callback);
    static void ReportReadFailure(const std::string& message);
    struct SyncRun;
    void SyncPlayerInventory(std::shared_ptr<SyncRun> run);
    void ApplyDeviceRefreshSettings(const Json& answer);

    // The sign-in's stages, in their order; each starts the next from its backend call's answer.
    struct LoginChain;
    using Chain = std::shared_ptr<LoginChain>;
    void OnFailedLogin(const BackendError& error, const Chain& chain);
    void OnLogin(const Chain& chain);
    void OnLogin_TimerSetAfter(const Chain& chain);
    void OnLogin_DatasSetting(const Chain& chain);
    void OnLogin_DataSettingAfter(const Chain& chain, const LoginDeviceCheck& verdict);
    void OnLogin_GetCatalogAndSyncData(const Chain& chain, const LoginDeviceCheck& verdict);
    void OnLogin_SyncData(const Chain& chain, const LoginDeviceCheck& verdict);
    /// The chain's end with a reason: signs out, then tells the caller.
    void FailLogin(const Chain& chain, const std::string& reason);
    void CompleteLogin(const Chain& chain);

    bool isLoginComplet = false;
    /// From the sign-in to the chain's end: the local cache is the chain's input then, and the device
    /// check decides about it, so nothing writes it.
    bool loginChainRunning = false;
    /// Set by the data reading when a stored save record did not read.
    bool loginRecordDamaged = false;
    bool isSettingJsonComplete = false;
    bool isFirstNickname = true;
    bool isEmailLinked = false;
    static inline engine::Ref<ServerNetworkManager> instance;
    static inline std::vector<ScrollEnchantModel> enchantScrollList;
    int32_t acquiredGem = 0;
    int32_t usedGem = 0;
};

} // namespace game
