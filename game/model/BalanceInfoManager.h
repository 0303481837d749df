// The holder of every balance table, filled once per login from the title-data documents and read by
// everyone afterwards. A missing or damaged required document fails the whole load and leaves every
// table as it was; a damaged optional table or document is logged and read as a missing one (its
// feature finds no rows). Errors name the document, the row and the field.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/AccessoryConfigModel.h"
#include "game/model/AchievementInfoModel.h"
#include "game/model/AdditionalUpgradeInfoModel.h"
#include "game/model/AuraBalance.h"
#include "game/model/BalanceTable.h"
#include "game/model/BasicAttackUpgradeValueInfoModel.h"
#include "game/model/ClassInfoModel.h"
#include "game/model/CostumeDataModel.h"
#include "game/model/EchoInfoModel.h"
#include "game/model/EchoLevelUpCostBaseModel.h"
#include "game/model/EnchantSkillInfoModel.h"
#include "game/model/GoldInfoModel.h"
#include "game/model/GuideMissionModel.h"
#include "game/model/GuildRelicModel.h"
#include "game/model/KnightRoadModel.h"
#include "game/model/MercenaryInfoModel.h"
#include "game/model/MercenarySkillInfoTotalModel.h"
#include "game/model/MonsterInfoModel.h"
#include "game/model/OrbInfoModel.h"
#include "game/model/PetInfoModel.h"
#include "game/model/PurgatoryStageInfoModel.h"
#include "game/model/RecordJson.h"
#include "game/model/RelicInfoModel.h"
#include "game/model/RewardEchoStoneModel.h"
#include "game/model/RuneBalanceInfoModel.h"
#include "game/model/SettingModel.h"
#include "game/model/SkillExCostModel.h"
#include "game/model/SkillExInfoModel.h"
#include "game/model/SkillInfoModel.h"
#include "game/model/StageInfoModel.h"
#include "game/model/SummonInfoModel.h"
#include "game/model/TrophyInfoModel.h"
#include "game/model/UpgradeInfoModel.h"
#include "game/model/WeaponInfoModel.h"
#include "game/model/WingInfoModel.h"

namespace game {

/// Title-data documents by key (without the QA prefix); a key that is absent is a missing document.
using TitleDocuments = std::map<std::string, std::string, std::less<>>;

class BalanceInfoManager : public engine::Behaviour {
public:
    BalanceInfoManager();

    /// The stored component, else the first one in the loaded scenes (then stored); null without one.
    static BalanceInfoManager* Instance();

    BalanceTable<StageInfoModel> StageInfoList;
    BalanceTable<MonsterInfoModel> MonsterInfoList;
    BalanceTable<SummonInfoModel> SummonInfoList;
    BalanceTable<GoldInfoModel> RewardGoldInfoList;
    BalanceTable<GoldInfoModel> RequiredGoldInfoList;
    BalanceTable<UpgradeInfoModel> UpgradeInfoList;
    BalanceTable<AdditionalUpgradeInfoModel> AdditionalUpgradeInfoList;
    BalanceTable<BasicAttackUpgradeValueInfoModel> BasicAttackUpgradeValueInfo;
    BalanceTable<AchievementInfoModel> AchievementInfoList;
    BalanceTable<WeaponInfoModel> WeaponInfoList;
    BalanceTable<ClassInfoModel> ClassInfoList;
    BalanceTable<MercenaryInfoModel> MercenaryInfoList;
    BalanceTable<EchoInfoModel> EchoInfoList;
    BalanceTable<PetInfoModel> PetInfoList;
    BalanceTable<RelicInfoModel> RelicInfoList;
    BalanceTable<RelicInfoModel> LegendaryRelicInfoList;
    BalanceTable<GuildRelicInfoModel> GuildRelicInfoList;
    BalanceTable<TrophyInfoModel> TrophyInfoList;
    BalanceTable<SkillInfoModel> SkillInfoList;
    BalanceTable<SkillExInfoModel> SkillExInfoList;
    MercenarySkillInfoTotalModel MercenarySkillInfo;
    BalanceTable<EnchantSkillInfoModel> EnchantSkillInfoList;
    BalanceTable<SkillExCostModel> SkillExCostList;
    BalanceTable<RuneBalanceInfoModel> RuneBalanceInfo;
    BalanceTable<RuneRankInfoModel> RuneRankInfo;
    BalanceTable<RuneFloorInfoModel> RuneFloorInfo;
    BalanceTable<AuraBalance> AuraBalanceInfo;
    BalanceTable<game::AuraReinforceRate> AuraReinforceRate;
    BalanceTable<PurgatoryConfigModel> PurgatoryConfig;
    BalanceTable<PurgatoryStageInfoModel> PurgatoryStageInfo;
    /// "balance_costume", its derived values refreshed after each load.
    CostumeDataModel CostumeData;
    GuideMissionModelData guideMissionModelData;
    BalanceTable<AccessoryConfigModel> AccessoryConfig;
    BalanceTable<AccessoryEnhanceModel> AccessoryEnhance;
    /// The options of each accessory by its member name in "balance_accessory" (names with "Accessory_").
    std::map<std::string, std::vector<AccessoryOptionModel>> AccessoryOptionInfo;
    KnightRoadModel KnightRoadInfo;
    BalanceTable<WingInfoModel> WingInfoList; // in the order of the rank draw
    BalanceTable<OrbConfigModel> OrbConfig;
    BalanceTable<OrbInfoModel> OrbInfo;
    BalanceTable<RewardEchoStoneModel> RewardEchoStone;
    BalanceTable<EchoLevelUpCostBaseModel> EchoLevelUpCostBase;
    /// Generated stages per source stage when stage multiplication is on.
    int32_t StageMultiValue = 10;

