/*
 * Shows received rewards as rows of item name and count. The overloads for mails, item types and
 * reward lists convert their input to RewardModel entries and end in the vector overload, which
 * stores them in receivedInfo and rebuilds the rows. The overload without arguments shows what the
 * arena adders have gathered in receivedInfo, while the one taking an id and a count writes a
 * single row and leaves receivedInfo alone. Closing the popup does not clear receivedInfo: the
 * adders append to what is there until ItemsReset or a new list replaces it.
 */
#include "game/ui/reward/UIPopupReceivedReward.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/chat/ChatText.h"
#include "game/model/EnchantScrollIds.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Debug.h"
#include "game/shell/Enum.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/mail/ListItemPost.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

std::string Entity(const std::string& key) { return TableText(LanguageDataType::ENTITY, key); }
bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The count after a named reward: " x" and the count, nothing for a count of "0".
std::string CountSuffix(const std::string& count) { return count == "0" ? std::string() : " x" + count; }

// A rune's line: its rank's name and its type's name ("rune_02_03": the name of "rune_02", rank 3).
std::optional<std::string> RuneLine(const std::string& itemId, const std::string& count) {
    // Lowercasing makes the match ignore case. The lambda takes unsigned char because std::tolower
    // is undefined for negative char values.
    std::string lowered = itemId;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!Has(lowered, "rune_")) return std::nullopt;
    const std::vector<std::string> parts = chattext::Split(lowered, '_');
    // An id without a third part is not treated as a rune line, so UpdateEntity falls back to the
    // plain entity name.
    if (parts.size() < 3) return std::nullopt;
    const int64_t rank = ParseInt64(parts[2]).value_or(0);
    // Rank names are keyed in steps of three: ranks 1, 2 and 3 give 1, 4 and 7. "Rune_02_03" with
    // count "5" joins the names of "rank_name_07" and "rune_02", then adds " x5".
    return Entity(Format("rank_name_{0:00}", rank * 3 - 2)) + " " + Entity(parts[0] + "_" + parts[1]) + CountSuffix(count);
}

// An enchant scroll's line: its kind's name around its rank.
std::optional<std::string> ScrollLine(const std::string& itemId, const std::string& count) {
    // Indexed by the kind that EnchantScrollKindOfId returns, so the order here must follow the
    // order of those kinds.
    static constexpr const char* kKeys[] = {"scroll_enchant_weapon_scroll", "scroll_enchant_class_scroll",
                                            "scroll_enchant_mercenary_scroll"};
    const auto kind = EnchantScrollKindOfId(itemId);
    if (!kind) return std::nullopt;
    return Format(UiText(kKeys[*kind]), EnchantScrollRankText(itemId)) + CountSuffix(count);
}

} // namespace

void ListItemReceivedReward::UpdateEntity(const std::string& itemId, const std::string& itemCount) {
    // a scroll or a rune names its rank and carries its count on the same line
    std::optional<std::string> line = ScrollLine(itemId, itemCount);
    if (!line) line = RuneLine(itemId, itemCount);
    if (line) {
        SetLabel(itemNameText, *line);
        // The name line already carries the count, so the count label is emptied to avoid showing
        // it twice.
        SetLabel(itemCountText, "");
        return;
    }
    const std::string name = Entity(itemId);
    SetLabel(itemNameText, name.empty() ? itemId : name);
    SetLabel(itemCountText, itemCount);
}

// Dereferences listParentTransform unchecked; both callers return early when it is not set.
ListItemReceivedReward& UIPopupReceivedReward::AddRow() {
    RectTransform& root = Box("Received Reward Item", &listParentTransform->gameObject(), {700, 70});
    Fill(root, {0.2f, 0.22f, 0.3f, 1});
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemReceivedReward>();
    row.itemNameText = engine::Ref<Text>(Label("Item Text", o, {420, 60}, {-130, 0}, 30, engine::ui::TextAnchor::MiddleLeft));
    row.itemCountText = engine::Ref<Text>(Label("Count Text", o, {250, 60}, {210, 0}, 30, engine::ui::TextAnchor::MiddleRight));
    return row;
}

