#include "game/backend/PendingOperationJournal.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/Prefs.h"

namespace game {

// The owners of one key and how many of the entry's last steps are theirs: the entry is laid out as the
// steps no owner holds, then each owner's steps in the order the owners came.
struct PendingOperationJournal::Shared {
    std::vector<PendingOperationJournal*> owners;
    size_t ownedCount = 0;
};

namespace {

std::map<std::string, std::weak_ptr<PendingOperationJournal::Shared>>& Registry() {
    static std::map<std::string, std::weak_ptr<PendingOperationJournal::Shared>> registry;
    return registry;
}

JournalJson StoredList(const std::string& key) {
    if (!engine::Prefs::HasKey(key)) return JournalJson::array();
    JournalJson list = JournalJson::parse(engine::Prefs::GetString(key), nullptr, false);
    return list.is_array() ? list : JournalJson::array();
}

// The steps of the entry that no owner holds.
JournalJson Unowned(const std::string& key, size_t ownedCount) {
    JournalJson stored = StoredList(key);
    const size_t keep = stored.size() > ownedCount ? stored.size() - ownedCount : 0;
    JournalJson out = JournalJson::array();
    for (size_t i = 0; i < keep; ++i) out.push_back(stored[i]);
    return out;
}

void Store(const std::string& key, PendingOperationJournal::Shared& shared, JournalJson unowned) {
    size_t owned = 0;
    for (const PendingOperationJournal* owner : shared.owners)
        for (const JournalJson& step : owner->Steps()) {
            unowned.push_back(step);
            ++owned;
        }
    shared.ownedCount = owned;
    if (unowned.empty())
        engine::Prefs::DeleteKey(key);
    else
        engine::Prefs::SetString(key, unowned.dump());
    engine::Prefs::Save();
}

} // namespace

PendingOperationJournal::PendingOperationJournal(std::string key) : key_(std::move(key)) {
    auto& slot = Registry()[key_];
    shared_ = slot.lock();
    if (!shared_) {
        shared_ = std::make_shared<Shared>();
        slot = shared_;
    }
    shared_->owners.push_back(this);
}

PendingOperationJournal::~PendingOperationJournal() {
    // the steps stay in the entry, now held by no owner, for the replay after the next sign-in
    auto& owners = shared_->owners;
    owners.erase(std::remove(owners.begin(), owners.end(), this), owners.end());
    const size_t mine = steps_.size();
    shared_->ownedCount = shared_->ownedCount > mine ? shared_->ownedCount - mine : 0;
    if (mine == 0) return;
    // the entry's owned tail must be the remaining owners' steps: store again with this owner's first
    JournalJson unowned = Unowned(key_, shared_->ownedCount + mine);
    for (const JournalJson& step : steps_) unowned.push_back(step);
    steps_ = JournalJson::array();
    Store(key_, *shared_, std::move(unowned));
}

void PendingOperationJournal::Write(const JournalJson& steps) {
    JournalJson unowned = Unowned(key_, shared_->ownedCount);
    steps_ = steps.is_array() ? steps : JournalJson::array();
    Store(key_, *shared_, std::move(unowned));
}

void PendingOperationJournal::Confirmed() {
    JournalJson unowned = Unowned(key_, shared_->ownedCount);
    steps_ = JournalJson::array();
    Store(key_, *shared_, std::move(unowned));
}

void PendingOperationJournal::SettleReplayed(const std::string& key, const nlohmann::json& sent) {
    if (!sent.is_array() || !engine::Prefs::HasKey(key)) return;
    const std::string text = engine::Prefs::GetString(key);
    // compared as plain JSON (key order aside), cut from the entry as it stands
    const nlohmann::json plain = nlohmann::json::parse(text, nullptr, false);
    JournalJson stored = JournalJson::parse(text, nullptr, false);
    if (!plain.is_array() || !stored.is_array() || plain.size() < sent.size()) return;
    if (!std::equal(sent.begin(), sent.end(), plain.begin())) return;
    stored.erase(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(sent.size()));
    if (stored.empty())
        engine::Prefs::DeleteKey(key);
    else
        engine::Prefs::SetString(key, stored.dump());
    engine::Prefs::Save();
}

} // namespace game
