// The game's own scenes driven through the real window: mouse clicks reach the main scene's popups with the
// event system the game itself makes, never one a test adds.
#include <gtest/gtest.h>

#include <SDL.h>

#include "RenderSupport.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/GameScenes.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/shell/AgreeManager.h"
#include "game/shell/SupportTools.h"

namespace {

using namespace engine;

// Input goes in as window clicks and key presses, and results are read from the scene objects and
// the quit flag.
class MainSceneInputTest : public rendertest::WindowWorld {
protected:
    void SetUp() override {
        OpenWindow(960, 540);
        // A skip or a fatal failure inside OpenWindow returns from that function only, so SetUp
        // has to stop by itself.
        if (IsSkipped() || HasFatalFailure()) return;
        game::MercenaryIdentity::ResetShared();
        game::RegisterScenes();
    }
    void TearDown() override {
        WindowWorld::TearDown();
        // The quit request and the language are static state that outlives the fixture; left set,
        // they would reach the next test. The empty optional takes the language override away.
        Application::ResetQuit();
        game::SupportTools::SetLanguageCodeForTests(std::nullopt);
    }
    // The back key as the player presses it; then the popup opens.
    void PressBack() {
        PressKey(SDLK_ESCAPE);
        Advance(1);
    }
    // Null both when no alert exists and when one exists but is hidden, so the tests use it to
    // check opening as well as closing.
    static SceneObject* ShownQuitAlert() {
        SceneObject* alert = SceneObject::Find("Alert 2 Popup");
        return alert && alert->activeInHierarchy() ? alert : nullptr;
    }
    // Looks at direct children only. A missing button is recorded as a failure, and the alert
    // itself is returned because a reference has to refer to something.
    static SceneObject& ButtonOf(SceneObject& alert, const char* name) {
        for (const auto& child : alert.children())
            if (child->name() == name) return *child;
        ADD_FAILURE() << "no " << name;
        return alert;
    }
};

TEST_F(MainSceneInputTest, TheQuitAlertOfTheMainSceneAnswersMouseClicksFromTheFirstScene) {
    SceneManager::LoadScene(game::FirstSceneName());
    // Waits at most 600 frames, ten seconds at 60 a second, and stops as soon as the main scene is
    // active; the ASSERT after it catches a wait that ran out.
    for (int i = 0; i < 600 && SceneManager::GetActiveScene()->name() != game::MainSceneName(); ++i) Frame();
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), game::MainSceneName());
    Advance(1);
    ASSERT_NE(ui::EventSystem::current(), nullptr) << "the main scene takes pointer events";

    PressBack();
    SceneObject* alert = ShownQuitAlert();
    ASSERT_NE(alert, nullptr) << "the back key asks whether to quit";
    ClickAt(ButtonOf(*alert, "Cancel Button"));
    Advance(1); // the alert closes
    EXPECT_EQ(ShownQuitAlert(), nullptr) << "NO closes the alert";
    EXPECT_FALSE(Application::IsQuitRequested());

    Advance(1);
    PressBack();
    // Looked up again rather than reused, as the first alert has closed since.
    alert = ShownQuitAlert();
    ASSERT_NE(alert, nullptr);
    ClickAt(ButtonOf(*alert, "Accept Button"));
    EXPECT_TRUE(Application::IsQuitRequested()) << "YES quits";
}

TEST_F(MainSceneInputTest, OnAKoreanLocaleTheConsentScreenAndThenTheMainSceneTakeClicks) {
    // Set before the load, since the language decides whether the consent scene comes up on the
    // way to the main scene.
    game::SupportTools::SetLanguageCodeForTests("ko");
    SceneManager::LoadScene(game::FirstSceneName());
    Advance(0.5);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), game::AgreeManager::AgreeNotificationSceneName);
    // The order matters: both policies are ticked before the start button is clicked, which then
    // brings up the notice.
    for (const char* row : {"Agree Canvas/RowService/Toggle", "Agree Canvas/RowPersonal/Toggle",
                            "Agree Canvas/StartButton"}) {
        SceneObject* widget = SceneObject::Find(row);
        ASSERT_NE(widget, nullptr) << row;
        ClickAt(*widget);
    }
    SceneObject* ok = SceneObject::Find("Agree Canvas/DetailNotification/OkButton");
    ASSERT_NE(ok, nullptr) << "no push agreed: the notice asks to confirm";
    ClickAt(*ok);
    for (int i = 0; i < 600 && SceneManager::GetActiveScene()->name() != game::MainSceneName(); ++i) Frame();
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), game::MainSceneName());

    Advance(1);
    PressBack();
    SceneObject* alert = ShownQuitAlert();
    ASSERT_NE(alert, nullptr);
    ClickAt(ButtonOf(*alert, "Accept Button"));
    EXPECT_TRUE(Application::IsQuitRequested()) << "the consent scene's event system went on into the main scene";
}

TEST_F(MainSceneInputTest, TheMainSceneReachedDirectlyHasOneEventSystemThatOutlivesASceneLoad) {
    SceneManager::LoadScene(game::MainSceneName());
    Advance(1);
    ui::EventSystem* events = ui::EventSystem::current();
    ASSERT_NE(events, nullptr);
    // The Ref tells whether the object is still alive; a raw pointer alone could not, as a new
    // object may get the address of a destroyed one.
    Ref<ui::EventSystem> kept(events);
    SceneManager::LoadScene(game::MainSceneName());
    Advance(1);
    EXPECT_TRUE(kept) << "the event system is a persistent object";
    EXPECT_EQ(ui::EventSystem::current(), events) << "a reload makes no second one";
}

} // namespace
