/*
 * Binds one pulled item to its card and turns the card on a timer. UpdateEntity looks the face up
 * through FaceOf, stores it, puts the back up with the texts hidden and starts RevealRoutine. That
 * routine waits, plays the sound and ends in Reveal; SkipReveal stops the wait and calls Reveal at
 * once, so both paths end in the same turn. Reveal reads only what UpdateEntity stored, so the
 * binding has to come first. On a card flagged as the selected grade, the first turn also starts
 * ColourRoutine, which pulses the glow.
 */
#include "game/ui/summon/ListItemSummonResult.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/live/SummonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/Format.h"
#include "game/shell/SoundManager.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopup.h"

namespace game {

namespace {

// Seconds by which a new item turns ahead of its slot: a reveal time of 2.0 turns at 1.5.
constexpr float kNewLead = 0.5f;
constexpr float kColourStep = 0.2f;

std::string Entity(const std::string& key) { return TableText(LanguageDataType::ENTITY, key); }

// The number is padded to two digits to form the table key, so 4 looks up "rank_name_04".
std::string Rank(int32_t number) { return Entity(Format("rank_name_{0:00}", number)); }

// The result is part of the sprite path and of the shown name in FaceOf; a type without a case of
// its own gets "Rune_Atk".
const char* RuneTypeName(RuneType type) {
    switch (type) {
    case RuneType::GOLD: return "Rune_Gold";
    case RuneType::CRITICAL: return "Rune_Critical";
    case RuneType::SUPER: return "Rune_Super";
    case RuneType::ULTIMATE: return "Rune_Ultimate";
    case RuneType::HYPER: return "Rune_Hyper";
    default: return "Rune_Atk";
    }
}

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Scale(const engine::Ref<engine::SceneObject>& object, float scale) {
    if (object) object->transform().SetLocalScale({scale, scale, scale});
}

} // namespace

// An id without a number is treated as 0 and yields "00" keys. An empty string and an unset
// optional differ here: the empty string clears the card's text, while an unset one leaves the
// earlier text in place. Kinds without a case return a wholly unset face.
ListItemSummonResult::Face ListItemSummonResult::FaceOf(SummonType summonType, const std::string& id) {
    Face face;
    const auto number = SummonController::ItemNumber(id);
    const std::string nn = Format("{0:00}", number.value_or(0));
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    switch (summonType) {
    case SummonType::WEAPON: face = {"Thumbnails/Weapon_" + nn, Rank(number.value_or(0)), Entity("weapon_name_" + nn)}; break;
    case SummonType::CLASS: face = {"Thumbnails/Class_" + nn, Rank(number.value_or(0)), Entity("class_name_" + nn)}; break;
    case SummonType::RELIC: face = {"Thumbnails/Relic_" + nn, std::string(), Entity("relic_name_" + nn)}; break;
    // Pet grades start three steps up the shared rank table: pet 1 shows "rank_name_04".
    case SummonType::PET: face = {"Pets/Thumbnails/pet_" + nn, Rank(number.value_or(0) + 3), Entity("pet_name_" + nn)}; break;
    case SummonType::LEGEMDARY_RELIC:
        face = {"Thumbnails/Legendary_Relic_" + nn, std::string(), Entity("legendary_relic_name_" + nn)};
        break;
    case SummonType::MERCENARY:
        face = {"Thumbnails/Mercenary_" + nn, Rank(number.value_or(0)), Entity("mercenary_name_" + nn)};
        break;
    // an echo goes by its own name, as the odds screen lists it
    case SummonType::ECHO: face = {"Thumbnails/" + id, Rank(number.value_or(0)), Entity("echo_name_" + nn)}; break;
    case SummonType::AURA: {
        face.sprite = "Auras/Thumbnails/Aura_" + nn;
        // The grade comes from the balance row, not from the id's number. With no manager or no
        // matching row the rank is empty and only the sprite and name remain.
        const auto row = balance ? balance->AuraBalanceInfo.FindFirst([&](const AuraBalance& a) { return a.ItemId == id; }) : nullptr;
        face.rank = row ? Rank(row->Rank) : std::string();
        face.name = Entity("aura_name_" + nn);
        break;
    }
    case SummonType::ORB: {
        face.sprite = "Orbs/Thumbnails/" + id;
        const auto row = balance ? balance->OrbInfo.FindFirst([&](const OrbInfoModel& o) { return o.Id == id; }) : nullptr;
        face.rank = row ? row->Rank() : std::string();
        face.name = Entity(id);
        break;
    }
    case SummonType::RUNE: {
        const auto row = balance ? balance->RuneBalanceInfo.FindById(id) : nullptr;
        // a rune without its row shows no face
        const std::string shown = row ? Format("{0}_0{1}", RuneTypeName(row->Type), row->Rank) : std::string();
        if (row) face.sprite = "Thumbnails/" + shown;
        // Each rune rank spans three entries of the rank table and shows the first: rank 1 gives
        // 1, rank 2 gives 4, rank 3 gives 7.
        face.rank = row ? Rank(3 * row->Rank - 2) : std::string();
        face.name = shown;
        break;
    }
    default: break;
    }
    return face;
}

void ListItemSummonResult::UpdateEntity(SummonType summonType, const SummonedItem& item, float revealAfter, float effectScale) {
    const Face face = FaceOf(summonType, item.id);
    facePath = face.sprite;
    spriteToShow = face.sprite.empty() ? std::nullopt : engine::ui::Sprites::Load(face.sprite);
    // Copied only when set, so a kind that FaceOf does not handle keeps the texts of the previous
    // binding.
    if (face.rank) _rankText = *face.rank;
    if (face.name) _itemName = *face.name;
    SetLabel(rankInfoText, _rankText);
    SetLabel(itemNameText, _itemName);
    const size_t back = item.isNew ? 1 : 0;
    // An empty entry in the list clears the sprite; a list too short for the index leaves the
    // image as it was.
    if (engine::ui::Image* image = thumbnailImage.get(); image && back < backImageList.size()) image->sprite = backImageList[back];
    Show(newTag, item.isNew);
    Show(whiteEffect, item.isWhite);
    Scale(newTag, effectScale);
    Scale(whiteEffect, effectScale);
    if (rankInfoText) rankInfoText->gameObject().SetActive(false);
    if (itemNameText) itemNameText->gameObject().SetActive(false);
    if (_countText) _countText->gameObject().SetActive(false);
    SetLabel(_countText, Format("x{0}", item.count));
    // Cleared before the routine starts, so that the next Reveal counts as a first turn and may
    // start the glow.
    _isOpenResult = false;
    _revealAt = revealAfter;
    _reveal = StartCoroutine(RevealRoutine(item.isNew, revealAfter));
}

engine::Routine ListItemSummonResult::RevealRoutine(bool isNew, float revealTime) {
    // Clamped at zero because the lead can exceed the slot: a new item due at 0.3 would otherwise
    // wait -0.2 seconds.
    co_await engine::WaitForSeconds(std::max(isNew ? revealTime - kNewLead : revealTime, 0.f));
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(isNew ? "New" : "Upgrade");
    // The search climbs from the card's parent and stops at the nearest UIPopup, so one popup at
    // most gets the flash.
    if (isNew)
        if (engine::SceneObject* parent = gameObject().parent())
            for (engine::SceneObject* up = parent; up; up = up->parent())
                if (UIPopup* popup = up->GetComponent<UIPopup>()) {
                    popup->AddWhitecard();
                    break;
                }
    Reveal();
}

// The sound and the flash belong to the routine, so a card skipped during its wait turns without
// them.
void ListItemSummonResult::SkipReveal() {
    if (_reveal.running()) _reveal.Stop();
    Reveal();
}

void ListItemSummonResult::Reveal() {
    if (engine::ui::Image* image = thumbnailImage.get()) image->sprite = spriteToShow;
    // a relic has no grade: its name alone tells what came
    if (rankInfoText) rankInfoText->gameObject().SetActive(!_rankText.empty());
    if (itemNameText) itemNameText->gameObject().SetActive(true);
    if (_countText) _countText->gameObject().SetActive(true);
    // The NEW tag belongs to the back and goes with the turn; the white effect stays as it was
    // bound.
    Show(newTag, false);
    // Read before the flag is set: a second Reveal, such as a skip on a card already turned, must
    // not start a second ColourRoutine on the same image.
    const bool wasOpen = _isOpenResult;
    _isOpenResult = true;
    if (_isSelectedRank && _selectedRankEffect && !wasOpen) {
        _selectedRankEffect->gameObject().SetActive(true);
        StartCoroutine(ColourRoutine());
    }
}

engine::Routine ListItemSummonResult::ColourRoutine() {
    float step = -1;
    while (true) {
        co_await engine::WaitForSeconds(kColourStep);
        engine::ui::Image* effect = _selectedRankEffect.get();
        if (!effect) co_return;
        engine::Color colour = effect->color;
        // Blue moves by 0.1 every 0.2 seconds, so a sweep from 0.7 to 0.3 takes about 0.8 seconds.
        // The clamp comes before the test so that rounding in the sums cannot carry the value past
        // a bound without reversing the step.
        colour.b = std::clamp(colour.b + step * 0.1f, 0.3f, 0.7f);
        if (colour.b <= 0.3f || colour.b >= 0.7f) step = -step;
        effect->color = colour;
    }
}

} // namespace game
