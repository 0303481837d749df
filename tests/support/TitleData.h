// The sample title data of data/title, by key (the file name without ".json").
#pragma once

#include <cstdint>

#include "game/model/BalanceInfoManager.h"
#include "game/shell/BigInteger.h"

namespace testsupport {

/// Every document of data/title; fails the calling test when the folder cannot be read.
const game::TitleDocuments& SampleTitleData();

/// The raid boss's health on a floor with the sample title's base ("RaidBossBaseHp" of "setting_json").
game::BigInteger SampleRaidBossHp(std::int32_t floor);

} // namespace testsupport
