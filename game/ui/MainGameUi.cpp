#include "game/ui/MainGameUi.h"
#include "game/ui/reward/RewardScreens.h"

#include <map>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/common/AspectRatioModifier.h"
#include "game/ui/main/MainScreenWidgets.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupAdsReward.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/popup/UIPopupCurrency.h"
#include "game/ui/popup/UIPopupGenericInfo.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/popup/Whitecard.h"
#include "game/ui/mail/MailScreens.h"
#include "game/ui/modes/ModeScreens.h"
#include "game/ui/chat/UIPopupChat.h"
#include "game/ui/guild/UIPopupGuild.h"
#include "game/ui/guild/UIPopupRanking.h"
#include "game/ui/shop/ListItemCurrency.h"
#include "game/outgame/OutgameShop.h"
#include "game/ui/shop/UIPopupPreview.h"
#include "game/ui/shop/UIPopupShop.h"
#include "game/ui/sidemodes/SideModeScreens.h"
#include "game/ui/worldinfo/WorldInfoScreens.h"
#include "game/ui/shop/UIPopupTimePackage.h"
#include "game/ui/account/UIPopupGDPR.h"
#include "game/ui/account/UIPopupNicknameChange.h"
#include "game/ui/account/UIPopupNicknameCreate.h"
#include "game/ui/option/AccountScreens.h"
#include "game/ui/account/UIPopupOpening.h"
#include "game/ui/account/UIPopupSelectAuthMethod.h"
#include "game/ui/account/UIPopupTermsAndPrivacy.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/raid/RaidScreens.h"
#include "game/ui/growth/GrowthScreens.h"
#include "game/ui/knightroad/KnightRoadScreens.h"
#include "game/ui/event/EventScreens.h"
#include "game/ui/summon/SummonScreens.h"
#include "game/ui/gear/GearScreens.h"
#include "game/ui/rune/RuneScreens.h"
#include "game/ui/titles/TitleScreens.h"
#include "game/ui/gear/WingScreens.h"
#include "game/ui/pet/PetScreens.h"
#include "game/ui/orb/OrbScreens.h"
#include "game/ui/view/UIViewFade.h"
#include "game/ui/view/UIViewLoadingInitial.h"
#include "game/ui/view/UIViewPowerSaving.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using namespace engine::ui;
using namespace game::layout;

// ---- layout --------------------------------------------------------------------------------------------
// Canvases of the main scene, bottom to top. The overlays start hidden. The chat panel has a layer of its
// own between the main screen and the popups: it stays beside the battle, under every popup.
struct CanvasSpec {
    const char* name;
    int sortOrder;
    bool shown;
};
constexpr CanvasSpec kCanvases[] = {
    {"Main Canvas", 0, true},
    {"Chat Canvas", 5, true},
    {"Popup Canvas", 10, true},
    {"Power Saving Canvas", 20, false},
    {"Fade Canvas", 30, false},
    {"Loading Canvas", 40, false},
    {"Loading Initial Canvas", 45, false},
    {"Popup Canvas Over Loading", 50, true},
};

constexpr Vector2 kAlertSize{900, 480};
constexpr Vector2 kInfoSize{1100, 760};
constexpr Vector2 kToastSize{1000, 110};
constexpr Vector2 kCurrencyRowSize{1000, 150};

// The icons of the UI atlas (the currency icons and the popup art).
const std::vector<std::string>& AtlasSprites() {
    static const std::vector<std::string> names = {
        "icon_gold", "icon_gem", "icon_feather", "icon_rune_powder", "icon_rune_dust", "icon_key_of_angel",
        "icon_heart", "icon_enhance_stone",
        "icon_latent_ability_stone", "icon_key_gold", "icon_key_silver", "icon_sky_stone", "icon_key_bronze",
        "icon_sky_ember", "icon_echo_stone", "icon_guild_token", "icon_raid_ticket", "scrollWeapon",
        "scrollClass", "scrollMercenary"};
    return names;
}

// The pictures of the live events the title data names ("game_event": each event's symbol and banner).
const std::vector<std::string>& EventSprites() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const char* kind : {"kill", "slot", "dice", "stack", "bingo", "pass"}) {
            out.push_back(std::string("Currency/event_symbol_") + kind);
            out.push_back(std::string("Thumbnails/event_bg_") + kind);
        }
        return out;
    }();
    return names;
}

// ---- building blocks ----------------------------------------------------------------------------------
/// A vertical scroll view of the popup's width under `parent`; its content rectangle (anchored at the top,
/// `contentHeight` tall) is the view's child, so the focus routine finds the view as the content's parent.
ScrollRect& VerticalScrollView(SceneObject* parent, float contentHeight) {
    RectTransform& view = Box("Scroll View", parent, {1000, 520}, {0, -10});
    TakePointer(view);
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    view.gameObject().AddComponent<RectMask2D>();
    RectTransform& content = Box("Content", &view.gameObject(), {1000, 520});
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, contentHeight};
    scroll.content = engine::Ref<RectTransform>(content);
    scroll.horizontal = false;
    return scroll;
}