    /// The remote settings the load reads (IsStageMulti, MaxStageInWorld); null: the backend client's
    /// live settings, else the defaults.
    const SettingModel* Setting = nullptr;

    /// The seven documents of the balance sheets ("banlance_aura" is the aura document's key). An
    /// absent text is a missing document; the first five are required.
    RecordStatus LoadDataFromServer(std::optional<std::string_view> balanceMainGrowth,
                                    std::optional<std::string_view> balanceInventoryGrowth,
                                    std::optional<std::string_view> balanceMonster,
                                    std::optional<std::string_view> balanceAchievement,
                                    std::optional<std::string_view> balanceRune,
                                    std::optional<std::string_view> balanceAura,
                                    std::optional<std::string_view> balancePurgatory);
    /// Every balance document of the title data that these tables know, read at login.
    RecordStatus LoadTitleData(const TitleDocuments& documents);
    /// The login's read of the title data, after the remote settings: on the QA environments every key
    /// with "qa_" in front ("balance_costume" and "balance_orb" fall back to the plain key); the costume,
    /// orb, accessory and knight-road documents only when their switch is on (no costume document
    /// switches the costume content off). The stage rows follow the settings' IsStageMulti and
    /// MaxStageInWorld.
    RecordStatus LoadLoginTitleData(const TitleDocuments& titleData, SettingModel& setting, bool qaPrefix);
    /// One document read on its own (the general object documents such as "balance_echo_etc").
    RecordStatus LoadDocument(std::string_view name, std::string_view text);
    /// The seven documents from the packaged texts "Balance Sheets/...", for builds without a backend.
    RecordStatus LoadDummy();

    /// The costume of that kind and id (the first in list order); null for another kind or id.
    std::shared_ptr<game::CostumeData> GetCostumeData(COSTUMETYPE costumeType, std::string_view id) const;

    /// Appends the tenfold-interpolated stages made from consecutive source rows.
    void StageInfoSetting(const BalanceTable<StageInfoModel>& stageInfoModel);
    /// Appends the interpolated gold rewards made from consecutive source rows.
    void StageGoldSetting(const BalanceTable<GoldInfoModel>& stageGoldInfo);

    // --- the table registry -----------------------------------------------------------------
    /// What a read member becomes once the whole load has succeeded.
    using Install = std::function<void(BalanceInfoManager&)>;
    /// One table of one document. `member` null: the whole document. A required table whose member
    /// is missing fails the load; an optional one becomes empty. `read` throws RecordError.
    struct Binding {
        const char* document;
        const char* member;
        bool required;
        std::function<Install(const Json& value)> read;
    };
    /// Every table, in load order; adding a table is one line in BalanceInfoManager.cpp.
    static std::span<const Binding> Bindings();
    /// The documents whose absence fails a load that covers them.
    static bool IsRequiredDocument(std::string_view name);

    /// A document or table that the last load could not read.
    struct Damage {
        std::string document;
        std::string error; ///< names the document and, where known, the row and field
        bool required = false;
    };
    /// What the last load found missing or damaged, in load order: optional tables read as missing, and
    /// at most one required document, which failed the load.
    std::vector<Damage> LastLoadDamage;
    /// The required document that stopped the last load, or null when it succeeded.
    const Damage* LoadFailure() const;

    /// The sources of the interpolated tables, kept by the install step of those tables.
    void TakeStageInfo(BalanceTable<StageInfoModel> rows);
    void TakeRewardGoldInfo(BalanceTable<GoldInfoModel> rows);

private:
    RecordStatus Load(const TitleDocuments& documents, std::span<const std::string_view> scope);
    const SettingModel& Settings() const;

    static inline engine::Ref<BalanceInfoManager> instance;
};

} // namespace game
