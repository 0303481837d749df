// A world with the battle's content in place: the live records, the sample balance tables loaded and
// every model template and stage map registered.
#pragma once

#include <string>

#include "engine/Log.h"
#include "game/battle/BattleContent.h"
#include "model/RecordsWorld.h"
#include "support/TitleData.h"

namespace testsupport {

class ContentWorld : public RecordsWorld {
protected:
    void SetUp() override {
        const auto status = balance->LoadTitleData(SampleTitleData());
        ASSERT_TRUE(status) << status.error;
        game::RegisterBattleContent();
    }
};

/// Counts the error lines logged while it lives.
struct ErrorCount {
    int errors = 0;
    int hook = engine::Log::AddHook([this](const std::string&, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) ++errors;
    });
    ~ErrorCount() { engine::Log::RemoveHook(hook); }
};

} // namespace testsupport
