// A stage-hunt world on the sample title data and settings: the local backend's new player on stage 1,
// the balance tables, the stage stat engine bound to the player, the managers the stage battle reads (the
// inter-scene berserk gauge, the screen flags, analytics, the language tables), the battle content (model
// templates and stage maps), and a stage controller with its toast, a hero and three monsters under one
// actors object; the actors have no visual companions, so resets leave them where they stand. Nothing is set up or started: StartBattle runs the first stage start, else a
// test calls the controller's steps itself.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/ActorsController.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/battle/BattleContent.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/AnalyticsController.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageData.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/popup/UIPopupToast.h"
#include "model/RecordsWorld.h"
#include "support/StarterPlayer.h"
#include "support/TitleData.h"

namespace testsupport {

class StageWorld : public RecordsWorld {
protected:
    static constexpr int kMonsters = 3;

    StageWorld() {
        EXPECT_TRUE(balance->LoadTitleData(SampleTitleData()).ok());
        backend->setting = SampleSettings();
        StarterPlayer player = MakeStarterPlayer(1);
        backend->user = player.user;
        backend->inventory = player.inventory;
        game::RegisterBattleContent();

        auto& managers = engine::SceneObject::Create("Managers");
        scene = &managers.AddComponent<game::InterSceneManager>();
        ui = &managers.AddComponent<game::UIManager>();
        managers.AddComponent<game::AnalyticsController>();
        language = &managers.AddComponent<game::LanguageManager>();
        numbers = &engine::SceneObject::Create("Numbers").AddComponent<game::NumberMainController>();
        numbers->Setting(backend->user, backend->inventory);

        auto& toastObject = engine::ui::CreateUiObject("Toast").gameObject();
        toast = &toastObject.AddComponent<game::UIPopupToast>();
        toast->toastText = toastObject.AddComponent<engine::ui::Text>();

        actors = &engine::SceneObject::Create("Actors");
        actors->AddComponent<game::ActorsController>();
        hero = &engine::SceneObject::Create("Hero", actors).AddComponent<game::HeroIdentity>();
        for (int i = 0; i < kMonsters; ++i) {
            auto& object = engine::SceneObject::Create("Monster " + std::to_string(i), actors);
            // Beyond the reach of every attack of the hero at the origin.
            object.transform().SetPosition({25.0f + 5.0f * static_cast<float>(i), 0, 0});
            mobs.push_back(&object.AddComponent<game::MobIdentity>());
        }

        auto& stageObject = engine::SceneObject::Create("Stage");
        stage = &stageObject.AddComponent<game::IngameMainController>();
        stage->actors = *actors;
        stage->heroIdentity = *hero;
        for (auto* mob : mobs) stage->mobIdentityList.emplace_back(*mob);
        stage->uiPopupToast = *toast;
        stage->currentStageIndex = 1;
        Frame(); // Awake and Start
    }

    /// The first stage start after a scene load, up to the running battle routine.
    void StartBattle() {
        stage->InitBattle(true);
        for (int i = 0; i < 10 && !stage->IsBattleRunning(); ++i) Frame();
        ASSERT_TRUE(stage->IsBattleRunning());
    }

    /// Replaces the language tables by these UI and entity rows (English).
    void UseTexts(std::vector<std::pair<std::string, std::string>> uiRows,
                  std::vector<std::pair<std::string, std::string>> entityRows = {}) {
        auto data = std::make_shared<game::LanguageData>();
        auto row = [](const std::pair<std::string, std::string>& text) {
            game::LocalizationModel model;
            model.Id = text.first;
            model.English = text.second;
            return model;
        };
        for (const auto& text : uiRows) data->UI.push_back(row(text));
        for (const auto& text : entityRows) data->Entity.push_back(row(text));
        language->_languageData = std::move(data);
        language->LoadData();
    }

    /// A living monster with that bounty and full hit points.
    game::MobIdentity& Living(int index, long long bounty) {
        game::MobIdentity& mob = *mobs[static_cast<size_t>(index)];
        mob.IsDying = false;
        mob.MaxHP = mob.HP = game::SoftNumber(100.0);
        mob.Bounty = game::BigInteger(bounty);
        return mob;
    }

    /// The text the toast shows now.
    const std::string& ToastText() const { return toast->toastText->text; }

    game::InterSceneManager* scene = nullptr;
    game::UIManager* ui = nullptr;
    game::LanguageManager* language = nullptr;
    game::NumberMainController* numbers = nullptr;
    game::UIPopupToast* toast = nullptr;
    engine::SceneObject* actors = nullptr;
    game::HeroIdentity* hero = nullptr;
    std::vector<game::MobIdentity*> mobs;
    game::IngameMainController* stage = nullptr;
};

} // namespace testsupport
