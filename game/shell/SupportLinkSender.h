// Opens the customer-support portal with a link signed for the signed-in player, so that the portal
// can file the player's request without a login. The backend signs the link ("getSupportPortalToken"):
// it vouches for the player and picks the portal brand of the language; the device sends only its own
// facts. No portal key exists on the device.
#pragma once

#include <functional>
#include <string>

#include "game/model/RecordJson.h"

namespace game {

/// What the device tells the portal besides its own facts.
struct SupportRequestData {
    /// The game language's name ("ko").
    std::string appLanguage;
    /// "<running platform>, <store edition>" ("Android, DEFAULT"); empty leaves the claim out.
    std::string server;
};

class SupportLinkSender {
public:
    static constexpr const char* kFunctionName = "getSupportPortalToken";
    /// The deployment setting holding the portal's address.
    static constexpr const char* kPortalAddressSetting = "SupportPortalAddress";
    static constexpr const char* kFinderPath = "/portals/finder?jwt=";
    /// The code the failure alert ("message_etc") shows.
    static constexpr int kFailureCode = 190;
    /// What the player reads when no portal address is configured.
    static constexpr const char* kNoPortalMessage = "message_support_not_available";

    /// Asks the backend for the signed link and opens the portal's finder page with it. Without a
    /// portal address the player is told no help desk is set up; without a session, or when the backend
    /// refuses, the failure alert shows instead. `then`
    /// runs once either way: after the page opened, or when the alert is confirmed.
    static void OpenSupportPortal(const SupportRequestData& request, std::function<void()> then = {});

    /// The call's argument: the request and the device's facts (its id only as SHA-256).
    static Json Argument(const SupportRequestData& request);

private:
    static void Fail(const std::string& why, std::function<void()> then);
};

} // namespace game
