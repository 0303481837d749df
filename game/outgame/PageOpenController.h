// Opens the pages outside the game: the game's store page, the store review, the privacy and refund
// pages, the customer centre, the community lounge and the community invite. An object of the main
// scene; the addresses are the deployment's settings of the same names, and only web addresses
// (http, https) are opened.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class PageOpenController : public engine::Behaviour {
public:
    /// The main scene's, or null; a later one replaces an earlier one.
    static PageOpenController* Instance() { return instance_.get(); }

    std::string cafeURL;
    std::string marketiOS;
    std::string marketAndroid;
    std::string marketGalaxyStore;
    std::string marketMsStore;
    std::string discordURL;

    /// The game's page in the store of the running platform and edition; nothing on other platforms.
    void OpenMarketPage();
    /// The store's review of the game (the store page); nothing on other platforms.
    void OpenReview();
    void OpenPrivacy();
    void OpenRefundPolicyPage();
    void OpenHelp();
    void OpenCafe();
    void OpenFanPage();

    /// Opens a web address; anything else (empty, another scheme) is refused and logged, false.
    static bool OpenPage(const std::string& url);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The store page of the running platform and edition; empty where there is none.
    std::string MarketPage() const;
    static inline engine::Ref<PageOpenController> instance_;
};

} // namespace game
