#include "game/ui/reward/UIPopupReceivedReward.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/Debug.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::ui::RectTransform;
using engine::ui::Text;

void ListItemReceivedReward::UpdateEntity(const std::string& itemId, const std::string& itemCount) {
    const std::string name = TableText(LanguageDataType::ENTITY, itemId);
    SetLabel(itemNameText, name.empty() ? itemId : name);
    SetLabel(itemCountText, itemCount);
}

ListItemReceivedReward& UIPopupReceivedReward::AddRow() {
    RectTransform& root = Box("Received Reward Item", &listParentTransform->gameObject(), {700, 70});
    Fill(root, {0.2f, 0.22f, 0.3f, 1});
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemReceivedReward>();
    row.itemNameText = engine::Ref<Text>(Label("Item Text", o, {420, 60}, {-130, 0}, 30, engine::ui::TextAnchor::MiddleLeft));
    row.itemCountText = engine::Ref<Text>(Label("Count Text", o, {250, 60}, {210, 0}, 30, engine::ui::TextAnchor::MiddleRight));
    return row;
}

void UIPopupReceivedReward::Rebuild() {
    if (!listParentTransform) return;
    for (const auto& child : listParentTransform->gameObject().children())
        if (child->GetComponent<ListItemReceivedReward>()) engine::Destroy(*child);
    const LanguageManager* language = LanguageManager::Instance();
    for (const RewardModel& reward : receivedInfo.ItemList) {
        if (reward.Count.IsZero()) continue;
        AddRow().UpdateEntity(reward.ItemId.value_or(""),
                              language ? language->NumberToString(reward.Count) : reward.Count.ToString());
    }
}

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
    onClose = {};
    receivedInfo.ItemList = rewards;
    Rebuild();
}

void UIPopupReceivedReward::OpenWithValues(const std::string& itemId, const std::string& count, std::function<void()> close) {
    UIPopup::Open();
    onClose = std::move(close);
    if (!listParentTransform) return;
    for (const auto& child : listParentTransform->gameObject().children())
        if (child->GetComponent<ListItemReceivedReward>()) engine::Destroy(*child);
    AddRow().UpdateEntity(itemId, count);
}

void UIPopupReceivedReward::Open() { Debug::LogWarning("UIPopupReceivedReward shouldn't be open without parameters"); }

void UIPopupReceivedReward::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (auto then = std::exchange(onClose, {})) then();
}

} // namespace game
