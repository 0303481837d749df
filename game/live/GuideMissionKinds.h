// The guide missions' kinds: each reads its row's sub type as its own enumeration, decides each frame
// whether it is clear, and opens the screen (or places the pointer) where it is done.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Ref.h"
#include "game/model/BuffManager.h"
#include "game/model/GameItemType.h"
#include "game/model/GuideMissionModel.h"
#include "game/model/MobType.h"
#include "game/model/SummonType.h"
#include "game/model/UpgradeType.h"
#include "game/shell/Enum.h"

namespace game {

class UIViewMain;

/// The content a content mission names.
enum class ContentType { None = 0, ARENA = 1 };
HALBERD_ENUM_NAMES(ContentType, None, ARENA)

class IGuideMission {
public:
    virtual ~IGuideMission() = default;
    virtual GuideMissionModel& MissionModel() = 0;
    virtual void MissionModel(const GuideMissionModel& model) = 0;
    virtual bool IsMissionClear() const = 0;
    virtual void SetMission() = 0;
    virtual void CheckMission() = 0;
    virtual void OpenUIPopup() = 0;
};

/// A mission of no known kind: it never clears.
class GuideMissionBase : public IGuideMission {
public:
    GuideMissionModel& MissionModel() override { return *_guideMissionModel; }
    void MissionModel(const GuideMissionModel& model) override { _guideMissionModel = std::make_shared<GuideMissionModel>(model); }
    bool IsMissionClear() const override { return isMissionClear; }
    void SetMission() override;
    void CheckMission() override {}
    void OpenUIPopup() override {}

protected:
    std::shared_ptr<GuideMissionModel> _guideMissionModel;
    bool isMissionClear = false;
    engine::Ref<UIViewMain> uiViewMain;
    /// The widget redraws.
    static void RefreshUI();
    static int32_t Progress();
};

class GuideMissionUpgrade : public GuideMissionBase {
public:
    UpgradeType upgradeType = UpgradeType::ATTACK_POWER;
    void SetMission() override;
    void CheckMission() override;
    void OpenUIPopup() override;
    /// The stat's current level as the mission counts it.
    static int32_t SetCurrentLevel(UpgradeType type);

private:
    enum class Page { None, Stats, Skills, Weapons, Classes } openPage = Page::None;
};

class GuideMissionBuff : public GuideMissionBase {
public:
    BuffType buffType = BuffType::ATK;
    void SetMission() override;
    void CheckMission() override;
    void OpenUIPopup() override;
};

class GuideMissionSummon : public GuideMissionBase {
public:
    SummonType summonType = SummonType::NONE;
    void SetMission() override;
    void CheckMission() override;
    void OpenUIPopup() override;
};

class GuideMissionAchieve : public GuideMissionBase {
public:
    void CheckMission() override;
    void OpenUIPopup() override;
};

class GuideMissionEquiped : public GuideMissionBase {
public:
    GameItemType itemType = GameItemType::None;
    void SetMission() override;
    void CheckMission() override;
    void OpenUIPopup() override;
    /// The kind's own test: an owned or equipped item numbered at least Value1.
    bool OwnsItem() const;
};

class GuideMissionKill : public GuideMissionBase {
public:
    MobType mobType = MobType::None;
    void SetMission() override;
    void CheckMission() override;
    void OpenUIPopup() override;
};

class GuideMissionContent : public GuideMissionBase {
public:
    ContentType contentType = ContentType::None;
    void SetMission() override;
    void CheckMission() override;
    void OpenUIPopup() override;
};

/// The mission object of a row's main type.
std::unique_ptr<IGuideMission> MakeGuideMission(GuideMissionType type);

} // namespace game
