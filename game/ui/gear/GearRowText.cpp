/*
 * Turns item ids, numbers and text keys into the strings a gear row shows, and switches its
 * widgets. Item names pass through Tail, D2 and EntityText in turn: the number is read from the
 * id, padded, and joined to a prefix to make the table key. The widget functions test their
 * reference first, so a row without a given widget can call them too.
 */
#include "game/ui/gear/GearRowText.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/UiText.h"

namespace game::gear {

int32_t Tail(std::string_view id) { return outgame::ItemIndex(id).value_or(0); }

std::string D2(int64_t n) { return Format("{0:00}", n); }

std::string EntityText(std::string_view key) { return TableText(LanguageDataType::ENTITY, key); }

// Without a language manager the number's own text is used, so a row can still be filled.
std::string Big(const BigInteger& n) {
    const LanguageManager* language = LanguageManager::Instance();
    return language ? language->NumberToString(n) : n.ToString();
}

std::string ItemName(std::string_view prefix, std::string_view id) { return EntityText(std::string(prefix) + D2(Tail(id))); }

std::string RankName(int64_t n) { return EntityText("rank_name_" + D2(n)); }

std::string LevelLine(const std::string& name, int64_t level) {
    return Format("{0}\n" + UiText("level") + "{1}", name, level);
}

std::string MaxLevelLine(const std::string& name) { return Format("{0} {1}", name, "\n" + UiText("level_max")); }

std::string ChanceLine(const std::string& percent) { return Format(UiText("upgrade_percentage_info"), percent); }
std::string ChanceLine(int64_t percent) { return ChanceLine(std::to_string(percent)); }

// The tail is raised by one to name the grade a merge leads to: tail 3 reads "rank_name_04".
std::string MergeLine(bool available, int32_t tail, int64_t spare) {
    return Format(UiText(available ? "button_merge" : "button_merge_none"), RankName(tail + 1), spare, 5);
}

// An object already in the wanted state is left alone.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void ShowButton(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) Show(engine::Ref<engine::SceneObject>(button->gameObject()), shown);
}

void Interactable(const engine::Ref<engine::ui::Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

void SetSprite(const engine::Ref<engine::ui::Image>& image, const std::string& path) {
    if (image) image->sprite = engine::ui::Sprites::Load(path);
}

} // namespace game::gear
