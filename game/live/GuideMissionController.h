// The guide-mission chain: one current mission from "balance_guide_mission" at the player's stored
// position, counted by the rest of the game, checked each frame, claimed on the main screen's widget.
// Gem rewards go through the unsynced gems; every other reward is paid by the server from its own chain.
#pragma once

#include <cstdint>
#include <memory>

#include "game/live/GuideMissionKinds.h"
#include "game/model/GuideMissionModel.h"
#include "game/shell/MonoSingleton.h"

namespace game {

class GuideMissionController : public MonoSingleton<GuideMissionController> {
public:
    bool IsFirstPointer = false;

    void InitGuideMission();
    void RefreshMission(bool firstRefresh);
    void ReceiveReward();
    void RefreshUI();
    IGuideMission& GuideMission() { return *_guideMission; }
    bool IsGuideMissionActive() const { return _isGuideMissionActive; }
    void ResetData() override {}
    /// The chain's rows; empty without the balance tables.
    static const std::vector<GuideMissionModel>& Table();

    void UpdateMissionCount(GuideMissionType mainType, int32_t count);
    void UpdateMissionCount(GuideMissionType mainType, SummonType kind, int32_t count);
    bool UpdateMissionCount(GuideMissionType mainType, BuffType kind, int32_t count);
    void UpdateMissionCount(GuideMissionType mainType, MobType kind, int32_t count);
    void UpdateMissionCount(GuideMissionType mainType, ContentType kind, int32_t count);
    void UpdateMissionCount(GuideMissionType mainType, UpgradeType kind, int32_t level);
    void UpdateMissionCount(GuideMissionType mainType, GameItemType kind, int32_t value);

    /// A report reaches the chain only through a running controller; without one it is dropped.
    template <class... A> static void Report(A... args) {
        if (HasInstance()) Instance()->UpdateMissionCount(args...);
    }

protected:
    void Update() override;

private:
    void EndGuideMission();
    /// The current row when the chain runs and its main type is the reported one.
    const GuideMissionModel* Counting(GuideMissionType mainType) const;
    const GuideMissionModel* CurrentRow() const;
    std::unique_ptr<IGuideMission> _guideMission = std::make_unique<GuideMissionBase>();
    bool _isGuideMissionActive = false;
};

} // namespace game