/// An "OK" button at the bottom of a popup that closes it.
void AddCloseButton(UIPopup& popup) {
    CloseButton(popup, {0, -320}, UiText("button_common_ok"), kButtonSize);
}

// ---- templates ----------------------------------------------------------------------------------------
SceneObject& BuildPopupBack() {
    RectTransform& root = FullScreen(UIPopup::kBackgroundTemplate, nullptr);
    Fill(root, kDim); // takes the touches meant for what lies below
    return root.gameObject();
}

SceneObject& BuildWhitecard() {
    RectTransform& root = FullScreen(UIPopup::kWhitecardTemplate, nullptr);
    Image& image = Fill(root, Color::white());
    image.raycastTarget = false;
    root.gameObject().AddComponent<Whitecard>().imageToUse = engine::Ref<Image>(image);
    return root.gameObject();
}

SceneObject& BuildAlert(bool twoButtons) {
    RectTransform& root = Box(twoButtons ? "Alert 2 Popup" : "Alert 1 Popup", nullptr, kAlertSize);
    Fill(root, kPanel);
    SceneObject* o = &root.gameObject();
    auto& alert = o->AddComponent<UIPopupAlert>();
    alert.contentText = engine::Ref<Text>(Label("Content Text", o, {820, 280}, {0, 60}, 40));

    Text* label = nullptr;
    Button& accept = LabelledButton("Accept Button", o, {twoButtons ? 180.0f : 0.0f, -160}, label);
    alert.acceptButtonText = engine::Ref<Text>(label);
    accept.onClick.AddListener(alert, [&alert] { alert.OnAcceptButton(); });
    if (twoButtons) {
        Button& cancel = LabelledButton("Cancel Button", o, {-180, -160}, label);
        alert.cancelButtonText = engine::Ref<Text>(label);
        cancel.onClick.AddListener(alert, [&alert] { alert.OnCancelButton(); });
    }
    return *o;
}

// A currency line: icon at the left, name and amount over how it is obtained and where it is used.
SceneObject& BuildCurrencyRow() {
    RectTransform& root = Box(UIPopupCurrency::kRowTemplate, nullptr, kCurrencyRowSize);
    Fill(root, {0.18f, 0.18f, 0.24f, 1});
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemCurrency>();
    RectTransform& icon = Box("Icon", o, {110, 110}, {-430, 0});
    row.icon = engine::Ref<Image>(Fill(icon, Color::white()));
    row.nameText = engine::Ref<Text>(Label("Name Text", o, {420, 60}, {-130, 40}, 38, TextAnchor::MiddleLeft));
    row.valueText = engine::Ref<Text>(Label("Value Text", o, {360, 60}, {300, 40}, 38, TextAnchor::MiddleRight));
    row.acquisitionText =
        engine::Ref<Text>(Label("Acquisition Text", o, {420, 60}, {-130, -30}, 28, TextAnchor::MiddleLeft));
    row.locationText =
        engine::Ref<Text>(Label("Location Text", o, {360, 60}, {300, -30}, 28, TextAnchor::MiddleRight));
    return *o;
}

// ---- scene objects ------------------------------------------------------------------------------------
UIPopupToast& BuildToast(const std::string& name, SceneObject* canvas) {
    RectTransform& root = Box(name, canvas, kToastSize, {0, -300});
    Fill(root, {0, 0, 0, 0.8f}).raycastTarget = false;
    SceneObject* o = &root.gameObject();
    auto& toast = o->AddComponent<UIPopupToast>();
    toast.addBackground = false;
    toast.canvasGroup = engine::Ref<CanvasGroup>(o->AddComponent<CanvasGroup>());
    toast.canvasGroup->blocksRaycasts = false;
    toast.toastText = engine::Ref<Text>(Label("Toast Text", o, {960, 100}, {}, 38));
    o->SetActive(false);
    return toast;
}

UIPopupGenericInfo& BuildGenericInfo(SceneObject* canvas) {
    RectTransform& root = Box("Generic Info Popup", canvas, kInfoSize);
    Fill(root, kPanel);
    SceneObject* o = &root.gameObject();
    auto& popup = o->AddComponent<UIPopupGenericInfo>();
    popup.titleText = engine::Ref<Text>(Label("Title Text", o, {1000, 90}, {0, 320}, 48));

    ScrollRect& scroll = VerticalScrollView(o, 520);
    RectTransform& content = *scroll.content.get();
    popup.listParent = engine::Ref<RectTransform>(content);
    popup.contentText = engine::Ref<Text>(
        Label("Content Text", &content.gameObject(), {960, 520}, {0, -260}, 36, TextAnchor::UpperLeft));

    AddCloseButton(popup);
    o->SetActive(false);
    return popup;
}

