// The main scene on the built-in server with a signed-in player and the battle running, for the gear
// screens' tests: taps and the back key, alerts, what the server keeps, and records the player holds on
// both sides.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/GameScenes.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/InventoryModel.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/UserModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "server/Accounts.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "support/OwnedItem.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace testsupport {

// SetUp loads the main scene against an inline server and waits until the battle runs; tests then
// act through taps and keys and read the result from the client's models or the server's store.
// The backend and device clock must be in place before the scene loads, because the sign-in starts
// with it. Own changes just the client's inventory, and KeepOnServer copies that inventory to the
// server, so it comes after the Own calls.
class GearScreenWorld : public TestWorld {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        game::BackendClient::ForgetAllCredentials();
        game::OutgameController::unattendedSignIn = true;
        backend = &services::ServiceRegistry::Use<InlineServerBackend>([this] { return serverNow; }, false, adjustServer);
        backend->IssuePlatformTokens();
        // The device clock follows the engine's time in milliseconds, so the tap guards pass as
        // the tests advance and not with the wall clock.
        game::UIViewMain::SetDeviceClock([] { return engine::Time::realtimeSinceStartup() * 1000; });
        game::RegisterScenes();
        engine::SceneManager::LoadScene(game::MainSceneName());
        ASSERT_TRUE(RunUntil(BattleRunning, 10));
        live = game::ServerNetworkManager::Instance();
        ASSERT_TRUE(live && live->user && live->inventory);
        Advance(1); // past the first 500 ms of the tap guards
    }
    void TearDown() override {
        // The clock is set through a static call and would outlast this test, so it is cleared
        // here.
        game::UIViewMain::SetDeviceClock({});
        game::BackendClient::ForgetAllCredentials();
    }

    // Steps up to 60 frames per second asked for, so 10 s are 600 frames, and stops as soon as the
    // condition holds. The condition is checked once more after the last frame.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    static bool BattleRunning() {
        game::IngameMainController* battle = game::IngameMainController::Instance();
        return game::OutgameController::Instance() && battle && battle->IsBattleRunning();
    }
    /// Taps a button of the main screen's more menu or bottom bar by its path under the main view.
    void TapMainScreen(const std::string& path) {
        engine::SceneObject* button = engine::SceneObject::Find("Main View")->FindChild(path);
        ASSERT_NE(button, nullptr) << path;
        Tap(*button);
    }
    // The ASSERT ends this helper only; the calling test goes on without the tap.
    void TapIn(engine::Component& owner, const std::string& child) {
        engine::SceneObject* found = owner.gameObject().FindChild(child);
        ASSERT_NE(found, nullptr) << child;
        Tap(*found);
    }
    // Press and release get a frame each, so the screens can see the key go down and come up.
    void PressBack() {
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        Frame();
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        Frame();
    }
    // Destroyed and inactive children are skipped, since a closed alert may still hang under the
    // canvas. The canvas's order is kept, which lets NewestAlert take the last one.
    std::vector<game::UIPopupAlert*> Alerts() {
        std::vector<game::UIPopupAlert*> alerts;
        if (engine::SceneObject* canvas = engine::SceneObject::Find(game::UIManager::kPopupCanvas))
            for (auto& child : canvas->children())
                if (auto* alert = child->IsDestroyed() ? nullptr : child->GetComponent<game::UIPopupAlert>(); alert && child->activeSelf())
                    alerts.push_back(alert);
        return alerts;
    }
    std::string NewestAlert() {
        auto alerts = Alerts();
        return alerts.empty() ? std::string() : alerts.back()->contentText->text;
    }
    void ConfirmAlerts() {
        Advance(0.3);
        // Alerts() returns a vector of its own, so an accept that changes the canvas's children
        // does not disturb this loop.
        for (game::UIPopupAlert* alert : Alerts()) alert->OnAcceptButton();
        Advance(0.5);
    }

    /// The player holds these copies on the device; KeepOnServer makes the server's record agree.
    template <class T> std::shared_ptr<T> Own(std::vector<std::shared_ptr<T>>& list, const std::string& id, int32_t count,
                                              int32_t level = 1) {
        std::shared_ptr<T> item;
        for (const auto& held : list)
            if (held && held->Id == id) item = held;
        // An id already held is reused, so calling Own twice changes the count and level instead
        // of adding a second entry.
        if (!item) item = OwnItem<T>(list, id);
        item->Count = count;
        item->Level = level;
        return item;
    }
    // Replaces the whole inventory_data record with the client's inventory in the server's form.
    void KeepOnServer() {
        const std::string text = game::ToJson(*game::ServerInventoryModel::FromLocalModel(*live->inventory));
        backend->server().WithStore([&](server::Store& st) {
            server::SetReadOnlyValue(st, live->user->PlayerId, "inventory_data", text, 0);
            return 0;
        });
    }
    // A missing record reads as an empty object, on which value() works; on JSON null it would
    // throw.
    json Kept(const char* key = "inventory_data") {
        return backend->server().WithStore([&](server::Store& st) {
            return json::parse(server::ReadOnlyValue(st, live->user->PlayerId, key).value_or("{}"));
        });
    }
    // -1 means no such row, while 0 is a row that is held with nothing left.
    static int32_t KeptCount(const json& kept, const char* list, const std::string& id) {
        for (const auto& row : kept.value(list, json::array()))
            if (row.value("id", "") == id) return row.value("count", 0);
        return -1;
    }
    size_t SyncsFrom(const std::string& origin) const {
        size_t n = 0;
        for (const json& request : backend->Sent("syncPlayerDataV2"))
            n += request["FunctionParameter"].value("syncOrigin", "") == origin ? 1 : 0;
        return n;
    }
    int64_t Currency(const char* code) {
        return backend->server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, live->user->PlayerId, code); });
    }

    // The backend reads this member through a lambda, so a test can move the server's time by
    // assigning it.
    std::chrono::system_clock::time_point serverNow =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    /// Set before SetUp to change the server's options (a random source of the test's own).
    std::function<void(server::ServerOptions&)> adjustServer;
    InlineServerBackend* backend = nullptr;
    game::ServerNetworkManager* live = nullptr;
};

} // namespace testsupport
