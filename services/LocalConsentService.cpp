/*
 * Answers consent requests from values set beforehand, delivering them through MainThread's queue;
 * only FinishForm calls back directly. An update's posted step writes status_, a form request
 * reads it, and EndForm may raise it to Obtained. The update must therefore have been pumped
 * before a form can show, since status_ starts as Unknown.
 */
#include "services/LocalConsentService.h"

#include "services/MainThread.h"

namespace services {

void LocalConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateDone onDone,
                                                   UpdateFailed onError) {
    ++updateCount_;
    requests_.push_back(parameters);
    // A failed update leaves status_ as it was.
    if (updateError_) {
        ConsentFormError error = *updateError_;
        MainThread::Post([onError = std::move(onError), error] {
            if (onError) onError(error);
        });
        return;
    }
    // a user who consented before stays consented
    ConsentStatus next = status_ == ConsentStatus::Obtained && regionStatus_ == ConsentStatus::Required
                             ? ConsentStatus::Obtained
                             : regionStatus_;
    // The value is fixed at the call but stored in the pump, before onDone reads it. Obtained with
    // region Required stays Obtained; with region NotRequired it becomes NotRequired.
    MainThread::Post(life_.Bind([this, next, onDone = std::move(onDone)] {
        status_ = next;
        if (onDone) onDone();
    }));
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(FormDone onDone) {
    if (status_ != ConsentStatus::Required) {
        MainThread::Post([onDone = std::move(onDone)] {
            if (onDone) onDone(std::nullopt);
        });
        return;
    }
    ++formsShown_;
    if (holdForm_) {
        heldForms_.push_back(std::move(onDone));
        return;
    }
    MainThread::Post(life_.Bind([this, onDone = std::move(onDone)] { EndForm(onDone); }));
}

bool LocalConsentService::FinishForm() {
    if (heldForms_.empty()) return false;
    // Taken off the list before it runs, so a callback that asks for another form can append to
    // heldForms_.
    FormDone onDone = std::move(heldForms_.front());
    heldForms_.erase(heldForms_.begin());
    EndForm(onDone);
    return true;
}

void LocalConsentService::EndForm(const FormDone& onDone) {
    std::optional<ConsentFormError> error;
    switch (formOutcome_) {
    case FormOutcome::Consent:
        status_ = ConsentStatus::Obtained;
        break;
    // Status stays Required, so the next request shows a form again.
    case FormOutcome::Refuse:
        break;
    case FormOutcome::Error:
        error = ConsentFormError{1, "consent form could not be shown"};
        break;
    }
    if (onDone) onDone(error);
}

} // namespace services