UIPopupCurrency& BuildCurrencyPopup(SceneObject* canvas) {
    RectTransform& root = Box("Currency Popup", canvas, kInfoSize);
    Fill(root, kPanel);
    SceneObject* o = &root.gameObject();
    auto& popup = o->AddComponent<UIPopupCurrency>();
    Label("Title Text", o, {1000, 90}, {0, 320}, 48).SetText(UiText("title_currency"));

    ScrollRect& scroll = VerticalScrollView(o, kCurrencyRowSize.y * 18);
    RectTransform& content = *scroll.content.get();
    content.gameObject().AddComponent<VerticalLayoutGroup>();
    popup.scrollRect = engine::Ref<ScrollRect>(scroll);
    popup.listParentTransform = engine::Ref<RectTransform>(content);

    AddCloseButton(popup);
    o->SetActive(false);
    return popup;
}

UIPopupAdsReward& BuildAdsReward(SceneObject* canvas) {
    RectTransform& root = Box("Ads Reward Popup", canvas, kAlertSize);
    Fill(root, kPanel);
    SceneObject* o = &root.gameObject();
    auto& popup = o->AddComponent<UIPopupAdsReward>();
    popup._titleText = engine::Ref<Text>(Label("Title Text", o, {820, 80}, {0, 180}, 44));
    popup._contentText = engine::Ref<Text>(Label("Content Text", o, {820, 200}, {0, 30}, 38));
    Text* label = nullptr;
    Button& accept = LabelledButton("Accept Button", o, {180, -160}, label);
    popup._acceptButtonText = engine::Ref<Text>(label);
    accept.onClick.AddListener(popup, [&popup] { popup.OnAcceptButton(); });
    Button& cancel = LabelledButton("Cancel Button", o, {-180, -160}, label);
    popup._cancelButtonText = engine::Ref<Text>(label);
    cancel.onClick.AddListener(popup, [&popup] { popup.OnCancelButton(); });
    o->SetActive(false);
    return popup;
}

} // namespace

void RegisterPopupTemplates() {
    engine::Resources::RegisterTemplate(UIPopup::kBackgroundTemplate, BuildPopupBack);
    engine::Resources::RegisterTemplate(UIPopup::kWhitecardTemplate, BuildWhitecard);
    engine::Resources::RegisterTemplate(UIManager::kAlertPopup1, []() -> SceneObject& { return BuildAlert(false); });
    engine::Resources::RegisterTemplate(UIManager::kAlertPopup2, []() -> SceneObject& { return BuildAlert(true); });
    engine::Resources::RegisterTemplate(UIPopupCurrency::kRowTemplate, BuildCurrencyRow);
    Sprites::RegisterAtlas(SpriteAtlas("UI", AtlasSprites()));
    for (const std::string& sprite : EventSprites()) Sprites::Register(sprite);
}

