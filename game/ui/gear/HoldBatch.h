// The hold-to-repeat growth loop of the wing and costume screens: a press, after a short hold (a tap
// acts once), runs device-decided steps one after another while the button is held. Each step's record
// joins the pending history and its journal at once; the history reaches the backend in batches: the
// first two steps alone, then every fifth, and at once whenever a step ends the hold (a release, a high
// rank, money short, a cap, the button disabled). Between two batches a step waits the last batch's
// round trip (at most 0.7 s). The backend rolls each batch itself and the device adopts its answer.
// A batch the backend confirmed or refused leaves the history and the journal; one that got no answer
// stays in both, goes with the next batch and, after a kill, with the sign-in's replay. A hold starts
// with what earlier holds left unconfirmed, and a release sends what is left without a further step.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/backend/PendingOperationJournal.h"

namespace game {

class HoldBatch {
public:
    /// How a batch ended: confirmed, refused by the backend's answer, or without an answer.
    enum class Sent { Confirmed, Refused, Lost };

    struct Steps {
        /// The button can act now.
        std::function<bool()> interactable;
        /// Before a step: the state a warning protects (a high rank); the warning ends the hold after
        /// one more step at most.
        std::function<bool()> needsWarning;
        /// Shows the warning; answer(confirmed).
        std::function<void(std::function<void(bool)>)> askWarning;
        /// Checks of the owner before a step; false ends the hold as a failed step.
        std::function<bool()> mayStep;
        /// The device rule: the record, or none when it refused (nothing was paid).
        std::function<std::optional<JournalJson>()> deviceStep;
        /// Whether the hold may go on without sending, judged on the step's record.
        std::function<bool(const JournalJson& record)> goesOn;
        /// A step kept on the device for the next batch (the body applies its level at once).
        std::function<void(const JournalJson& record)> keptLocally;
        /// A step done: shown and counted (confirmed tells it went with a batch the backend confirmed).
        std::function<void(const JournalJson& record, bool confirmed)> stepDone;
        /// A step or batch failed (the owner's alert).
        std::function<void()> failed;
        /// The batch's pacing delay, given whether the hold goes on.
        std::function<float(bool goingOn)> pacing;
        /// Sends the history; sent(outcome) once.
        std::function<void(const JournalJson& history, float delay, std::function<void(Sent)> sent)> send;
        /// After a refused batch: the owner reads the backend's state back.
        std::function<void()> refused;
    };

    HoldBatch(std::string journalKey, Steps steps);

    /// The press: starts the hold on `owner` unless one runs.
    void Press(engine::Behaviour& owner);
    /// The release.
    void Release() { isButtonDown = false; }
    bool IsRunning() const { return isRunning; }
    bool IsButtonDown() const { return isButtonDown; }
    /// The steps not yet confirmed, oldest first.
    const JournalJson& History() const { return history; }
    /// Steps finished in the current hold.
    int Count() const { return count; }

    float holdTime = 0.15f;
    float localDelayTime = 0.7f;
    /// Seconds the last batch took; may be shared by several loops of one screen.
    std::shared_ptr<float> networkTimeGap = std::make_shared<float>(0.0f);

    /// A batch on its way: what was sent, when, and the answer once it came.
    struct Pending {
        size_t sentSize = 0;
        double started = 0;
        bool done = false;
        Sent outcome = Sent::Lost;
    };

private:
    engine::Routine Hold();
    std::shared_ptr<Pending> StartCommit();
    Sent FinishCommit(const Pending& pending);
    bool Interactable() const { return !steps.interactable || steps.interactable(); }

    Steps steps;
    PendingOperationJournal journal;
    JournalJson history = JournalJson::array();
    bool isButtonDown = true;
    bool isRunning = false;
    bool lastCommitLost = false;
    int count = 0;
};

} // namespace game
