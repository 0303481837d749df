/*
 * Builds the option popup and the account popups at scene setup and joins them to the outgame
 * controllers. The popups don't call the controllers by themselves for coupon, report and name
 * change; they get function hooks here. The account component keeps references to the screens it
 * opens later, and the e-mail sign-in keeps references to its own registration and recovery
 * screens.
 */
#include "game/ui/option/AccountScreens.h"

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/outgame/OutgameControllerMail.h"
#include "game/outgame/PageOpenController.h"
#include "game/ui/account/UIPopupCoupon.h"
#include "game/ui/account/UIPopupEmailLogin.h"
#include "game/ui/account/UIPopupEmailMake.h"
#include "game/ui/account/UIPopupEmailPasswordFind.h"
#include "game/ui/account/UIPopupMoreGame.h"
#include "game/ui/account/UIPopupReport.h"
#include "game/ui/account/UIPopupNicknameChange.h"
#include "game/ui/option/UIPopupOption.h"

namespace game {

void BuildAccountScreens(OutgameController& controller, engine::SceneObject& popupCanvas,
                         engine::SceneObject& overLoading) {
    // Goes on the controller's own object; the handlers set here and in the option popup reach it
    // later through OutgameControllerAccount::Instance().
    auto& account = controller.gameObject().AddComponent<OutgameControllerAccount>();
    account.uiPopupOption = engine::Ref<UIPopupOption>(BuildUIPopupOption(popupCanvas));
    UIPopupCoupon& coupon = BuildUIPopupCoupon(popupCanvas);
    coupon.redeemCoupon = [](const std::string& code, std::function<void()> onSuccess) {
        OutgameMail::RedeemCoupon(code, std::move(onSuccess));
    };
    account.uiPopupCoupon = engine::Ref<UIPopupCoupon>(coupon);
    account.uiPopupMoreGame = engine::Ref<UIPopupMoreGame>(BuildUIPopupMoreGame(popupCanvas));
    controller.gameObject().AddComponent<PageOpenController>();
    // the chat screen's report button, for moderators only
    OutgameGuild::screens.openReportPopup = [report = engine::Ref<UIPopupReport>(BuildUIPopupReport(popupCanvas))] {
        const ServerNetworkManager* backend = ServerNetworkManager::Instance();
        if (UIPopupReport* popup = report.get(); popup && backend && backend->IsModerator()) popup->OpenWithValues(0);
    };
    UIPopupEmailLogin& login = BuildUIPopupEmailLogin(overLoading);
    login.makePopup = engine::Ref<UIPopupEmailMake>(BuildUIPopupEmailMake(overLoading));
    login.findPopup = engine::Ref<UIPopupEmailPasswordFind>(BuildUIPopupEmailPasswordFind(overLoading));
    account.uiPopupEmailLogin = engine::Ref<UIPopupEmailLogin>(login);
    // The controller must already hold its name change popup when this runs; with an empty
    // reference the hook is not set.
    if (UIPopupNicknameChange* change = controller.uiPopupNicknameChange.get())
        change->changeNickName = [](const std::string& name) {
            if (OutgameControllerAccount* c = OutgameControllerAccount::Instance()) c->ChangeNickName(name);
        };
}

} // namespace game
