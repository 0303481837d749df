// The stage stat engine bound to a late-game player on the sample title data, for the benchmarks of
// growth actions and refreshes. Build it inside a running engine.
#pragma once

#include <filesystem>
#include <string>

#include "battle/LateGamePlayer.h"
#include "engine/SceneObject.h"
#include "game/backend/TitleFolder.h"
#include "game/battle/NumberMainController.h"
#include "paths/BuildPaths.h"

namespace benchsupport {

struct LateGameStage {
    game::ServerNetworkManager* backend = nullptr;
    game::BalanceInfoManager* balance = nullptr;
    game::NumberMainController* stage = nullptr;

    /// Empty on success, else why the title data did not load.
    std::string Build() {
        auto& object = engine::SceneObject::Create("Backend");
        backend = &object.AddComponent<game::ServerNetworkManager>();
        balance = &object.AddComponent<game::BalanceInfoManager>();
        backend->setting = std::make_shared<game::SettingModel>();
        const auto documents = game::TitleFolder::Read(std::filesystem::path(buildpaths::DataDir()) / "title");
        if (auto status = balance->LoadTitleData(documents); !status) return status.error;
        testsupport::LateGamePlayer::Build(*backend, *balance);
        stage = &engine::SceneObject::Create("Numbers").AddComponent<game::NumberMainController>();
        stage->Setting(backend->user, backend->inventory);
        testsupport::LateGamePlayer::StageInputs(*stage, *balance);
        return {};
    }
};

} // namespace benchsupport