void BuildMainGameUi() {
    RegisterPopupTemplates();
    SceneObject* popupCanvas = nullptr;
    SceneObject* overLoading = nullptr;
    std::map<std::string, SceneObject*, std::less<>> made;
    for (const CanvasSpec& spec : kCanvases) {
        RectTransform& rect = CreateUiObject(spec.name);
        SceneObject& object = rect.gameObject();
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortOrder = spec.sortOrder;
        object.AddComponent<CanvasScaler>();
        canvas.SetEnabled(spec.shown);
        if (std::string(spec.name) == UIManager::kPopupCanvas) popupCanvas = &object;
        if (std::string(spec.name) == UIManager::kPopupCanvasOverLoading) overLoading = &object;
        made[spec.name] = &object;
    }
    // the canvases follow the window's shape: a window narrower than 16:9 fits the layout by its width
    {
        SceneObject& holder = SceneObject::Create("Aspect Ratio Modifier");
        holder.SetActive(false);
        auto& ratio = holder.AddComponent<AspectRatioModifier>();
        for (const auto& [name, object] : made)
            if (auto* scaler = object->GetComponent<CanvasScaler>()) ratio.canvasScalers.emplace_back(*scaler);
        holder.SetActive(true);
    }

    SceneObject::Create("UI Manager").AddComponent<UIManager>();

    auto& controller = SceneObject::Create("Outgame Controller").AddComponent<OutgameController>();
    controller.uiPopupGenericInfo = engine::Ref<UIPopupGenericInfo>(BuildGenericInfo(popupCanvas));
    controller.uiPopupAdsReward = engine::Ref<UIPopupAdsReward>(BuildAdsReward(popupCanvas));
    controller.uiPopupCurrency = engine::Ref<UIPopupCurrency>(BuildCurrencyPopup(popupCanvas));
    controller.uiPopupToast = engine::Ref<UIPopupToast>(BuildToast("Toast Popup", popupCanvas));
    BuildMailScreens(*popupCanvas);
    controller.uiPopupToastInOverFade = engine::Ref<UIPopupToast>(BuildToast("Toast Popup Over Fade", overLoading));

    // Uncovered here; the main scene covers it for its sign-in, and the stage battle's first start fades
    // in from black.
    controller.uiViewFade = engine::Ref<UIViewFade>(BuildUIViewFade(*made[UIViewFade::kCanvas], false));
    controller.uiViewPowerSaving = engine::Ref<UIViewPowerSaving>(BuildUIViewPowerSaving(*made[UIViewPowerSaving::kCanvas]));
    UIViewMain& mainView = BuildUIViewMain(*made[UIViewPowerSaving::kMainCanvas]);
    BuildRewardScreens(controller.gameObject(), *popupCanvas, mainView);
    controller.uiViewOutgameLoadingInitial =
        engine::Ref<UIViewLoadingInitial>(BuildUIViewLoadingInitial(*made[UIViewLoadingInitial::kCanvas]));

    // the sign-in's screens and the first name stand over its loading screen; the re-login and the name
    // change over the main screen
    controller.uiPopupSelectAuthMethod =
        engine::Ref<UIPopupSelectAuthMethod>(BuildUIPopupSelectAuthMethod(*overLoading, false));
    controller.uiPopupTermsAndPrivacy = engine::Ref<UIPopupTermsAndPrivacy>(BuildUIPopupTermsAndPrivacy(*overLoading));
    controller.uiPopupGDPR = engine::Ref<UIPopupGDPR>(BuildUIPopupGDPR(*overLoading));
    controller.uiPopupOpening = engine::Ref<UIPopupOpening>(BuildUIPopupOpening(*overLoading));
    controller.uiPopupSelectAuthMethodRelogin =
        engine::Ref<UIPopupSelectAuthMethod>(BuildUIPopupSelectAuthMethod(*popupCanvas, true));
    controller.uiPopupNicknameCreate = engine::Ref<UIPopupNicknameCreate>(BuildUIPopupNicknameCreate(*overLoading));
    controller.uiPopupNicknameChange = engine::Ref<UIPopupNicknameChange>(BuildUIPopupNicknameChange(*popupCanvas));
    // the shop's screens
    OutgameShop::uiPopupShop = engine::Ref<UIPopupShop>(BuildUIPopupShop(*popupCanvas));
    OutgameShop::uiPopupTimePackage = engine::Ref<UIPopupTimePackage>(BuildUIPopupTimePackage(*popupCanvas));
    OutgameShop::uiPopupPreview = engine::Ref<UIPopupPreview>(BuildUIPopupPreview(*popupCanvas));
    BuildAccountScreens(controller, *popupCanvas, *overLoading);
    BuildModeScreens(*popupCanvas, mainView);
    // the rune dungeon, purgatory and fallen-angel lobbies
    BuildSideModeScreens(controller.gameObject(), *popupCanvas, &mainView);
    BuildWorldInfoScreens(*popupCanvas, mainView); // the world information from the stage bar
    // the chat, guild and ranking screens
    BuildChatScreens(controller, *made["Chat Canvas"], *popupCanvas);
    BuildGuildScreens(*popupCanvas);
    BuildUIPopupRanking(*popupCanvas);
    // the raid lobby, its ticket purchase and the raid button
    BuildRaidScreens(controller, *popupCanvas, mainView);
    // the upgrade, stat breakdown and achievement screens with their main-screen buttons
    BuildGrowthScreens(*popupCanvas, mainView);
    BuildSummonScreens(*popupCanvas, mainView); // the summon screens and the summon button
    BuildKnightRoadScreens(*popupCanvas, mainView); // the knight road's three screens and its button
    BuildGearScreens(controller, *popupCanvas, mainView); // the equipment, echo and enchant screens
    BuildRuneScreens(*popupCanvas, mainView); // the rune screen, its auto-merge dialog and the rune button
    BuildPetScreens(*popupCanvas, mainView); // the pet screen and the pet button
    BuildOrbScreens(*popupCanvas, mainView); // the orb screen and the orb button
    BuildMainScreenWidgets(mainView); // the zoom toggle, the idle buffs' offers, the battle buttons' gates
    BuildEventScreens(*popupCanvas, mainView); // the live events' screens and their main-screen buttons
    BuildTitleScreens(*popupCanvas, mainView); // the naming titles, their TITLE button and the guide widget
    BuildWingScreens(*popupCanvas, mainView); // the wing, costume and accessory screens and their buttons
}

} // namespace game
