// The naming titles: the title table, the progress the rest of the game reports, the met titles and the
// sync they need, the claims (device-held rewards on the device, the rest paid by the server from its
// own table) and the worn title, which only the server sets, for a title its synced record holds claimed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "game/live/TitleNamingDataModel.h"
#include "game/live/TitleNamingProgress.h"
#include "game/model/RecordJson.h"
#include "game/shell/MonoSingleton.h"

namespace game {

class InventoryModel;
class UserModel;

/// A title row with its shared progress, for the length of one report.
struct TitleNamingModelAndProgress {
    const TitleNamingDataModel* dataModel = nullptr;
    TitleNamingProgress* progress = nullptr;
};

class TitleNamingController : public ChildMonoSington<TitleNamingController> {
public:
    static constexpr const char* kTagPrefix = "namingTitle_";
    static constexpr int64_t kCompareLessStart = 100000000;

    std::string _nameTitleKey;
    std::vector<TitleNamingDataModel> lstTitleNamingDataModels;
    std::vector<TitleNamingConditionInfo> lstConditionTypes;
    std::vector<TitleNamingGroupInfo> _lstGroupInfo;
    /// Claims are refused until 2 s of real time after this moment.
    double fGetRewardTime = 0;
    int32_t SyncPlayerDataCount = 0;
    bool isSyncPlayerData = false;
    /// Called when a title sync ends; the title screen refreshes itself through it while shown.
    static inline std::function<void()> onTitlesChanged;

    /// Reads "balance_titlenaming"; a document that does not read keeps the loaded tables.
    RecordStatus LoadDataTable(std::string_view json);
    /// The worn key from the player's own tag.
    void InitNamingTile(const std::string& tagValue);
    void UpdateCondition(TitleNamingConditionType conditionType, int64_t value);
    /// The title's shared progress (made on first use); null without a row of that index or a player.
    TitleNamingProgress* GetProgress(int32_t index);
    /// Claims one waiting title, or every waiting one for -1; false when refused (nothing changes then).
    bool GetReward(std::function<void(bool)> callback, int32_t index);
    /// Wears a claimed title, or takes the worn one off for -1, through the server.
    void SettingNameTitle(int32_t idx, std::function<void()> callback);
    std::string GetMyTitleNaming() const;
    const std::string& GetMyTitleNamingKey() const { return _nameTitleKey; }
    int32_t GetNamingTileIdx() const;
    /// The localized title of another player's first naming-title tag; empty without one.
    static std::string GetTitleNamingInTags(const std::vector<std::string>& tags);
    /// The key a naming-title tag carries: the text from the prefix on, every prefix removed.
    static std::string KeyOfTag(std::string_view tagValue);
    TitleNamingState StateOf(int32_t index) const;
    /// The title's condition is met by that progress.
    static bool IsMet(const TitleNamingDataModel& row, int64_t progress);

    /// Adds a reward to the live inventory: with backendHeld false the kinds the device keeps (gold,
    /// hearts, enhance stones), with true the server's currencies; false and nothing changed otherwise.
    static bool GetRewardSingle(GameItemType type, int64_t count, bool backendHeld);

    void InitUserDataProgress(const UserModel& user);
    void InitInventoryDataProgress(const InventoryModel& inventory);
    const std::vector<TitleNamingDataModel>& LstTitleNamingDataModels() const { return lstTitleNamingDataModels; }
    const std::vector<TitleNamingGroupInfo>& LstGroupInfo() const { return _lstGroupInfo; }
    const TitleNamingDataModel* Row(int32_t index) const;

    void Init() override {}
    void ResetData() override {}

private:
    std::vector<TitleNamingModelAndProgress> GetTitleNamingProgressNodes(TitleNamingConditionType type);
    TitleNamingProgress* ProgressOf(const TitleNamingDataModel& row);
    void UpdateCondition_Reward(const TitleNamingDataModel& row, const TitleNamingProgress& progress);
    void StartSync();
    engine::Routine SyncPlayerDataCoroutine();
    void ServerCurrentRequests(std::vector<int32_t> indexes, std::function<void(bool)> callback);
    void EquipDataProgress(TitleNamingConditionType type, const std::vector<std::string>& ids, std::string_view prefix);
    void GetItemProgress(TitleNamingConditionType type, const std::vector<std::string>& ids, std::string_view prefix);
    void UpdateSummonCount_ClassOrWeaponeOrMercenary(TitleNamingConditionType type, int32_t exp, int32_t level);
};

} // namespace game
