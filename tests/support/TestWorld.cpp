/*
 * Puts process-wide state back to a known start before each test and takes the world down after
 * it. GoogleTest constructs a new fixture for every test, so the constructor and destructor run
 * around each one. State added to the game as a static or global needs its reset here, or it
 * carries over into the next test in the same process.
 */
#include "support/TestWorld.h"

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Clipboard.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Debug.h"
#include "game/shell/DeploymentSettings.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameController.h"
#include "game/backend/AccountSignInToken.h"
#include "game/shell/DeviceSecret.h"
#include "game/shell/SignInOffer.h"
#include "game/shell/Timer.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"

namespace testsupport {

TestWorld::TestWorld() {
    engine::Application::ResetForTests();
    engine::Clipboard::ResetForTests();
    engine::Prefs::OpenInMemory();
    game::ApplicationEx::ResetForTests();
    game::CommonUtil::_isAndroidGPG = -1;
    game::CommonUtil::InputFields.clear();
    game::CommonUtil::prvSelectableCount = 0;
    game::DeploymentSettings::Reset();
    game::DeviceSecret::ResetForTests();
    game::AccountSignInToken::ResetForTests();
    game::OutgameController::unattendedSignIn = false;
    game::OfferPlatformSignIn(true);
    game::Timer::Reset();
    game::LocalServerCache::ResetForTests();
    game::Debug::ClearTrail();
    // A fixed seed makes the engine's random draws repeat from run to run.
    engine::Random::InitState(12345);
    engine::Resources::ClearTemplates();
    engine::AudioClip::ClearRegistered();
    engine::Input::Reset();
    engine::ui::Screen::Reset();
    engine::ui::Sprites::Clear();
    services::ServiceRegistry::ResetToLocal();
    // The engine comes last, so it starts on state that is already reset.
    engine = std::make_unique<engine::Engine>();
    engine->AddBeforeUpdate(services::MainThread::Pump);
}

TestWorld::~TestWorld() {
    // The engine goes first, while the services and preferences its teardown may reach are still
    // there.
    engine.reset();
    services::ServiceRegistry::ResetToLocal();
    engine::Prefs::Close();
}

} // namespace testsupport
