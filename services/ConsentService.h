// The user-messaging consent service: whether this user must be asked for consent (privacy regions),
// and the consent form that asks. Answers arrive on the game's thread, on a later frame.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace services {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct ConsentFormError {
    int code = 0;
    std::string message;
};

class ConsentService {
public:
    using UpdateDone = std::function<void()>;
    using UpdateFailed = std::function<void(const ConsentFormError&)>;
    /// Called when the form is closed; an error when it could not be loaded or shown.
    using FormDone = std::function<void(const std::optional<ConsentFormError>&)>;

    virtual ~ConsentService() = default;

    /// Refreshes the consent information; consentStatus() reads the result once onDone ran.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateDone onDone,
                                          UpdateFailed onError) = 0;
    virtual ConsentStatus consentStatus() const = 0;
    /// Shows the consent form when the status is Required; otherwise reports done at once.
    virtual void LoadAndShowConsentFormIfRequired(FormDone onDone) = 0;
    /// Whether ads may be requested under the consent given.
    virtual bool canRequestAds() const = 0;
};

} // namespace services
