// A new player in a real window joins a halberd-server the test starts, as the README's two-player recipe
// has it: the sign-in screen offers only the sign-ins that server accepts, and the one chosen gets the
// player through the story and the first name into the battle with no refusal on the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "RenderSupport.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/InputField.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/UIManager.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "server/PlatformSignIn.h"
#include "server/ServerProcess.h"
#include "services/LocalSignInService.h"
#include "services/ServiceRegistry.h"
#include "services/backend/HttpBackendService.h"
#include "services/chat/ChatService.h"
#include "services/chat/HttpChatService.h"
#include "support/TempDir.h"

namespace {

using engine::SceneObject;

constexpr const char* kPlatformKey = "6f1d3c0a9b8e7d6c5b4a39281706f5e4d3c2b1a0";

class SharedServerWindowTest : public rendertest::WindowWorld {
protected:
    void SetUp() override {
        OpenWindow(1280, 720);
        if (IsSkipped() || HasFatalFailure()) return;
        game::MercenaryIdentity::ResetShared();
        game::OutgameController::unattendedSignIn = false;
        ::setenv("LC_ALL", "en_US.UTF-8", 1); // no consent of a Korean or European player on the way
    }
    void TearDown() override {
        ::unsetenv("LC_ALL");
        services::ChatServices::Reset();
        WindowWorld::TearDown();
    }

    /// The game's services pointed at the server, as `--backend URL` points them (`platformKey` is the
    /// operator's HALBERD_PLATFORM_KEY, empty when none was given), then the main scene.
    void StartGame(const servertest::ServerProcess& server, const std::string& platformKey) {
        ASSERT_GT(server.port(), 0) << server.firstLine();
        services::ServiceRegistry::Use<services::HttpBackendService>(server.base());
        services::ChatServices::Use<services::HttpChatService>(server.base());
        server::VouchForPlatformPlayers(services::ServiceRegistry::Use<services::LocalSignInService>(), platformKey);
        game::RegisterScenes();
        engine::SceneManager::LoadScene(game::MainSceneName());
    }
    /// Frames until the condition holds; the server answers from another process, so each frame also
    /// gives it a moment. False when it has not held within `seconds` of answers.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static SceneObject* Shown(const std::string& path) {
        SceneObject* o = SceneObject::Find(path);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    void ClickWhenShown(const std::string& path) {
        ASSERT_TRUE(RunUntil([&] { return Shown(path) != nullptr; })) << path;
        Advance(0.6); // its opening animation
        ClickAt(*Shown(path));
    }
    static std::vector<std::string> AlertTexts() {
        std::vector<std::string> out;
        for (auto* alert : engine::FindObjectsOfType<game::UIPopupAlert>())
            if (alert->contentText) out.push_back(alert->contentText->text);
        return out;
    }
    /// The story read page by page, the first name typed and created; then the battle on the server.
    void ReadTheStoryAndNameThePlayer(const std::string& name) {
        for (int page = 0; page < 3; ++page) ClickWhenShown("Popup Canvas Over Loading/Opening Popup/Next Button");
        ASSERT_TRUE(RunUntil([] { return Shown("Popup Canvas Over Loading/Nickname Create Popup") != nullptr; }))
            << "refused on the way: " << (AlertTexts().empty() ? "" : AlertTexts().front());
        Advance(0.6);
        SceneObject* popup = Shown("Popup Canvas Over Loading/Nickname Create Popup");
        auto fields = popup->GetComponentsInChildren<engine::ui::InputField>();
        ASSERT_FALSE(fields.empty());
        fields.front()->SetText(name);
        ClickWhenShown("Popup Canvas Over Loading/Nickname Create Popup/Create Button");
        ASSERT_TRUE(RunUntil([] {
            game::IngameMainController* battle = game::IngameMainController::Instance();
            return battle && battle->IsBattleRunning();
        })) << (AlertTexts().empty() ? "" : AlertTexts().front());
        game::ServerNetworkManager* live = game::ServerNetworkManager::Instance();
        ASSERT_TRUE(live && live->isLoggedIn);
        EXPECT_EQ(game::ServerNetworkManager::LiveUser()->NickName, name);
        EXPECT_TRUE(AlertTexts().empty());
    }

    testsupport::TempDir dir;
};

TEST_F(SharedServerWindowTest, WithoutTheServersPlatformKeyTheDeviceSignsInAndPlays) {
    servertest::ServerProcess server(dir.path() / "world.db");
    StartGame(server, "");
    const std::string method = "Popup Canvas Over Loading/Select Auth Method Popup";
    ASSERT_TRUE(RunUntil([&] { return Shown(method) != nullptr; }));
    EXPECT_EQ(Shown(method + "/Android Login Button"), nullptr) << "a platform account this server would turn away";
    ClickWhenShown(method + "/Guest Login Button");
    ReadTheStoryAndNameThePlayer("Percival");
    EXPECT_FALSE(game::ServerNetworkManager::Instance()->AuthKey.empty());
}

TEST_F(SharedServerWindowTest, WithTheServersPlatformKeyThePlatformAccountSignsInAndPlays) {
    const auto keyFile = dir.path() / "platform.key";
    std::ofstream(keyFile) << kPlatformKey << "\n";
    servertest::ServerProcess server(dir.path() / "world.db", {"--platform-key-file", keyFile.string()});
    StartGame(server, kPlatformKey);
    const std::string method = "Popup Canvas Over Loading/Select Auth Method Popup";
    ClickWhenShown(method + "/Android Login Button");
    ReadTheStoryAndNameThePlayer("Tristan");
    EXPECT_EQ(game::ServerNetworkManager::Instance()->AuthKey, "local_player") << "the platform account's id";
}

} // namespace