// Replaces the rows with ones made from receivedInfo, so that list has to be filled before the
// call.
void UIPopupReceivedReward::Rebuild() {
    if (!listParentTransform) return;
    // Children without a ListItemReceivedReward component stay, so other objects may share the
    // list parent.
    for (const auto& child : listParentTransform->gameObject().children())
        if (child->GetComponent<ListItemReceivedReward>()) engine::Destroy(*child);
    const LanguageManager* language = LanguageManager::Instance();
    for (const RewardModel& reward : receivedInfo.ItemList) {
        // A list holding nothing but zero counts leaves the popup open with no rows, since the
        // callers test for an empty list at most.
        if (reward.Count.IsZero()) continue;
        // Without a LanguageManager the count is shown as the plain number text.
        AddRow().UpdateEntity(reward.ItemId.value_or(""),
                              language ? language->NumberToString(reward.Count) : reward.Count.ToString());
    }
}

// Reads the rows from the scene instead of a stored list. Rebuild destroys old rows and adds new
// ones under the same parent, so the destroyed ones are filtered out in case they are still listed
// as children.
std::vector<engine::Ref<ListItemReceivedReward>> UIPopupReceivedReward::Rows() const {
    std::vector<engine::Ref<ListItemReceivedReward>> rows;
    if (!listParentTransform) return rows;
    for (const auto& child : listParentTransform->gameObject().children())
        if (!child->IsDestroyed())
            if (auto* row = child->GetComponent<ListItemReceivedReward>()) rows.emplace_back(*row);
    return rows;
}

void UIPopupReceivedReward::OpenWithValues(const std::vector<RewardModel>& rewards) {
    UIPopup::Open();
    // Drops a callback left by an earlier single-row opening, which would otherwise run when this
    // one closes.
    onClose = {};
    receivedInfo.ItemList = rewards;
    Rebuild();
    FocusItems();
}

void UIPopupReceivedReward::OpenWithValues(const std::vector<GameItemType>& rewardItemTypes,
                                           const std::vector<int64_t>& counts) {
    std::vector<RewardModel> rewards;
    // Pairs types and counts by index and stops at the shorter vector: three types with two counts
    // give two rewards.
    for (size_t i = 0; i < rewardItemTypes.size() && i < counts.size(); ++i) {
        RewardModel& reward = rewards.emplace_back();
        reward.ItemId = ServerNetworkManager_SideModes::ConvertRewardModelId(EnumName(rewardItemTypes[i]));
        reward.Count = BigInteger(counts[i]);
    }
    OpenWithValues(rewards);
}

void UIPopupReceivedReward::OpenWithValues(const RewardListModel& rewards) {
    // the popup keeps its own copy: a caller's later change to its list does not rewrite what is shown
    if (rewards.ItemList.empty()) return;
    OpenWithValues(rewards.ItemList);
}

bool UIPopupReceivedReward::OpenWithValues() {
    // Checked before anything else, so an empty list leaves a running arena series going.
    if (receivedInfo.ItemList.empty()) return false;
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->StopContinueArena();
    UIPopup::Open();
    onClose = {};
    Rebuild();
    FocusItems();
    return true;
}

void UIPopupReceivedReward::FocusItems() {
    // The same list object serves each opening, so a scroll offset from the last one would
    // otherwise remain.
    if (RectTransform* list = listParentTransform.get()) list->anchoredPosition.y = 0;
}

void UIPopupReceivedReward::OpenWithValues(const PostRewardListModel& received) {
    std::vector<RewardModel> rewards;
    for (const PostRewardModel& item : received.ItemList) {
        RewardModel& reward = rewards.emplace_back();
        reward.ItemId = item.ItemId;
        reward.Count = BigInteger(item.Count);
    }
    OpenWithValues(rewards);
}

void UIPopupReceivedReward::OpenWithValues(const std::string& itemId, const std::string& count, std::function<void()> close) {
    UIPopup::Open();
    // Stored before the list parent is checked, so the callback still runs on closing when no row
    // could be made.
    onClose = std::move(close);
    if (!listParentTransform) return;
    for (const auto& child : listParentTransform->gameObject().children())
        if (child->GetComponent<ListItemReceivedReward>()) engine::Destroy(*child);
    // The count text is used as given, with no test for zero: "0" appears for a plain item, while
    // a rune or scroll line leaves it out.
    AddRow().UpdateEntity(itemId, count);
    FocusItems();
}

// The base Open is not called, so the popup does not appear through this path.
void UIPopupReceivedReward::Open() { Debug::LogWarning("UIPopupReceivedReward shouldn't be open without parameters"); }

void UIPopupReceivedReward::Close() {
    // A refused close keeps onClose in place for the next attempt.
    if (!CanClose()) return;
    UIPopup::Close();
    // The callback is taken out of the member before it runs. It can then reopen this popup with a
    // new callback without that one being lost, and it does not run a second time on a later
    // close.
    if (auto then = std::exchange(onClose, {})) then();
}

} // namespace game
