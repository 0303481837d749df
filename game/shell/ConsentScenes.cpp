/*
 * Builds the first scene and the two consent scenes in code and registers the builders under their
 * scene names. Small helpers create the widgets: Panel places a rectangle, Label and Button build
 * on it, and Row combines them into one consent line. A builder adds the scene component first,
 * then binds the buttons to its methods and stores the created objects in its fields, so the
 * component receives clicks and holds the check marks it works with.
 */
#include "game/shell/ConsentScenes.h"

#include <functional>
#include <string>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/AgreeManager.h"
#include "game/shell/AgreeNotificationScene.h"
#include "game/shell/AgreeScene.h"
#include "game/shell/MainController.h"

namespace game {

namespace {

using engine::Vector2;
namespace ui = engine::ui;

// --- layout of the consent scenes (canvas units of the 1920 x 1080 reference; y from the centre)
//
//  AgreeNotificationScene                     AgreeScene
//   Title          "{title} 이용 동의"          Title, and the service and personal rows as on the left
//   RowService     check + label + "보기"        AgreeAllButton "전체 동의"
//   RowPersonal    check + label + "보기"
//   RowNotification       check + label
//   RowNightNotification  check + label
//   StartButton    "시작하기"
//   DetailNotification (over everything, hidden): NoticeText, OkButton "확인"
struct RowLayout {
    const char* name;
    const char* label;
    // Centre of the row. The four rows lie 120 apart and are 100 high, which leaves a gap of 20
    // between neighbours.
    float y;
    // When false, Row builds no detail button and the detail callback passed to it is dropped.
    bool hasDetail;
};
constexpr RowLayout kServiceRow{"RowService", "서비스 이용약관 동의 (필수)", 220, true};
constexpr RowLayout kPersonalRow{"RowPersonal", "개인정보 수집 및 이용 동의 (필수)", 100, true};
constexpr RowLayout kNotificationRow{"RowNotification", "광고성 푸시 알람 수신 동의 (선택)", -20, false};
constexpr RowLayout kNightRow{"RowNightNotification", "야간 푸시 알람 수신 동의 (선택)", -140, false};
constexpr float kTitleY = 380;
// Shared by the start button and the agree-all button. At 120 high its top edge is at -270, below
// the lowest row, which ends at -190.
constexpr float kStartY = -330;
constexpr Vector2 kRowSize{1100, 100};
constexpr Vector2 kCheckSize{90, 90};
constexpr Vector2 kDetailSize{160, 80};
constexpr Vector2 kStartSize{500, 120};
constexpr Vector2 kNoticeSize{1000, 520};

// Every other widget helper here starts from this one; the caller adds components to the returned
// rectangle's object.
ui::RectTransform& Panel(engine::SceneObject& parent, const std::string& name, Vector2 pos, Vector2 size) {
    auto& rt = ui::CreateUiObject(name, &parent);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

ui::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text, Vector2 pos,
                Vector2 size, engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter) {
    auto& rt = Panel(parent, name, pos, size);
    auto& label = rt.gameObject().AddComponent<ui::Text>();
    label.text = text;
    label.alignment = alignment;
    return label;
}

ui::Button& Button(engine::SceneObject& parent, const std::string& name, const std::string& text, Vector2 pos,
                   Vector2 size, std::function<void()> onClick) {
    auto& rt = Panel(parent, name, pos, size);
    auto& image = rt.gameObject().AddComponent<ui::Image>();
    auto& button = rt.gameObject().AddComponent<ui::Button>();
    // The button needs a graphic on the same object, so the image is added first and then linked
    // as its target.
    button.targetGraphic = &image;
    button.onClick.AddListener(std::move(onClick));
    // The toggles pass an empty text and so get no child label; otherwise the label fills the
    // whole button.
    if (!text.empty()) Label(rt.gameObject(), "Label", text, {}, size);
    return button;
}

engine::SceneObject& CanvasRoot(const std::string& name) {
    // Asked for before the canvas exists, so both consent scenes have an event system for their
    // buttons.
    ui::EventSystem::Ensure();
    auto& rt = ui::CreateUiObject(name);
    rt.gameObject().AddComponent<ui::Canvas>();
    return rt.gameObject();
}

/// One consent row: its toggle button (with the check mark inside, hidden), the label and, for the two
/// policies, the button that opens the page. Returns the check mark.
engine::SceneObject& Row(engine::SceneObject& parent, const RowLayout& row, std::function<void()> toggle,
                         std::function<void()> detail) {
    auto& rt = Panel(parent, row.name, {0, row.y}, kRowSize);
    // Puts the check box flush with the row's left edge: -550 + 45 = -505 from the row's centre.
    float left = -kRowSize.x / 2 + kCheckSize.x / 2;
    auto& check = Button(rt.gameObject(), "Toggle", "", {left, 0}, kCheckSize, std::move(toggle));
    // The mark is a child of the toggle, centred in it at 70 percent of its size, 63 x 63.
    auto& mark = Panel(check.gameObject(), "Check", {}, kCheckSize * 0.7f);
    mark.gameObject().AddComponent<ui::Image>().color = engine::Color(0.35f, 0.85f, 0.45f, 1);
    // Starts hidden, so a new row reads as not agreed. The caller must keep the returned object,
    // as it is the handle for showing the mark.
    mark.gameObject().SetActive(false);
    // The text box is 700 wide around x = 60, so the left-aligned text begins at -290, clear of
    // the check box that ends at -460.
    Label(rt.gameObject(), "Label", row.label, {60, 0}, {kRowSize.x - 400, kRowSize.y},
          engine::ui::TextAnchor::MiddleLeft);
    // The detail button sits flush with the right edge: its centre is at 550 - 80 = 470.
    if (row.hasDetail)
        Button(rt.gameObject(), "Detail", "보기", {kRowSize.x / 2 - kDetailSize.x / 2, 0}, kDetailSize,
               std::move(detail));
    return mark.gameObject();
}

// The controller is the whole content of this scene; it gets no canvas or widgets here.
void BuildIntro(engine::Scene&) {
    auto& root = engine::SceneObject::Create("MainController");
    root.AddComponent<MainController>();
}

void BuildAgreeNotificationScene(engine::Scene&) {
    auto& canvas = CanvasRoot("Agree Canvas");
    auto& scene = canvas.AddComponent<AgreeNotificationScene>();
    // Callbacks hold this reference instead of a raw pointer, so a click that arrives after the
    // component is destroyed does nothing.
    engine::Ref<AgreeNotificationScene> self(scene);
    // Wraps a member function of the scene component as a plain callback. The reference is
    // resolved at each click, not when the button is built.
    auto call = [self](void (AgreeNotificationScene::*handler)()) {
        return [self, handler] {
            if (auto* s = self.get()) (s->*handler)();
        };
    };
    // The title is read once, while the scene is built; a later change of the name does not reach
    // this label.
    Label(canvas, "Title", AgreeManager::Instance()->TitleName() + " 이용 동의", {0, kTitleY}, {1200, 100});
    scene._imgAgreeService = &Row(canvas, kServiceRow, call(&AgreeNotificationScene::agreeService),
                                  call(&AgreeNotificationScene::showServiceDetail));
    scene._imgAgreePersonal = &Row(canvas, kPersonalRow, call(&AgreeNotificationScene::agreePersonal),
                                   call(&AgreeNotificationScene::showPersonalDetail));
    // This row and the next have no detail page, so the empty callback is never attached to a
    // button.
    scene._imgAgreeNotification =
        &Row(canvas, kNotificationRow, call(&AgreeNotificationScene::agreeNotification), {});
    scene._imgAgreeNightTimeNotification =
        &Row(canvas, kNightRow, call(&AgreeNotificationScene::agreeNightTimeNotification), {});
    Button(canvas, "StartButton", "시작하기", {0, kStartY}, kStartSize,
           call(&AgreeNotificationScene::StartBtn));

    // The notice is created after the rows and the start button, and its own text and button are
    // children of it, so one SetActive call shows or hides them together.
    auto& notice = Panel(canvas, "DetailNotification", {}, kNoticeSize);
    notice.gameObject().AddComponent<ui::Image>().color = engine::Color(0.1f, 0.1f, 0.1f, 0.95f);
    auto& text = Label(notice.gameObject(), "NoticeText", "", {0, 60}, {kNoticeSize.x - 80, 300});
    Button(notice.gameObject(), "OkButton", "확인", {0, -170}, {360, 110},
           call(&AgreeNotificationScene::OkBtn));
    engine::Ref<ui::Text> textRef(text);
    // Lets the scene component change the notice without knowing the text widget; once the widget
    // is gone, the call has no effect.
    scene.setDetailText = [textRef](const std::string& value) {
        if (auto* t = textRef.get()) t->SetText(value);
    };
    scene._goDetailNotification = &notice.gameObject();
    // Hidden last, after its children are built and the component has received the object it needs
    // to show it again.
    notice.gameObject().SetActive(false);
}

void BuildAgreeScene(engine::Scene&) {
    auto& canvas = CanvasRoot("Agree Canvas");
    auto& scene = canvas.AddComponent<AgreeScene>();
    engine::Ref<AgreeScene> self(scene);
    // Same wrapper as in the other builder, typed for this scene's component.
    auto call = [self](void (AgreeScene::*handler)()) {
        return [self, handler] {
            if (auto* s = self.get()) (s->*handler)();
        };
    };
    Label(canvas, "Title", AgreeManager::Instance()->TitleName() + " 이용 동의", {0, kTitleY}, {1200, 100});
    // The two policy handlers are passed directly, without the wrapper: they are static, so they
    // need no live scene component.
    scene._imgAgreeService =
        &Row(canvas, kServiceRow, call(&AgreeScene::agreeService), &AgreeManager::clickServicePolicy);
    scene._imgAgreePersonal =
        &Row(canvas, kPersonalRow, call(&AgreeScene::agreePersonal), &AgreeManager::clickPersonalPolicy);
    // Takes the place and size of the other scene's start button, so the main button does not move
    // between the two layouts.
    Button(canvas, "AgreeAllButton", "전체 동의", {0, kStartY}, kStartSize, call(&AgreeScene::agreeAll));
}

} // namespace

// The names come from the classes that own them, so a load by one of those constants finds its
// builder. Call this before the first such load.
void RegisterConsentScenes() {
    engine::SceneManager::Register(MainController::FirstSceneName, BuildIntro);
    engine::SceneManager::Register(AgreeManager::AgreeNotificationSceneName, BuildAgreeNotificationScene);
    engine::SceneManager::Register(AgreeManager::AgreeSceneName, BuildAgreeScene);
}

} // namespace game
