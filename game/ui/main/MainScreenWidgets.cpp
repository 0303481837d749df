// Layout: the zoom toggle sits in the lower row left of SUMMON, above SHOP; each buff's advert button
// carries its two offers (the advert's label, or a gem price); ARENA and RAID pass through a restrictor
// that holds them while a boss challenge runs; the notice of a lost backend stands below the top bar.
#include "game/ui/main/MainScreenWidgets.h"

#include <utility>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/modes/CameraZoominButton.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/main/ButtonRestrictor.h"
#include "game/ui/main/ConnectionNotice.h"
#include "game/ui/main/InactiveBuffPane.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace layout;

constexpr Vector2 kZoomPosition{-490, -390};
constexpr Vector2 kZoomSize{140, 90};
constexpr Vector2 kNoticePosition{0, 315};
constexpr Vector2 kNoticeSize{640, 48};
constexpr const char* kBuffButtons[] = {"Atk Buff Pane/Atk Buff Button", "Gold Buff Pane/Gold Buff Button",
                                        "Speed Buff Pane/Speed Buff Button"};
// the buttons that leave the main scene for a battle: never while a boss challenge runs
constexpr const char* kModeButtons[] = {"Arena Button", "Raid Button"};

void AddZoomButton(UIViewMain& view) {
    ui::Text* label = nullptr;
    ui::Button& button = LabelledButton("Camera Zoom Button", &view.gameObject(), kZoomPosition, label, kZoomSize);
    label->fontSize = 28;
    label->raycastTarget = false;
    label->SetText("ZOOM");
    auto& zoom = button.gameObject().AddComponent<CameraZoominButton>();
    zoom._backgroud = engine::Ref<ui::Image>(*button.gameObject().GetComponent<ui::Image>());
    zoom._buttonText = engine::Ref<ui::Text>(*label);
    button.onClick.AddListener(zoom, [&zoom] { zoom.OnClick(); });
}

// The advert button's label is the advert offer; a gem price beside it is the other.
void AddBuffOffers(SceneObject& button) {
    SceneObject* advert = button.FindChild("Text");
    if (!advert) return;
    // wired while hidden: the pane picks its offer each time it shows
    const bool shown = button.activeSelf();
    button.SetActive(false);
    const Vector2 size = button.GetComponent<ui::RectTransform>()->sizeDelta;
    ui::RectTransform& gems = Box("Gem Offer", &button, size);
    ui::Text& price = Label("Gem Count Text", &gems.gameObject(), size, {}, 24);
    price.raycastTarget = false;
    auto& pane = button.AddComponent<InactiveBuffPane>();
    pane._adObject = engine::Ref<SceneObject>(*advert);
    pane._gemObject = engine::Ref<SceneObject>(gems.gameObject());
    pane._gemCount = engine::Ref<ui::Text>(price);
    button.SetActive(shown);
}

// The button's own actions move behind the restrictor, which runs them when its gates pass.
void Restrict(SceneObject& object) {
    auto* button = object.GetComponent<ui::Button>();
    if (!button) return;
    auto& restrictor = object.AddComponent<ButtonRestrictor>();
    std::swap(restrictor.onClick, button->onClick);
    button->onClick.AddListener(restrictor, [&restrictor] { restrictor.OnClick(); });
}

// Between the berserk gauge and the new-stage caption; shown only while the backend is lost.
void AddConnectionNotice(UIViewMain& view) {
    ui::RectTransform& panel = Box("Connection Notice", &view.gameObject(), kNoticeSize, kNoticePosition);
    Fill(panel, kDim).raycastTarget = false;
    ui::Text& text = Caption("Text", &panel.gameObject(), {kNoticeSize.x - 24, kNoticeSize.y}, {}, 26);
    auto& notice = view.gameObject().AddComponent<ConnectionNotice>();
    notice._panel = engine::Ref<SceneObject>(panel.gameObject());
    notice._text = engine::Ref<ui::Text>(text);
    panel.gameObject().SetActive(false);
}

} // namespace

void BuildMainScreenWidgets(UIViewMain& view) {
    AddZoomButton(view);
    AddConnectionNotice(view);
    for (const char* path : kBuffButtons)
        if (SceneObject* button = view.gameObject().FindChild(path)) AddBuffOffers(*button);
    for (const char* name : kModeButtons)
        if (SceneObject* button = view.gameObject().FindChild(name)) Restrict(*button);
}

} // namespace game
