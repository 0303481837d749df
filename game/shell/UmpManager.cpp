/*
 * Refreshes the consent information and reports one yes or no through the stored callback.
 * ShowPrivacyOptions keeps the callback and starts an update; when that succeeds, the status
 * either answers at once or opens the form, whose completion answers later. Each path ends in
 * Answer, which reads mCallback at that moment, so a newer ask takes over the reply of one still
 * under way.
 */
#include "game/shell/UmpManager.h"

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/shell/Debug.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {
engine::Ref<UmpManager> liveManager;
}

UmpManager* UmpManager::Instance() {
    if (UmpManager* live = liveManager.get()) return live;
    if (UmpManager* found = engine::FindObjectOfType<UmpManager>()) {
        liveManager = found;
        return found;
    }
    auto& object = engine::SceneObject::Create("UmpManager");
    auto& created = object.AddComponent<UmpManager>();
    liveManager = &created;
    engine::DontDestroyOnLoad(object);
    return &created;
}

void UmpManager::Awake() {
    // An instance that wakes while another is live leaves the cache alone, so Instance keeps
    // returning the first.
    if (!liveManager) liveManager = this;
}

void UmpManager::Answer(bool value) {
    // the callback kept is the one of the latest ask
    if (auto callback = mCallback) callback(value);
}

void UmpManager::ShowPrivacyOptions(std::function<void(bool)> callback) {
    mCallback = std::move(callback);
    services::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    // The service may reply after this object is gone, so the lambdas hold a Ref instead of `this`
    // and test it before touching a member.
    engine::Ref<UmpManager> self(this);
    services::ServiceRegistry::Consent().RequestConsentInfoUpdate(
        parameters,
        [self] {
            UmpManager* me = self.get();
            if (!me) return;
            auto& consent = services::ServiceRegistry::Consent();
            // Cleared before the switch, so NotRequired and unlisted statuses leave it false.
            me->_isEU = false;
            switch (consent.consentStatus()) {
            case services::ConsentStatus::NotRequired:
                me->Answer(true);
                break;
            case services::ConsentStatus::Obtained:
                me->_isEU = true;
                me->Answer(true);
                break;
            case services::ConsentStatus::Required:
                me->_isEU = true;
                // A form is already open, so this ask gets no reply here: the completion of that
                // form answers, by then with the newer callback.
                if (me->mLoad) break;
                me->mLoad = true;
                consent.LoadAndShowConsentFormIfRequired(
                    [self](const std::optional<services::ConsentFormError>& error) {
                        UmpManager* me = self.get();
                        if (!me) return;
                        // Cleared before either answer, so a callback that asks again can open the
                        // form again.
                        me->mLoad = false;
                        if (error) {
                            Debug::LogWarning("UmpManager: consent form failed: " + error->message);
                            me->Answer(false);
                            return;
                        }
                        // A form closed without an error does not by itself mean consent, so the
                        // service is asked for the outcome.
                        me->Answer(services::ServiceRegistry::Consent().canRequestAds());
                    });
                break;
            default:
                me->Answer(false);
                break;
            }
        },
        [self](const services::ConsentFormError& error) {
            Debug::LogWarning("UmpManager: consent information update failed: " + error.message);
            // A failed update leaves _isEU as the previous one set it.
            if (UmpManager* me = self.get()) me->Answer(false);
        });
}

} // namespace game
