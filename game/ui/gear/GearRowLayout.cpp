/*
 * Builds the rows of the gear and relic screens in code, along with the scrolling lists. The two
 * row builders create the child objects, store references to them in the row's fields and tie the
 * buttons to the row's click methods. Most texts are only created here, without content, so the
 * row has to fill them afterwards. VerticalScroll makes a clipped view with a content box that
 * hangs from its top, and RecycledList adds the list adapter to that view.
 */
#include "game/ui/gear/GearRowLayout.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/ListItemEquipment.h"
#include "game/ui/list/ScrollViewAdapter.h"

namespace game::gear {

using namespace layout;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// a row of 1560 x 160, left to right: icon (120) with the grade above and the copies below it; name and
// level; stat; chance over the upgrade button; merge; equip (or the equipped mark); a lock cover over all
constexpr engine::Color kRowColor{0.18f, 0.18f, 0.24f, 1};
constexpr engine::Color kCover{0, 0, 0, 0.55f};
// Positions are measured from the centre of the row, so its 1560 units run from -780 to 780. The
// name takes -600 to -300, the stat -280 to 120, the upgrade button 140 to 380, merge 395 to 615
// and equip 620 to 780. Widening one column therefore means moving its neighbours.
constexpr Vector2 kNameSize{300, 100};
constexpr float kNameX = -450;
constexpr Vector2 kStatSize{400, 120};
constexpr float kStatX = -80;
constexpr Vector2 kChanceSize{260, 40};
// The button is placed at y -22 and covers -60 to 16, while the chance text at y 52 covers 32 to
// 72, so the two stack without touching inside the row's 160.
constexpr Vector2 kUpgradeSize{240, 76};
constexpr float kUpgradeX = 260;
constexpr Vector2 kMergeSize{220, 110};
constexpr float kMergeX = 505;
constexpr Vector2 kEquipSize{160, 90};
constexpr float kEquipX = 700;

// The cover is 8 units lower than the row, which leaves 4 free above and below. It takes no
// pointer events, so it only dims the row and does not block the buttons under it. Both builders
// add it last so that it lies over the other children.
engine::Ref<SceneObject> Cover(SceneObject* parent) {
    RectTransform& cover = Box("Lock Panel", parent, {kRowSize.x, kRowSize.y - 8});
    Fill(cover, kCover).raycastTarget = false;
    return engine::Ref<SceneObject>(cover.gameObject());
}

} // namespace

// With heartOnly the row must really be a ListItemMercenary, since the cast below is not checked.
// The click handlers keep the row's address, so pass the lasting row object and not a temporary
// copy.
void BuildGearRow(RectTransform& root, ListItemGear& row, bool heartOnly) {
    root.sizeDelta = kRowSize;
    Fill(root, kRowColor);
    SceneObject* o = &root.gameObject();
    row.icon = RefTo(Picture("Icon", o, kIcon, {kIconX, 0}));
    row.rankInfoText = RefTo(Caption("Rank Info Text", o, kIconCaption, {kIconX, kIconCaptionY}, 22));
    row.countInfoText = RefTo(Caption("Count Info Text", o, kIconCaption, {kIconX, -kIconCaptionY}, 22));
    row.nameAndLevelText = RefTo(Caption("Name And Level Text", o, kNameSize, {kNameX, 0}, 28, TextAnchor::MiddleLeft));
    row.statValueText = RefTo(Caption("Stat Value Text", o, kStatSize, {kStatX, 0}, 22, TextAnchor::MiddleLeft));
    RectTransform& chance = Box("Upgrade Chance Info", o, kChanceSize, {kUpgradeX, 52});
    row.upgradeChanceInfo = RefTo(chance.gameObject());
    row.upgradeChanceInfoText = RefTo(Caption("Text", &chance.gameObject(), kChanceSize, {}, 22));
    // Each KeptButton call points this at the label of the button just made, so the reference has
    // to be stored before the next call replaces it.
    Text* label = nullptr;
    if (heartOnly) {
        row.heartUpgradeButton = RefTo(KeptButton("Heart Upgrade Button", o, {kUpgradeX, -22}, kUpgradeSize, label, 26));
        row.requiredHeartAmountText = RefTo(*label);
        auto* mercenary = static_cast<ListItemMercenary*>(&row);
        row.heartUpgradeButton->onClick.AddListener(row, [mercenary] { mercenary->OnHeartUpgradeButtonClicked(); });
    } else {
        // The gold and gem buttons share one place and size, so they would overlap if both were
        // shown. A heartOnly row gets neither, and their fields stay unset.
        row.goldUpgradeButton = RefTo(KeptButton("Gold Upgrade Button", o, {kUpgradeX, -22}, kUpgradeSize, label, 26));
        row.requiredGoldAmountText = RefTo(*label);
        row.goldUpgradeButton->onClick.AddListener(row, [&row] { row.OnGoldUpgradeButtonClicked(); });
        row.gemUpgradeButton = RefTo(KeptButton("Gem Upgrade Button", o, {kUpgradeX, -22}, kUpgradeSize, label, 26));
        row.requiredGemAmountText = RefTo(*label);
        row.gemUpgradeButton->onClick.AddListener(row, [&row] { row.OnGemUpgradeButtonClicked(); });
    }
    row.mergeButton = RefTo(KeptButton("Merge Button", o, {kMergeX, 0}, kMergeSize, label, 22));
    row.mergeInfoText = RefTo(*label);
    row.mergeButton->onClick.AddListener(row, [&row] { row.OnMergeButtonClicked(); });
    row.equipButton = RefTo(TextButton("Equip Button", o, {kEquipX, 0}, UiText("button_equip"), kEquipSize));
    row.equipButton->onClick.AddListener(row, [&row] { row.OnEquipButtonClicked(); });
    // Despite its name this is a plain mark with no click handler. It fills the same rectangle as
    // the equip button, so the two are meant as alternatives.
    RectTransform& equipped = Box("Equiped Button", o, kEquipSize, {kEquipX, 0});
    Fill(equipped, {0.3f, 0.5f, 0.3f, 1}).raycastTarget = false;
    Caption("Text", &equipped.gameObject(), kEquipSize, {}, 26).SetText(UiText("button_equiped"));
    row.equipedButton = RefTo(equipped.gameObject());
    row.lockPanel = Cover(o);
}

