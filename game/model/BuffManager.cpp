/*
 * Times the temporary attack, speed and gold buffs and turns buff tiers into multipliers.
 * StartTemporrayBuff puts tier 1 into the profile, Update adds frame time to the matching passed
 * counter, and on expiry it clears both and calls Refresh. The tiers belong to the live profile
 * and the counters to this component, so the two must change together. Without a signed-in profile
 * no time passes and the seconds left read 0.
 */
#include "game/model/BuffManager.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/AttackNumbers.h"
#include "game/battle/NumberMainController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Numbers.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

BuffManager* BuffManager::Instance() {
    if (auto* live = instance.get()) return live;
    instance = engine::Ref<BuffManager>(engine::FindObjectOfType<BuffManager>());
    return instance.get();
}

void BuffManager::Awake() {
    instance = engine::Ref<BuffManager>(*this);
}

void BuffManager::SetDurations(float autoEnable, float attack, float speed, float gold) {
    _autoEnableDuration = autoEnable;
    _attackBuffDuration = attack;
    _speedBuffDuration = speed;
    _goldBuffDuration = gold;
}

// The factor is applied on each read, so a change of DebugTimeRate also affects a buff that is
// already running. The default 900 seconds become about 270 on the two development types.
float BuffManager::Scaled(float duration) const {
    const auto type = ApplicationEx::EditorControllerData().ProjectType;
    const bool development = type == ProjectType::DevServer_Dev || type == ProjectType::DevServer_QA;
    return development ? duration * DebugTimeRate : duration;
}

int32_t BuffManager::TimeLeft(int32_t tier, float duration, float passed) {
    // Fractions are cut off, not rounded: 900 - 100.5 leaves 799. Permanent tiers, 2 and up, have
    // no countdown and give 0 just like no buff.
    return tier == 1 ? TruncateToInt32(static_cast<double>(duration - passed)) : 0;
}

int32_t BuffManager::AutoEnableTimeLeftSecond() const {
    const auto* user = ServerNetworkManager::LiveUser();
    return user ? TimeLeft(user->AutoEnabledTier, AutoEnableDuration(), AutoEnablePassed) : 0;
}

int32_t BuffManager::AttackBuffTimeLeftSecond() const {
    const auto* user = ServerNetworkManager::LiveUser();
    return user ? TimeLeft(user->AttackBuffTier, attackBuffDuration(), AttackBuffPassed) : 0;
}

int32_t BuffManager::SpeedBuffTimeLeftSecond() const {
    const auto* user = ServerNetworkManager::LiveUser();
    return user ? TimeLeft(user->SpeedBuffTier, speedBuffDuration(), SpeedBuffPassed) : 0;
}

int32_t BuffManager::GoldBuffTimeLeftSecond() const {
    const auto* user = ServerNetworkManager::LiveUser();
    return user ? TimeLeft(user->GoldBuffTier, goldBuffDuration(), GoldBuffPassed) : 0;
}

int32_t BuffManager::TierMultiplier(int32_t buffTier) {
    return stat::BuffTierMultiplier(buffTier);
}

int32_t BuffManager::GetAttackBuffValue(int32_t buffTier, bool isLocal) {
    return TierMultiplier(buffTier);
}
int32_t BuffManager::GetGoldBuffValue(int32_t buffTier, bool isLocal) {
    return TierMultiplier(buffTier);
}

int32_t BuffManager::NewbiePackageValue() {
    const auto* backend = ServerNetworkManager::Instance();
    if (!backend) return 0;
    const auto& bought = backend->PurchasedLimitedPackageList();
    // Matches the exact package id in the purchased list; owning it more than once still gives 10.
    return std::find(bought.begin(), bought.end(), "bundle_package_newbie") != bought.end() ? 10 : 0;
}

int32_t BuffManager::GetAttackPackageValue() {
    return NewbiePackageValue();
}
int32_t BuffManager::GetGoldPackageValue() {
    return NewbiePackageValue();
}

int32_t BuffManager::GetTotalAttackBuffValue(int32_t buffTier, bool isLocal) {
    // The package bonus is added to the tier multiplier, not multiplied with it: tier 3 with the
    // newbie bundle gives 25 + 10 = 35, and no buff with the bundle gives 1 + 10 = 11.
    return GetAttackBuffValue(buffTier, isLocal) + GetAttackPackageValue();
}

int32_t BuffManager::GetTotalGoldBuffValue(int32_t buffTier, bool isLocal) {
    return GetGoldBuffValue(buffTier, isLocal) + GetGoldPackageValue();
}

void BuffManager::StartTemporrayBuff(BuffType buffType) {
    if (auto* user = ServerNetworkManager::LiveUser()) {
        // Stays null for NONE or an unknown type, and then no tier is changed.
        int32_t* tier = nullptr;
        switch (buffType) {
        case BuffType::ATK:
            tier = &user->AttackBuffTier;
            break;
        case BuffType::GOLD:
            tier = &user->GoldBuffTier;
            break;
        case BuffType::SPEED:
            tier = &user->SpeedBuffTier;
            break;
        default:
            break;
        }
        // Only tier 0 is raised. A temporary buff that is already running keeps its passed time,
        // so starting it again does not extend it.
        if (tier && *tier == 0) *tier = 1;
    }
    Refresh();
}

void BuffManager::Refresh() {
    // The attack and gold multipliers and the damage per second follow the buff tiers, and the main
    // screen's buff bar with its offers follows them.
    if (auto* numbers = NumberMainController::Instance()) numbers->Refresh();
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

void BuffManager::Update() {
    auto* user = ServerNetworkManager::LiveUser();
    if (!user) return;
    const float step = engine::Time::deltaTime();
    // The tier and the counter are references, so the loop writes straight into the profile and
    // this component; the duration is a copy taken for this frame.
    struct Timed {
        int32_t& tier;
        float& passed;
        float duration;
    };
    Timed buffs[] = {{user->AttackBuffTier, AttackBuffPassed, attackBuffDuration()},
                     {user->SpeedBuffTier, SpeedBuffPassed, speedBuffDuration()},
                     {user->GoldBuffTier, GoldBuffPassed, goldBuffDuration()}};
    for (auto& buff : buffs) {
        // Only the temporary tier runs down; with any other tier the counter stands still.
        if (buff.tier != 1) continue;
        buff.passed += step;
        if (buff.passed >= buff.duration) {
            // Both are reset before Refresh, because the numbers are computed again from the tiers
            // and would otherwise still include the expired buff. Clearing the counter gives the
            // next temporary buff its full duration, and any time past the end is dropped.
            buff.tier = 0;
            buff.passed = 0;
            Refresh();
        }
    }
}

} // namespace game
