/*
 * Each time the pane is enabled a routine picks one of the two offers at once, then waits for the
 * login before it writes the gem price.
 */
#include "game/ui/main/InactiveBuffPane.h"

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Format.h"

namespace game {

void InactiveBuffPane::OnEnable() { StartCoroutine(ShowOffer()); }

engine::Routine InactiveBuffPane::ShowOffer() {
    const bool gems = CommonUtil::isAndroidGPG();
    if (engine::SceneObject* offer = _gemObject.get()) offer->SetActive(gems);
    if (engine::SceneObject* offer = _adObject.get()) offer->SetActive(!gems);
    co_await engine::WaitUntil([] {
        const ServerNetworkManager* live = ServerNetworkManager::Instance();
        return live && live->IsLoginComplet();
    });
    if (!gems) co_return;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Without a setting the price falls back to 10; N0 groups the thousands, so 1500 reads 1,500.
    if (engine::ui::Text* price = _gemCount.get()) price->SetText(Format("{0:N0}", setting ? setting->BuffBuyCostValue : 10));
}

} // namespace game