void BuildRelicRow(RectTransform& root, ListItemRelicBase& row, const std::string& refundLabel) {
    root.sizeDelta = kRowSize;
    Fill(root, kRowColor);
    SceneObject* o = &root.gameObject();
    row.icon = RefTo(Picture("Icon", o, kIcon, {kIconX, 0}));
    row.countInfoText = RefTo(Caption("Count Info Text", o, kIconCaption, {kIconX, -kIconCaptionY}, 22));
    row.nameAndLevelText = RefTo(Caption("Name And Level Text", o, kNameSize, {kNameX, 0}, 28, TextAnchor::MiddleLeft));
    row.statValueText = RefTo(Caption("Stat Value Text", o, kStatSize, {kStatX, 0}, 22, TextAnchor::MiddleLeft));
    RectTransform& chance = Box("Upgrade Chance Info", o, kChanceSize, {kUpgradeX, 52});
    row.upgradeChanceInfo = RefTo(chance.gameObject());
    row.upgradeChanceInfoText = RefTo(Caption("Text", &chance.gameObject(), kChanceSize, {}, 22));
    Text* label = nullptr;
    // In a relic row merging takes the place the upgrade button has in a gear row, and the refund
    // button takes the merge place.
    row.mergeButton = RefTo(KeptButton("Merge Button", o, {kUpgradeX, -22}, kUpgradeSize, label, 26));
    row.requiredMergeAmountText = RefTo(*label);
    // The label makes room for the icon: inside a button from -120 to 120, the icon covers -98 to
    // -42 and the label -45 to 105. This must come before the refund button is made, as label then
    // points to that button's text.
    label->rectTransform()->anchoredPosition = {30, 0};
    label->rectTransform()->sizeDelta = {150, kUpgradeSize.y};
    row.mergeIcon = RefTo(Picture("Merge Icon", &row.mergeButton->gameObject(), {56, 56}, {-70, 0}));
    row.mergeButton->onClick.AddListener(row, [&row] { row.OnMergeButtonClicked(); });
    row.refundButton = RefTo(KeptButton("Refund Button", o, {kMergeX, 0}, kMergeSize, label, 22));
    row.refundButtonText = RefTo(*label);
    label->SetText(refundLabel);
    row.refundButton->onClick.AddListener(row, [&row] { row.OnRefundButtonClicked(); });
    row.lockPanel = Cover(o);
}

// Returns the content box, not the view; callers put their items into it and reach the view
// through its parent.
RectTransform& VerticalScroll(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position) {
    RectTransform& view = Box(name, parent, size, position);
    TakePointer(view);
    view.gameObject().AddComponent<engine::ui::RectMask2D>();
    RectTransform& content = Box("Content", &view.gameObject(), size);
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    // The anchors span the full width of the view, so the x here is added to that width and 0
    // means equally wide. Keeping the width given to Box would make a 1000 wide view hold content
    // of 2000. With the pivot at the top, a greater height extends the content downwards.
    content.sizeDelta = {0, size.y};
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll.content = engine::Ref<RectTransform>(content);
    scroll.horizontal = false;
    return content;
}

ScrollViewAdapter& RecycledList(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position) {
    RectTransform& content = VerticalScroll(name, parent, size, position);
    // The adapter goes on the view, the object that already carries the ScrollRect, and not on the
    // content returned above.
    auto& list = content.gameObject().parent()->AddComponent<ScrollViewAdapter>();
    list.spacing = 8;
    return list;
}

} // namespace game::gear
