// The default consent service: no privacy region unless a test says otherwise. A test chooses what the
// next update reports and how the form ends, and may hold the form open to finish it by hand.
#pragma once

#include <vector>

#include "services/ConsentService.h"
#include "services/MainThread.h"

namespace services {

class LocalConsentService final : public ConsentService {
public:
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateDone onDone,
                                  UpdateFailed onError) override;
    ConsentStatus consentStatus() const override { return status_; }
    void LoadAndShowConsentFormIfRequired(FormDone onDone) override;
    bool canRequestAds() const override {
        return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
    }

    // --- steering
    /// The status the next updates report (NotRequired by default).
    void SetRegionStatus(ConsentStatus status) { regionStatus_ = status; }
    /// The next updates fail with this error (none: they succeed).
    void SetUpdateError(std::optional<ConsentFormError> error) { updateError_ = std::move(error); }
    /// How a shown form ends: the user consents (status Obtained), refuses (status stays Required,
    /// ads not allowed) or the form fails with an error.
    enum class FormOutcome { Consent, Refuse, Error };
    void SetFormOutcome(FormOutcome outcome) { formOutcome_ = outcome; }
    /// Holds shown forms open until FinishForm.
    void SetHoldForm(bool hold) { holdForm_ = hold; }
    /// Ends the oldest held form with the outcome set; false when none is open.
    bool FinishForm();

    // --- what was asked
    int updateCount() const { return updateCount_; }
    int formsShown() const { return formsShown_; }
    const std::vector<ConsentRequestParameters>& requests() const { return requests_; }
    size_t openForms() const { return heldForms_.size(); }

private:
    void EndForm(const FormDone& onDone);

    ConsentStatus status_ = ConsentStatus::Unknown;
    ConsentStatus regionStatus_ = ConsentStatus::NotRequired;
    std::optional<ConsentFormError> updateError_;
    FormOutcome formOutcome_ = FormOutcome::Consent;
    bool holdForm_ = false;
    std::vector<FormDone> heldForms_;
    std::vector<ConsentRequestParameters> requests_;
    int updateCount_ = 0;
    int formsShown_ = 0;
    Lifetime life_;
};

} // namespace services
