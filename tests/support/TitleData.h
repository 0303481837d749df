// The sample title data of data/title, by key (the file name without ".json").
#pragma once

#include "game/model/BalanceInfoManager.h"

namespace testsupport {

/// Every document of data/title; fails the calling test when the folder cannot be read.
const game::TitleDocuments& SampleTitleData();

} // namespace testsupport
