/*
 * Lets the player choose how to sign in, then restarts the main scene with that choice. The
 * builder creates all four buttons, and LoginButtonSetting decides at each opening which are shown
 * and which can be pressed. The platform and guest handlers store the new login mode and then
 * share SignOutAndReload, which signs out before loading the scene. The mode has to be saved
 * before that step, so that it is in place when the scene starts again.
 */
#include "game/ui/account/UIPopupSelectAuthMethod.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/SignInOffer.h"
#include "game/shell/SocialPlatformManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// A panel with its title and four stacked buttons; the edition decides which of them show.
namespace {

constexpr engine::Vector2 kPanelSize{900, 760};
constexpr engine::Vector2 kWideButton{640, 110};
// What differs between the buttons; y is the offset from the panel's centre. The rows are 140
// apart and the buttons 110 high, which leaves a gap of 30.
struct ButtonSpec {
    const char* name;
    const char* textKey;
    float y;
};
constexpr ButtonSpec kGoogle{"Android Login Button", "button_login_google", 150};
// Shares the y of the Google button. The two never overlap on screen, because each is shown on its
// own platform only.
constexpr ButtonSpec kApple{"iOS Login Button", "button_login_apple", 150};
constexpr ButtonSpec kEmail{"Email Login Button", "button_login_email", 10};
constexpr ButtonSpec kGuest{"Guest Login Button", "button_login_guest", -130};

} // namespace

UIPopupSelectAuthMethod& BuildUIPopupSelectAuthMethod(engine::SceneObject& canvas, bool isForRelogin) {
    using namespace layout;
    engine::ui::RectTransform& root =
        Box(isForRelogin ? "Select Auth Method Popup Relogin" : "Select Auth Method Popup", &canvas, kPanelSize);
    Fill(root, kPanel);
    engine::SceneObject* o = &root.gameObject();
    auto& popup = o->AddComponent<UIPopupSelectAuthMethod>();
    // Fixed when the popup is built and later passed on to LoadMainGame, so the normal and the
    // relogin popup are two separate objects.
    popup.isForRelogin = isForRelogin;
    Label("Title Text", o, {800, 90}, {0, 300}, 48).SetText(UiText("title_select_login"));

    // Makes one button from its spec and binds a member function to it. The handler pointer is
    // copied into the listener, since the parameter ends with this call.
    auto make = [&](const ButtonSpec& spec, auto handler) {
        engine::ui::Button& button = TextButton(spec.name, o, {0, spec.y}, UiText(spec.textKey), kWideButton);
        button.onClick.AddListener(popup, [&popup, handler] { (popup.*handler)(); });
        return engine::Ref<engine::ui::Button>(button);
    };
    popup.socialLoginButtonAndroid = make(kGoogle, &UIPopupSelectAuthMethod::OnPlatformDefaultSocialButton);
    popup.socialLoginButtoniOS = make(kApple, &UIPopupSelectAuthMethod::OnPlatformDefaultSocialButton);
    popup.emailButton = make(kEmail, &UIPopupSelectAuthMethod::OnEmailButton);
    popup.guestButton = make(kGuest, &UIPopupSelectAuthMethod::OnGuestButton);
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------
namespace {

void Show(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (engine::ui::Button* b = button.get()) b->gameObject().SetActive(shown);
}

void Enable(const engine::Ref<engine::ui::Button>& button, bool enabled) {
    if (engine::ui::Button* b = button.get()) b->SetInteractable(enabled);
}

} // namespace

void UIPopupSelectAuthMethod::Open() {
    Debug::LogWarning("UIPopupSelectAuthMethod shouldn't be open without parameters");
}

void UIPopupSelectAuthMethod::OpenWithValues(int isInitial) {
    UIPopup::Open();
    // Any non-zero value counts as the initial choice, which leaves every shown button enabled.
    LoginButtonSetting(isInitial != 0);
}

// Works in two steps: visibility follows the platform, the project type and whether platform
// sign-in is offered, and then the enabled state follows the current login mode. On a live Android
// build with platform sign-in offered, only Google shows; when it is not offered, only Guest does.
void UIPopupSelectAuthMethod::LoginButtonSetting(bool isInitial) {
    const APP_PLATFORM platform = ApplicationEx::platform();
    // a platform account the backend cannot vouch for would be turned away: not offered
    const bool platformOffered = PlatformSignInOffered();
    Show(socialLoginButtonAndroid, platform == APP_PLATFORM::Android && platformOffered);
    Show(socialLoginButtoniOS, platform == APP_PLATFORM::iOS && platformOffered);
    Show(emailButton, platform == APP_PLATFORM::Windows);
    const bool live = ApplicationEx::EditorControllerData().ProjectType == ProjectType::LiveServer_Live;
    // the device's own sign-in stands in for a platform account the backend cannot vouch for
    Show(guestButton, ApplicationEx::isEditor() || !live || !platformOffered);

    bool socialEnabled = true;
    bool guestEnabled = true;
    if (!isInitial) {
        // the mode already in use cannot be chosen again
        OptionManager* options = OptionManager::Instance();
        // Exactly one side stays enabled after the first choice. In platform mode the social
        // buttons are off and Guest is on; in any other mode, or without an OptionManager, it is
        // the reverse.
        const bool platformMode = options && options->LoginMode() == OptionManager::LoginModeType::PLATFORM_DEFAULT;
        socialEnabled = !platformMode;
        guestEnabled = platformMode;
    }
    // Both social buttons get the same state, as hidden ones do no harm. The email button is left
    // out because it does not depend on the stored mode.
    Enable(socialLoginButtonAndroid, socialEnabled);
    Enable(socialLoginButtoniOS, socialEnabled);
    Enable(guestButton, guestEnabled);
}

void UIPopupSelectAuthMethod::OnPlatformDefaultSocialButton() {
    if (OptionManager* options = OptionManager::Instance())
        options->SetLoginMode(OptionManager::LoginModeType::PLATFORM_DEFAULT);
    SignOutAndReload();
}

void UIPopupSelectAuthMethod::OnGuestButton() {
    // The platform account is logged out first, and only if it is really signed in, so that the
    // guest mode does not start with that session still open.
    if (SocialPlatformManager* social = SocialPlatformManager::Instance();
        social && social->IsSocialAuthenticatedProperly())
        social->LogoutSocialService();
    if (OptionManager* options = OptionManager::Instance()) options->SetLoginMode(OptionManager::LoginModeType::GUEST);
    SignOutAndReload();
}

// The last step of both handlers. A missing sign-out only logs a warning and the scene still
// reloads, while a missing scene manager leaves the player on this popup with the new mode already
// stored.
void UIPopupSelectAuthMethod::SignOutAndReload() {
    if (signOut)
        signOut();
    else
        Debug::LogWarning("UIPopupSelectAuthMethod: no sign-out connected; reloading signed in");
    if (SceneChangeManager* scenes = SceneChangeManager::Instance())
        scenes->LoadMainGame(true, isForRelogin);
    else
        Debug::LogError("UIPopupSelectAuthMethod: no scene change manager to reload the main scene");
}

} // namespace game
