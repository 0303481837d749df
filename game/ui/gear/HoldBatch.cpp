#include "game/ui/gear/HoldBatch.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/outgame/OutgameController.h"

namespace game {

namespace {

// What a callback hands back to a waiting routine; shared, so a callback that comes after its routine
// stopped writes into nothing that is gone.
template <class T> struct Answer {
    bool done = false;
    T value{};
};

void ShowLoading() {
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowLoading();
}
void HideLoading() {
    if (OutgameController* controller = OutgameController::Instance()) controller->HideLoading();
}

// What a wait inside the hold tests. It holds a plain pointer: the waited-for answer lives in the routine's
// frame, and the predicate copied into the wait stays small.
template <class T> std::function<bool()> Done(const T* answer) {
    return [answer] { return answer->done; };
}

} // namespace

HoldBatch::HoldBatch(std::string journalKey, Steps steps_) : steps(std::move(steps_)), journal(std::move(journalKey)) {}

void HoldBatch::Press(engine::Behaviour& owner) {
    if (isRunning) return;
    isButtonDown = true;
    owner.StartCoroutine(Hold());
}

// One routine for the whole hold: the steps, their pauses and the batches' round trips wait in it.
engine::Routine HoldBatch::Hold() {
    isRunning = true;
    count = 0;
    // a tap released before the hold time still acts once
    float held = 0;
    while (isButtonDown && held < holdTime) {
        co_await engine::NextFrame();
        held += engine::Time::unscaledDeltaTime();
    }
    // steps earlier holds could not get confirmed stay in the history and go with this hold's first batch
    while (true) {
        bool ok = false;
        // --- the guarded step: a warning first where the state it protects would be rolled away
        bool stepAllowed = true;
        if (steps.needsWarning && steps.needsWarning()) {
            isButtonDown = false; // the warning ends the hold after this step
            auto answer = std::make_shared<Answer<bool>>();
            if (steps.askWarning)
                steps.askWarning([answer](bool confirmed) {
                    answer->value = confirmed;
                    answer->done = true;
                });
            else
                answer->done = true;
            co_await engine::WaitUntil(Done(answer.get()));
            stepAllowed = answer->value;
        }
        if (stepAllowed && steps.mayStep && !steps.mayStep()) stepAllowed = false;
        if (stepAllowed) {
            ShowLoading();
            // --- the device step
            const bool wasInteractable = Interactable();
            std::optional<JournalJson> record = steps.deviceStep ? steps.deviceStep() : std::nullopt;
            if (!record) {
                // what is pending goes first, whatever its answer; the hold ends as a failure
                if (!history.empty()) {
                    auto pending = StartCommit();
                    co_await engine::WaitUntil(Done(pending.get()));
                    FinishCommit(*pending);
                }
                isButtonDown = false;
                if (steps.failed) steps.failed();
            } else {
                history.push_back(*record);
                journal.Write(history);
                const bool goesOn =
                    (!steps.goesOn || steps.goesOn(*record)) && wasInteractable && isButtonDown && count >= 2 && count % 5 != 0;
                bool kept = false;
                if (goesOn) {
                    if (steps.keptLocally) steps.keptLocally(*record);
                    const float pause = std::min(*networkTimeGap, localDelayTime);
                    float waited = 0;
                    while (waited < pause && isButtonDown && Interactable()) {
                        co_await engine::NextFrame();
                        waited += engine::Time::unscaledDeltaTime();
                    }
                    kept = isButtonDown && Interactable();
                }
                if (kept) {
                    if (steps.stepDone) steps.stepDone(*record, false);
                    ++count;
                    ok = true;
                } else {
                    auto pending = StartCommit();
                    co_await engine::WaitUntil(Done(pending.get()));
                    const Sent outcome = FinishCommit(*pending);
                    if (goesOn) isButtonDown = false;
                    ++count;
                    if (outcome == Sent::Confirmed) {
                        if (steps.stepDone) steps.stepDone(*record, true);
                        ok = true;
                    } else if (steps.failed) {
                        steps.failed();
                    }
                }
            }
            HideLoading();
        }
        if (!ok || !Interactable()) {
            isButtonDown = false;
            break;
        }
        if (!isButtonDown) break;
    }
    // a release between a pause and the next step leaves applied steps unsent: they go now, without a
    // further paid step; after a batch that got no answer they wait for the next hold or the replay
    if (!lastCommitLost && !history.empty()) {
        auto pending = StartCommit();
        co_await engine::WaitUntil(Done(pending.get()));
        if (FinishCommit(*pending) != Sent::Confirmed && steps.failed) steps.failed();
    }
    isRunning = false;
}

std::shared_ptr<HoldBatch::Pending> HoldBatch::StartCommit() {
    auto pending = std::make_shared<Pending>();
    pending->sentSize = history.size();
    pending->started = engine::Time::realtimeSinceStartup();
    const bool goingOn = isButtonDown && Interactable() && (!steps.goesOn || history.empty() || steps.goesOn(history.back()));
    const float delay = steps.pacing ? steps.pacing(goingOn) : 0.0f;
    if (!steps.send) {
        pending->done = true;
        return pending;
    }
    std::weak_ptr<Pending> weak = pending;
    steps.send(history, delay, [weak](Sent result) {
        if (auto p = weak.lock()) {
            p->outcome = result;
            p->done = true;
        }
    });
    return pending;
}

HoldBatch::Sent HoldBatch::FinishCommit(const Pending& pending) {
    lastCommitLost = pending.outcome == Sent::Lost;
    if (pending.outcome == Sent::Lost) return pending.outcome; // kept in the history and the journal
    *networkTimeGap = static_cast<float>(engine::Time::realtimeSinceStartup() - pending.started);
    // the batch is settled: steps made while it was out stay pending
    JournalJson rest = JournalJson::array();
    for (size_t i = pending.sentSize; i < history.size(); ++i) rest.push_back(history[i]);
    history = std::move(rest);
    if (history.empty())
        journal.Confirmed();
    else
        journal.Write(history);
    if (pending.outcome == Sent::Refused && steps.refused) steps.refused();
    return pending.outcome;
}

} // namespace game
