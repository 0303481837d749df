// A journal of growth steps made on the device and not yet confirmed by the backend: a JSON list in one
// preference entry, read by the sign-in's replay when a run ended with steps pending. Several owners
// may keep steps under one key (the costume screen and a costume row share "DCostumeAddBuff"): the entry
// holds the pending steps of every owner, so one owner's write never drops another's. Steps the entry
// held before any owner wrote (a run that ended before its replay) stay in it until the replay settles
// them, and an owner that goes away leaves its steps there for the replay.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

/// A journal's steps keep their keys in the order they were written.
using JournalJson = nlohmann::ordered_json;

class PendingOperationJournal {
public:
    static constexpr const char* kCostumeAddBuff = "DCostumeAddBuff";
    static constexpr const char* kUpgradeWingBody = "DUpgradeWingBody";
    static constexpr const char* kResetWingState = "DResetWingState";

    explicit PendingOperationJournal(std::string key);
    ~PendingOperationJournal();
    PendingOperationJournal(const PendingOperationJournal&) = delete;
    PendingOperationJournal& operator=(const PendingOperationJournal&) = delete;

    const std::string& Key() const { return key_; }
    /// This owner's pending steps (a JSON list, oldest first) replace its earlier ones in the entry,
    /// which is stored at once.
    void Write(const JournalJson& steps);
    /// The backend settled this owner's steps: they leave the entry; the entry goes when nothing is left.
    void Confirmed();
    /// This owner's steps as it last wrote them.
    const JournalJson& Steps() const { return steps_; }

    /// The sign-in's replay settled `sent` (the entry as it was read): those steps leave the entry,
    /// whatever owners wrote since stays.
    static void SettleReplayed(const std::string& key, const nlohmann::json& sent);

    struct Shared;

private:
    std::string key_;
    JournalJson steps_ = JournalJson::array();
    std::shared_ptr<Shared> shared_;
};

} // namespace game
