/*
 * Switches canvases on and off by object name, builds alerts from templates and maps item types to
 * atlas sprites. The canvas and alert methods share FindScreen, which caches references by name
 * and searches the scene again once a cached object is gone. ShowAlertLocalized resolves the text
 * and passes it to ShowAlert, which creates the popup and gives it both callbacks. The sprite
 * lookups use neither the scene nor that cache.
 */
#include "game/shell/UIManager.h"

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/MonoSingleton.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupAlert.h"

namespace game {

namespace {

void WarnMissing(const std::string& name) {
    // the message keeps its historical wording, missing space included
    Debug::LogWarning("The canvas with name of " + name + "isn't exist.");
}

// Passes a null screen through, so callers need one test for both a missing object and an object
// without a Canvas.
engine::ui::Canvas* CanvasOf(engine::SceneObject* screen) {
    return screen ? screen->GetComponent<engine::ui::Canvas>() : nullptr;
}

} // namespace

UIManager* UIManager::Instance() { return SceneInstance<UIManager>::Instance(); }

engine::SceneObject* UIManager::FindScreen(const std::string& name) {
    auto it = screens.find(name);
    if (it != screens.end())
        if (engine::SceneObject* cached = it->second.get()) return cached;
    engine::SceneObject* found = engine::SceneObject::Find(name);
    // A failed search is stored as an empty reference, which does not count as a hit: the next
    // call searches again, so a screen loaded later is still found.
    screens[name] = engine::Ref<engine::SceneObject>(found);
    if (!found) WarnMissing(name);
    return found;
}

// Only the Canvas component is switched on; this method does not touch the object's own active
// state.
void UIManager::ShowCanvas(const std::string& name) {
    if (engine::ui::Canvas* canvas = CanvasOf(FindScreen(name)))
        canvas->SetEnabled(true);
    else
        WarnMissing(name);
}

void UIManager::HideCanvas(const std::string& name) {
    if (engine::ui::Canvas* canvas = CanvasOf(FindScreen(name)))
        canvas->SetEnabled(false);
    else
        WarnMissing(name);
}

// False means either a disabled canvas or none at all; the warning in the log tells the two apart.
bool UIManager::IsShowCanvas(const std::string& name) {
    if (engine::ui::Canvas* canvas = CanvasOf(FindScreen(name))) return canvas->enabled();
    WarnMissing(name);
    return false;
}

void UIManager::ShowAlert(const std::string& text, Action onSuccess, Action onCancel, bool isOverFade,
                          bool showYesNo) {
    engine::SceneObject* parent = FindScreen(isOverFade ? kPopupCanvasOverLoading : kPopupCanvas);
    if (!parent) return;
    // Whether onCancel holds a function decides the template, not showYesNo. The choice must come
    // before onCancel is moved into the popup below.
    const std::string& path = onCancel ? alertPopup2 : alertPopup1;
    engine::SceneObject* made = engine::Resources::Instantiate(path, parent);
    if (!made) return;
    auto* alert = made->GetComponent<UIPopupAlert>();
    if (!alert) {
        Debug::LogError("The alert template " + path + " has no UIPopupAlert.");
        // The instance is already attached to the popup canvas, so it is removed rather than left
        // there without its text and callbacks.
        engine::Destroy(*made);
        return;
    }
    alert->OpenWithValues(text, showYesNo, std::move(onSuccess), std::move(onCancel));
}

void UIManager::ShowAlertLocalized(const std::string& key, Action onSuccess, Action onCancel, bool isOverFade,
                                   bool showYesNo, int addErrorCode) {
    std::string text = LocalizedOrKey(key);
    // Zero means no code; 190 adds "CODE: 190" directly to the end of the text.
    if (addErrorCode != 0) text += Format("CODE: {0}", addErrorCode);
    ShowAlert(text, std::move(onSuccess), std::move(onCancel), isOverFade, showYesNo);
}

// Clears the attack and move touches, the chosen skill and the boss flag. MoveDestination keeps
// its last value, so it has meaning only together with the move flag, and the auto, speed and
// camera settings stay as they are.
void UIManager::ResetInputValues() {
    IsTouchedForAttackRecently = false;
    SelectedSkillIndex = 0;
    IsTouchedForMoveRecently = false;
    NeedUIForBoss = false;
}

std::optional<engine::ui::Sprite> UIManager::GetSprite(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    // The atlas is looked up by its current name on each call, so a change of uiAtlas takes effect
    // at the next lookup.
    const engine::ui::SpriteAtlas* atlas = engine::ui::Sprites::FindAtlas(uiAtlas);
    if (!atlas) return std::nullopt;
    return atlas->GetSprite(name);
}

// Goes through the icon name: GOLD becomes "icon_gold", which the overload above looks up in the
// atlas.
std::optional<engine::ui::Sprite> UIManager::GetSprite(GameItemType itemType) const {
    std::string_view icon = CurrencyIconName(itemType);
    if (icon.empty()) return std::nullopt;
    return GetSprite(icon);
}

// The views point at string literals and stay valid for the whole run. Icon names do not always
// follow the type's name (RUNEDUST uses "icon_rune_powder"), so they cannot be derived from it. A
// type without a case here gets an empty name, and GetSprite then returns no sprite.
std::string_view UIManager::CurrencyIconName(GameItemType itemType) {
    switch (itemType) {
    case GameItemType::GOLD: return "icon_gold";
    case GameItemType::GEM: return "icon_gem";
    case GameItemType::FEATHER: return "icon_feather";
    case GameItemType::RUNEDUST: return "icon_rune_powder";
    case GameItemType::HEART: return "icon_heart";
    case GameItemType::ENHANCE_STONE: return "icon_enhance_stone";
    case GameItemType::LATENT_ABILITY_STONE: return "icon_latent_ability_stone";
    case GameItemType::VIP: return "icon_key_gold";
    case GameItemType::KEY_OF_ANGEL: return "icon_key_silver";
    case GameItemType::SKY_STONE: return "icon_sky_stone";
    case GameItemType::KEY_OF_URIEL: return "icon_key_bronze";
    case GameItemType::SKY_EMBER: return "icon_sky_ember";
    case GameItemType::ECHO_STONE: return "icon_echo_stone";
    case GameItemType::GUILD_TOKEN: return "icon_guild_token";
    case GameItemType::RAID_TICKET: return "icon_raid_ticket";
    case GameItemType::ENCHANT_SCROLL_WEAPON: return "scrollWeapon";
    case GameItemType::ENCHANT_SCROLL_CLASS: return "scrollClass";
    case GameItemType::ENCHANT_SCROLL_MERCENARY: return "scrollMercenary";
    default: return {};
    }
}

} // namespace game
