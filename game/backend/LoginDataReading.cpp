// The login's reading of the combined player data into the live copies: the balance and event tables of
// the title data, the player's save records and the per-player values of the read-only data and the
// profile tags. A key that is missing takes its fallback; the save records that a later sync writes back
// must read, or the sign-in stops before anything could overwrite them.
#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/Prefs.h"
#include "game/backend/LoginData.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/GameEventController.h"
#include "game/live/TitleNamingController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/HotTimeManager.h"
#include "game/model/ImportantItemInventoryModel.h"
#include "game/model/KnightRoadServerModel.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/shell/DateText.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/Numbers.h"
#include "game/shell/OptionManager.h"

namespace game {

namespace logindata {

// Walks one key at a time. A missing key, a step that is not an object, or a last value that is
// not a string all give an empty string, so a caller cannot tell "absent" from "present but
// empty".
std::string TextAt(const Json& object, std::initializer_list<const char*> path) {
    const Json* at = &object;
    for (const char* key : path) {
        if (!at->is_object()) return {};
        auto it = at->find(key);
        if (it == at->end()) return {};
        at = &*it;
    }
    return at->is_string() ? at->get<std::string>() : std::string();
}

// The result is a reference, either into the answer itself or to a static empty object, so the
// answer must outlive it. Falling back to an empty object lets the readers below use find without
// checking whether a payload came at all.
const Json& Payload(const Json& answer) {
    static const Json kEmpty = Json::object();
    if (!answer.is_object()) return kEmpty;
    auto it = answer.find("InfoResultPayload");
    return it != answer.end() && it->is_object() ? *it : kEmpty;
}

// Without a TitleData object the map comes back empty, and every table then looks absent to its
// reader. Values that are not strings are skipped, because the tables arrive as JSON text inside
// strings.
TitleDocuments TitleDataOf(const Json& payload) {
    TitleDocuments out;
    auto data = payload.find("TitleData");
    if (data == payload.end() || !data->is_object()) return out;
    for (auto it = data->begin(); it != data->end(); ++it)
        if (it->is_string()) out.emplace(it.key(), it->get<std::string>());
    return out;
}

// Accepts two shapes for an entry: an object holding its text under "Value", or the bare string.
// Anything else counts as absent. Present but empty text still comes back as a value, so callers
// can tell it from a missing key.
std::optional<std::string> ReadOnlyValue(const Json& payload, std::string_view key) {
    auto data = payload.find("UserReadOnlyData");
    if (data == payload.end() || !data->is_object()) return std::nullopt;
    auto entry = data->find(key);
    if (entry == data->end()) return std::nullopt;
    if (entry->is_object()) {
        auto value = entry->find("Value");
        if (value != entry->end() && value->is_string()) return value->get<std::string>();
        return std::nullopt;
    }
    if (entry->is_string()) return entry->get<std::string>();
    return std::nullopt;
}

// Ignores surrounding whitespace and letter case, so " True " reads as true, while "1", "yes" and
// an empty text read as false. The casts to unsigned char are needed because isspace and tolower
// are undefined for negative char values.
bool ReadsTrue(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    constexpr std::string_view kTrue = "true";
    // The sizes are compared first because std::equal here takes no end for its second range and
    // would otherwise read beyond "true".
    return text.size() == kTrue.size() && std::equal(text.begin(), text.end(), kTrue.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace logindata

namespace {

using logindata::ReadOnlyValue;
using logindata::ReadsTrue;

// A save record under a read-only key: its default when absent; none (logged) when its text does not read.
template <class Record> std::optional<Record> SaveRecord(const Json& payload, std::string_view key) {
    // Starts from the default record, which is returned unchanged when the key is absent, as for a
    // player with nothing stored yet. Only text that is there and fails to read gives none, and
    // OnLogin_DataSetting stops on that.
    Record record;
    auto text = ReadOnlyValue(payload, key);
    if (text && !logindata::ReadText(*text, key, record)) {
        Debug::LogError("OnLogin_DataSetting: the stored \"" + std::string(key) + "\" does not read; the sign-in stops");
        return std::nullopt;
    }
    return record;
}

// A record under a title or read-only text; none when absent or when it does not read (logged).
template <class Record> std::shared_ptr<Record> Optional(const std::optional<std::string>& text, std::string_view key) {
    // Absent and unreadable both end as null, so this suits data the sign-in can do without. A
    // record that fails partway is dropped whole and never reaches the caller half filled.
    if (!text) return nullptr;
    auto record = std::make_shared<Record>();
    if (!logindata::ReadText(*text, key, *record)) return nullptr;
    return record;
}

std::optional<std::string> TitleText(const TitleDocuments& title, const std::string& key) {
    auto it = title.find(key);
    if (it == title.end()) return std::nullopt;
    return it->second;
}

// A member of a title-data object read as T; nothing changes when the text or the member does not read.
template <class T> bool ReadMember(const std::string& text, std::string_view document, const char* member, T& out) {
    // With exceptions switched off, bad text gives a discarded value instead of throwing, which is
    // why is_discarded is tested next.
    auto json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Debug::LogError(std::string(document) + ": not a JSON object");
        return false;
    }
    auto it = json.find(member);
    // A missing member is not logged, unlike text that is no object at all.
    if (it == json.end()) return false;
    // ReadText takes text, so the member is written back out as JSON first. Its label joins both
    // names, for example "enchant_scroll_data.ScrollEnchant".
    return logindata::ReadText(it->dump(), std::string(document) + "." + member, out);
}

// Absent text and text that is not a number both give the fallback.
template <class T> T ParseWhole(const std::optional<std::string>& text, T fallback) {
    if (!text) return fallback;
    // The size of T picks the parser: a four-byte type goes through ParseInt32, any other through
    // ParseInt64. The result type must therefore be named explicitly or follow from the fallback
    // with care.
    if constexpr (sizeof(T) == sizeof(int32_t)) return ParseInt32(*text, NumberStyle::Permissive).value_or(fallback);
    else return ParseInt64(*text, NumberStyle::Permissive).value_or(fallback);
}

std::string TodayText() { return datetext::FormatDate(datetext::DateOf(Timer::NowUTC())); }

// Read straight from the device's system clock rather than through Timer; the tower countdown is
// measured against it.
int64_t DeviceUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Applies the whole login answer in a fixed order, since later steps lean on earlier ones: the
// tables come before the models built from them, and the user before whatever uses its PlayerId.
// False comes back in two cases only: the balance tables fail to load, or one of the three main
// save records does not read. Other unreadable data is passed over.
bool ServerNetworkManager::OnLogin_DataSetting(const Json& loginResult) {
    // Cleared on entry so that an earlier attempt does not leave it set. After a false result it
    // tells the two causes apart: it is true only when a save record did not read.
    loginRecordDamaged = false;
    const Json& payload = logindata::Payload(loginResult);
    const TitleDocuments titleData = logindata::TitleDataOf(payload);
    const bool qa = isQA();
    // Some tables have a separate QA copy, for example "qa_hot_time_event" beside
    // "hot_time_event". Only lookups that add this prefix see it.
    const std::string prefix = qa ? "qa_" : "";
    // An existing model is kept; a default one is made only when there is none, because the steps
    // below dereference setting for their switches.
    if (!setting) setting = std::make_shared<SettingModel>();
    BalanceInfoManager* balance = BalanceInfoManager::Instance();

    // 1: the live-QA environment pins the revision the remote settings name.
    if (EditorControllerData().ProjectType == ProjectType::LiveServer_Qa)
        testingCloudScriptRevision = setting->TestingCloudScriptRevision;

    // 2-8, 13, 27: the balance tables, which read the remote settings' switches.
    if (balance) {
        // A failure here ends the sign-in before any player data is touched.
        if (auto status = balance->LoadLoginTitleData(titleData, *setting, qa); !status) {
            Debug::LogError("Title data: " + status.error);
            return false;
        }
    }

    // the naming titles, while they are open: a QA build without its own table reads the live one
    if (setting->IsTitleNamingOpen) {
        // Outside QA the prefix is empty, so the second lookup merely repeats the first.
        auto text = TitleText(titleData, prefix + "balance_titlenaming");
        if (!text) text = TitleText(titleData, "balance_titlenaming");
        if (text)
            if (auto status = TitleNamingController::Instance()->LoadDataTable(*text); !status)
                Debug::LogError("balance_titlenaming: " + status.error);
    }

    // the live events' configuration, which the main screen's event buttons wait for
    GameEventController::OnLoginTitleData(titleData, qa);

    // 12: hot time.
    if (auto text = TitleText(titleData, prefix + "hot_time_event"))
        if (HotTimeManager* hot = HotTimeManager::Instance())
            if (auto status = hot->LoadJson(*text); !status) Debug::LogError("hot_time_event: " + status.error);

    // 14-17: the event and reward tables.
    attendanceEventInfo = Optional<AttendanceEventInfoModel>(TitleText(titleData, prefix + "attendance_event_data"),
                                                             "attendance_event_data");
    // This table and the growth reward table are looked up without the prefix, so QA and live
    // builds share them. Each assignment in this group also replaces what was held before, with
    // null when the table is absent or does not read.
    comebackEventInfo = Optional<ComebackEventInfoModel>(TitleText(titleData, "comeback_event_data"),
                                                         "comeback_event_data");
    freeGrowthRewardTable = Optional<FreeGrowthRewardListModel>(
        TitleText(titleData, "growth_support_free_reward_table"), "growth_support_free_reward_table");
    playtimeRewardList = Optional<PlaytimeRewardListModel>(TitleText(titleData, prefix + "playtime_reward_table"),
                                                           "playtime_reward_table");

    // 18-21: the player and its two main save records.
    auto userRecord = SaveRecord<ServerUserModel>(payload, "user_data");
    auto inventoryRecord = SaveRecord<ServerInventoryModel>(payload, "inventory_data");
    auto scrollRecord = SaveRecord<ServerScrollInventoryModel>(payload, "scroll_inventory");
    // All three records are read before any is applied, so one damaged record leaves the current
    // user, inventory and scrolls as they were. An absent record passes this test as a default
    // one.
    if (!userRecord || !inventoryRecord || !scrollRecord) {
        loginRecordDamaged = true;
        return false;
    }
    user = std::make_shared<UserModel>();
    user->PlayerId = logindata::TextAt(loginResult, {"PlayerId"});
    user->NickName = logindata::TextAt(payload, {"AccountInfo", "TitleInfo", "DisplayName"});
    Debug::Log("PlayerId: " + user->PlayerId + " NickName: " + user->NickName);
    // PlayerId must already be set on the user, since it is handed on here and to the inventory
    // and scroll steps, and it names the local playtime keys further down.
    ApplyUserDataFromServer(user->PlayerId, *user, *userRecord);
    inventory = std::make_shared<InventoryModel>();
    ApplyInventoryDataFromServer(user->PlayerId, *inventory, *inventoryRecord);

    // 22: the enchant-scroll table grows by the ids it does not hold yet.
    if (auto text = TitleText(titleData, prefix + "enchant_scroll_data")) {
        std::vector<ScrollEnchantModel> rows;
        if (ReadMember(*text, "enchant_scroll_data", "ScrollEnchant", rows))
            for (auto& row : rows) {
                // The list is not cleared, so the check keeps a repeated sign-in from doubling it.
                // It also sees rows added a moment ago: a list with ids 1 and 2 that meets rows 2,
                // 3, 3 ends as 1, 2, 3. A row whose id is already held does not replace the old
                // one.
                const bool known = std::any_of(enchantScrollList.begin(), enchantScrollList.end(),
                                               [&](const ScrollEnchantModel& r) { return r.Id == row.Id; });
                if (!known) enchantScrollList.push_back(std::move(row));
            }
    }

    // 23: sky stones and embers.
    if (auto important = Optional<ImportantItemInventoryModel>(ReadOnlyValue(payload, "important_item_inventory"),
                                                               "important_item_inventory")) {
        // Has to come after the inventory was created and filled above. Without this record the
        // amounts set there stand.
        inventory->SkyStone = important->SkyStone;
        inventory->SkyEmber = important->SkyEmber;
    }

    // 24: the confirmed enchant slots; three empty ones without a record.
    EnchantSlot = Optional<EnchantSlotModel>(ReadOnlyValue(payload, "enchant_stat_slot"), "enchant_stat_slot");
    // Reached both when the record is absent and when it did not read.
    if (!EnchantSlot) {
        EnchantSlot = std::make_shared<EnchantSlotModel>();
        for (const char* kind : {"Weapon", "Class", "Mercenary"}) {
            ScrollStatGruopModel group;
            group.enchantEquipment = kind;
            EnchantSlot->statSlotData.push_back(std::move(group));
        }
    }
    // Runs over loaded and newly made groups alike, so both kinds go through the same preparation.
    for (auto& group : EnchantSlot->statSlotData) group.SetToInternalVariables();

    // 25: the owned scrolls, in id order.
    ApplyScrollDataFromServer(user->PlayerId, *scrollInventory, *scrollRecord);
    // The scroll inventory must exist before this method runs; unlike user and inventory, it is
    // not created here. Being stable, the sort keeps entries with equal ids in the order they
    // arrived.
    std::stable_sort(scrollInventory->OwnedScrollList.begin(), scrollInventory->OwnedScrollList.end(),
                     [](const ScrollItemModel& a, const ScrollItemModel& b) { return a.Id < b.Id; });

    // 26: the fallen-angel arena.
    if (setting->IsArenaOfFallenAngelOpen)
        if (auto text = TitleText(titleData, prefix + "arena_of_fallen_angel_data")) {
            // The three members are read independently: if one is missing, its list keeps its
            // earlier content and the other two are still read.
            ReadMember(*text, "arena_of_fallen_angel_data", "Config", fallenAngelConfigList);
            ReadMember(*text, "arena_of_fallen_angel_data", "RankInfo", fallenAngelRankInfoMichael);
            ReadMember(*text, "arena_of_fallen_angel_data", "RankInfoUriel", fallenAngelRankInfoUriel);
        }

    // 28: the knight road's promotion and torches.
    if (setting->IsKnightRoadOpen && balance) {
        const KnightRoadModel& table = balance->KnightRoadInfo;
        // Defaults go in first, promotion level 1 and one torch for each of the five options, and
        // the stored progress is laid over them. A player without progress thus still has a full
        // set.
        knightRoadPromotionLevel = 1;
        ownedTorchList.clear();
        for (TorchOption option : {TorchOption::ATTACK, TorchOption::CIRITICAL_ATTACK, TorchOption::BASE_GOLD,
                                   TorchOption::BOSS_DAMAGEUP, TorchOption::SKILL_DAMAGEUP})
            ownedTorchList.push_back(std::make_shared<TorchInfoModel>(option, table, knightRoadPromotionLevel));
        if (auto progress = Optional<KnightRoadServerModel>(ReadOnlyValue(payload, "knightroad_Progress"),
                                                            "knightroad_Progress")) {
            // Must be set before the loop, because the power and start level of each torch are
            // worked out from the promotion level.
            knightRoadPromotionLevel = progress->promotionLevel;
            for (const auto& entry : progress->ownedTorchList) {
                // A name that matches no option becomes NONE. No torch in the list has that
                // option, so such an entry changes nothing.
                const TorchOption option = EnumHelper::Parse(entry.option, TorchOption::NONE);
                for (auto& torch : ownedTorchList) {
                    if (torch->Option() != option) continue;
                    torch->SetOption(entry.option);
                    torch->SetLevel(entry.level);
                    torch->SetPower(entry.option, table, knightRoadPromotionLevel);
                    torch->SetStartLevel(table, knightRoadPromotionLevel);
                    // Each option occurs once in the list, so the search can end at the first
                    // match. If the progress names an option twice, the later entry wins.
                    break;
                }
            }
        }
        // Outside the progress check, so the bonus is also applied for the default torches, and
        // only after all levels and powers are settled.
        ApplyKnightRoadBonusStat();
    }

    // 29
    {
        auto linked = ReadOnlyValue(payload, "email_Linked");
        IsEmailLinked(linked && ReadsTrue(*linked));
    }

    // 30: the profile tags: push switches, the virtual server.
    OptionManager* options = OptionManager::Instance();
    {
        std::vector<std::string> tags;
        // Tells a profile without a tag list from one whose list is empty. The first leaves most
        // settings alone; the second resets them.
        bool profileTags = false;
        if (auto profile = payload.find("PlayerProfile"); profile != payload.end() && profile->is_object())
            if (auto list = profile->find("Tags"); list != profile->end() && list->is_array()) {
                profileTags = true;
                for (const auto& tag : *list)
                    if (tag.is_object())
                        if (auto value = tag.find("TagValue"); value != tag.end() && value->is_string())
                            tags.push_back(value->get<std::string>());
            }
        // Finds the first tag that contains the part anywhere in its text. The pointer refers into
        // tags, so that vector must not change while a result is in use.
        auto first = [&](std::string_view part) -> const std::string* {
            for (const auto& tag : tags)
                if (tag.find(part) != std::string::npos) return &tag;
            return nullptr;
        };
        if (!profileTags) {
            // Without a tag list only the general switch is cleared; the night switch, the naming
            // title and the server id are left as they are.
            if (options) options->isPushOff = false;
        } else {
            bool pushOff = first("PushOff") != nullptr, nightOff = false;
            // The night tag outranks the general one: with both present, push stays on and only
            // the night is off. "PushNightOff" does not contain "PushOff", so the two searches
            // cannot mistake one tag for the other.
            if (first("PushNightOff")) {
                nightOff = true;
                pushOff = false;
            }
            if (options) {
                options->isPushOff = pushOff;
                options->isPushNightOff = nightOff;
            }
            const std::string* worn = first(TitleNamingController::kTagPrefix);
            TitleNamingController::Instance()->InitNamingTile(worn ? *worn : std::string());
            user->ServerId.clear();
            if (const std::string* server = first("Server"); server && server->size() >= 2) {
                // The id is the last two characters, so "Server07" gives "07". A bare "Server"
                // would give "er", which means no id was attached, and the field stays empty.
                std::string last = server->substr(server->size() - 2);
                if (last != "er") user->ServerId = std::move(last);
            }
        }
    }

    // 31: the push choice; the first sign-in on a device uploads the consents given.
    {
        auto optionInfo = ReadOnlyValue(payload, "OptionInfo");
        // The stored choice is used only if this device has already done its first upload and the
        // record exists. If either is missing, the device's own consents are sent instead. Both
        // ways run after the tags and so override them.
        if (engine::Prefs::GetInt("settingNet_pushNotice", 0) != 0 && optionInfo) {
            auto json = Json::parse(*optionInfo, nullptr, false);
            if (options && json.is_object()) {
                // Only a member that is present and boolean takes effect; otherwise the switch
                // keeps what the tags gave it.
                if (auto off = json.find("PushOff"); off != json.end() && off->is_boolean())
                    options->isPushOff = off->get<bool>();
                if (auto off = json.find("PushNightOff"); off != json.end() && off->is_boolean())
                    options->isPushNightOff = off->get<bool>();
            }
        } else {
            // The preferences hold consent while the switches hold refusal, hence the inversion.
            // An unset preference reads as 0 and so as refusal: with the general consent at 1 and
            // the night one never set, pushOff is false and nightOff is true.
            const bool pushOff = engine::Prefs::GetInt("is_agree_push_notice", 0) == 0;
            const bool nightOff = engine::Prefs::GetInt("is_agree_push_notice_night", 0) == 0;
            SetPushNotificationOff(pushOff, nightOff, nullptr, nullptr);
            if (options) {
                options->isPushOff = pushOff;
                options->isPushNightOff = nightOff;
            }
            // From now on this device follows the stored OptionInfo whenever there is one.
            engine::Prefs::SetInt("settingNet_pushNotice", 1);
        }
    }

    // 32-34: packages and growth support.
    auto textList = [&](std::string_view key, std::vector<std::string>& out) {
        // Emptied first, so an absent key gives an empty list instead of leaving the entries of an
        // earlier sign-in.
        out.clear();
        if (auto text = ReadOnlyValue(payload, key)) logindata::ReadText(*text, key, out);
    };
    textList("purchased_gem_bunlde_list", purchasedGemBundleList);
    textList("growth_support_free_received_reward_list", receivedGrowthSupportFreeRewardList);
    // Ten empty lists are laid out up front, so indexes 0 and 1 exist for the separate keys below.
    // Those keys are consulted only when the combined record is absent.
    receivedGrowthSupportRewardList.assign(10, {});
    if (auto text = ReadOnlyValue(payload, "growth_support_received_reward_list")) {
        logindata::ReadText(*text, "growth_support_received_reward_list", receivedGrowthSupportRewardList);
    } else {
        if (ReadOnlyValue(payload, "growth_support_1_received_reward_list"))
            textList("growth_support_1_received_reward_list", receivedGrowthSupportRewardList[0]);
        if (ReadOnlyValue(payload, "growth_support_2_received_reward_list"))
            textList("growth_support_2_received_reward_list", receivedGrowthSupportRewardList[1]);
    }

    // 35-42: mail, ads, chat rights, attendance.
    auto whole = [&](std::string_view key, auto& out) {
        using Record = std::decay_t<decltype(out)>;
        // Resets the target before reading, so an absent key leaves a default value and nothing
        // from an earlier sign-in. The parameter is a reference, and decay strips that to get the
        // type to construct.
        out = Record();
        if (auto text = ReadOnlyValue(payload, key)) logindata::ReadText(*text, key, out);
    };
    whole("inbox", post);
    whole("inbox_system", systemPost);
    nextFreeGemAdsTimeStamp = ParseWhole<int32_t>(ReadOnlyValue(payload, "nextFreeGemAdsTimeStamp"), 0);
    {
        auto moderator = ReadOnlyValue(payload, "is_moderator");
        isModerator = moderator && ReadsTrue(*moderator);
    }
    // Created for everyone, so the pointer is never null afterwards, but filled only for
    // moderators. The moderator flag therefore has to be read first.
    chatBanInfo = std::make_shared<ChatBanInfoListModel>();
    if (isModerator) whole("chat_ban_data", *chatBanInfo);
    {
        auto banned = ReadOnlyValue(payload, "is_chat_banned");
        isChatBanned = banned && ReadsTrue(*banned);
    }
    chatBlockInfo = std::make_shared<ChatBlockInfoListModel>();
    whole("chat_block_data", *chatBlockInfo);
    lastAttendanceTimestampday =
        static_cast<double>(ParseWhole<int64_t>(ReadOnlyValue(payload, "last_attendance_event_timestampday"), 0));

    // 43: today's playtime; a local count of the same day that is larger wins.
    {
        // Both keys start with the player id, so accounts sharing a device keep separate counts.
        const std::string playtimeKey = user->PlayerId + "_local_playtime";
        const std::string dayKey = user->PlayerId + "_local_lastTimeDay";
        dailyPlaytimeInfo = std::make_shared<DailyPlaytimeInfo>();
        // Turned off only when the server record and both local keys exist; in every other case
        // the local copy is written anew below.
        bool writeLocal = true;
        if (auto text = ReadOnlyValue(payload, "playtime_reward")) {
            whole("playtime_reward", *dailyPlaytimeInfo);
            if (engine::Prefs::HasKey(playtimeKey) && engine::Prefs::HasKey(dayKey)) {
                writeLocal = false;
                const auto stored = datetext::ParseDate(engine::Prefs::GetString(dayKey));
                const auto today = datetext::DateOf(Timer::NowUTC());
                // The local count matters only if its date reads and is not an earlier day;
                // yesterday gives a difference of exactly one day and fails. With 600 seconds on
                // the server and 900 stored locally today, the result is 900.
                if (stored && today - *stored < std::chrono::days(1))
                    dailyPlaytimeInfo->PlaytimeSecond =
                        std::max(dailyPlaytimeInfo->PlaytimeSecond, engine::Prefs::GetInt(playtimeKey, 0));
            }
        } else {
            dailyPlaytimeInfo->LastTimeDay = TodayText();
        }
        // Seeds the local copy from the count just settled, stamped with today's UTC date, so the
        // next sign-in can compare against it.
        if (writeLocal) {
            engine::Prefs::SetInt(playtimeKey, dailyPlaytimeInfo->PlaytimeSecond);
            engine::Prefs::SetString(dayKey, TodayText());
        }
        // Start time and base count are taken together, after the larger count was chosen, so the
        // base already includes the local seconds.
        StartGameTime = Timer::NowUTC();
        BasePlayTimeSeceond = dailyPlaytimeInfo->PlaytimeSecond;
    }

    // 44: the day of the last device stamp (Unix seconds).
    lastDeviceTimestampDay = static_cast<int32_t>(ParseWhole<int64_t>(ReadOnlyValue(payload, "last_device_timestamp"), 0) / 86400);

    // 45: the tower deployment, four hours long.
    myTowerData = TowerModel();
    if (ReadOnlyValue(payload, "tower_data_1")) {
        whole("tower_data_1", myTowerData);
        // A floor other than 0 marks a deployment, whatever the record's own flag says.
        if (myTowerData.Floor != 0) myTowerData.IsDeployed = true;
        // Time left is the deployment stamp plus 14400 seconds minus now, never below zero.
        // Deployed at 1,000,000 and read at 1,010,000, it leaves 4,400; read at 1,020,000, it
        // leaves 0.
        myTowerData.SecondLeft =
            std::max(myTowerData.DeployedTimestamp + 14400 - static_cast<double>(DeviceUnixSeconds()), 0.0);
        // The deployed flag has to be tested too, because a record without a deployment can also
        // show zero seconds left and must not count as completed.
        if (myTowerData.SecondLeft <= 0 && myTowerData.IsDeployed) myTowerData.IsCompleted = true;
    }

    // 46-49: guild, runes.
    myGuildId = ReadOnlyValue(payload, "guild_id").value_or("");
    whole("guild_relic_data", GuildRelicData);
    // Without a stored value the first floor is the one unlocked.
    highestUnlockRuneDungeonFloor = ParseWhole<int32_t>(ReadOnlyValue(payload, "rune_floor_unlocked"), 1);
    textList("rune_slot", equipedRuneList);

    // 50: the time packages under way.
    if (auto text = ReadOnlyValue(payload, "time_package_progress")) {
        // A new list is made only when the key exists; otherwise the pointer keeps its earlier
        // value. Empty text is accepted as "no packages" and gives an empty list without an error.
        TimePackageProgress = std::make_shared<std::vector<TimePackageProgressModel>>();
        if (!text->empty()) {
            auto json = Json::parse(*text, nullptr, false);
            if (!json.is_array()) Debug::LogError("time_package_progress: not a JSON array");
            else
                for (const auto& row : json) {
                    TimePackageProgressModel entry;
                    // TextAt turns a missing or non-text field into an empty string, so an odd row
                    // still adds an entry rather than ending the loop.
                    entry.PackageName = logindata::TextAt(row, {"PackageName"});
                    entry._targetTime = logindata::TextAt(row, {"TargetTime"});
                    TimePackageProgress->push_back(std::move(entry));
                }
        }
    }
    // Reached even if optional tables or records were skipped on the way.
    return true;
}

} // namespace game
