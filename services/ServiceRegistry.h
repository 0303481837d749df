// The one place the game asks for each outside service. Every slot starts with its local stand-in;
// a test (or a platform build) puts another in with Use and gets it back typed.
#pragma once

#include <memory>
#include <type_traits>

#include "services/AnalyticsService.h"
#include "services/backend/BackendService.h"
#include "services/CommunityService.h"
#include "services/ConsentService.h"
#include "services/InputMappingService.h"
#include "services/PushService.h"
#include "services/RewardedAdService.h"
#include "services/SignInService.h"
#include "services/UrlService.h"

namespace services {

class ServiceRegistry {
public:
    static ConsentService& Consent();
    static RewardedAdService& Ads();
    static AnalyticsService& Analytics();
    static PushService& Push();
    static SignInService& SignIn();
    static CommunityService& Community();
    static InputMappingService& InputMapping();
    static UrlService& Urls();
    /// The game backend; refuses every call until the app or a test puts a transport in.
    static BackendService& Backend();

    /// Puts a service into its slot (chosen by the interface it implements) and returns it.
    template <class T> static T& Use(std::unique_ptr<T> service) {
        T& ref = *service;
        Put(std::move(service));
        return ref;
    }
    /// Makes a T from the arguments and puts it in: `auto& ads = Use<LocalRewardedAdService>();`.
    template <class T, class... Args> static T& Use(Args&&... args) {
        return Use(std::make_unique<T>(std::forward<Args>(args)...));
    }

    /// Fresh local stand-ins in every slot and no pending service callback (tests).
    static void ResetToLocal();

private:
    template <class T> static void Put(std::unique_ptr<T> s) {
        if constexpr (std::is_base_of_v<ConsentService, T>) Set(std::unique_ptr<ConsentService>(std::move(s)));
        else if constexpr (std::is_base_of_v<RewardedAdService, T>)
            Set(std::unique_ptr<RewardedAdService>(std::move(s)));
        else if constexpr (std::is_base_of_v<AnalyticsService, T>)
            Set(std::unique_ptr<AnalyticsService>(std::move(s)));
        else if constexpr (std::is_base_of_v<PushService, T>) Set(std::unique_ptr<PushService>(std::move(s)));
        else if constexpr (std::is_base_of_v<SignInService, T>) Set(std::unique_ptr<SignInService>(std::move(s)));
        else if constexpr (std::is_base_of_v<CommunityService, T>)
            Set(std::unique_ptr<CommunityService>(std::move(s)));
        else if constexpr (std::is_base_of_v<InputMappingService, T>)
            Set(std::unique_ptr<InputMappingService>(std::move(s)));
        else if constexpr (std::is_base_of_v<UrlService, T>) Set(std::unique_ptr<UrlService>(std::move(s)));
        else if constexpr (std::is_base_of_v<BackendService, T>) Set(std::unique_ptr<BackendService>(std::move(s)));
        else static_assert(sizeof(T) == 0, "not a service interface");
    }
    static void Set(std::unique_ptr<ConsentService> s);
    static void Set(std::unique_ptr<RewardedAdService> s);
    static void Set(std::unique_ptr<AnalyticsService> s);
    static void Set(std::unique_ptr<PushService> s);
    static void Set(std::unique_ptr<SignInService> s);
    static void Set(std::unique_ptr<CommunityService> s);
    static void Set(std::unique_ptr<InputMappingService> s);
    static void Set(std::unique_ptr<UrlService> s);
    static void Set(std::unique_ptr<BackendService> s);
};

} // namespace services
