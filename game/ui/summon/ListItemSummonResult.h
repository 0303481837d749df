// One card of the summon result: its back until its reveal time, then the face, name, grade and copies; new
// items turn with a sound and a white flash, and a card of the grade the consecutive summon waits for
// glows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/model/SummonType.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class ListItemSummonResult : public engine::Behaviour {
public:
    /// One grouped entry of a result: an id, its copies and the flags of its first copy.
    struct SummonedItem {
        std::string id;
        bool isNew = false;
        bool isWhite = false;
        int32_t count = 0;
    };

    engine::Ref<engine::SceneObject> newTag;
    engine::Ref<engine::SceneObject> whiteEffect;
    engine::Ref<engine::ui::Image> _selectedRankEffect;
    engine::Ref<engine::ui::Image> thumbnailImage;
    engine::Ref<engine::ui::Text> rankInfoText;
    /// What was pulled, by name; shown with the grade when the card turns.
    engine::Ref<engine::ui::Text> itemNameText;
    engine::Ref<engine::ui::Text> _countText;
    /// 0: the back of a known item, 1: the back of a new item.
    std::vector<std::optional<engine::ui::Sprite>> backImageList;
    std::optional<engine::ui::Sprite> spriteToShow;
    /// The face sprite's resource path (kept also when no such sprite is loaded).
    std::string facePath;

    const std::string& RankInfoText() const { return _rankText; }
    const std::string& ItemName() const { return _itemName; }
    bool IsOpenResult() const { return _isOpenResult; }
    bool IsSelectedRank() const { return _isSelectedRank; }
    void IsSelectedRank(bool selected) { _isSelectedRank = selected; }
    /// Seconds after the binding at which the card turns (half a second earlier for a new item).
    float RevealAt() const { return _revealAt; }

    void UpdateEntity(SummonType summonType, const SummonedItem& item, float revealAfter, float effectScale);
    void SkipReveal();
    void Reveal();

    /// The face sprite path, the rank text and the item name of an id; the rank and name stay none where
    /// the kind leaves them as they were.
    struct Face {
        std::string sprite;
        std::optional<std::string> rank;
        std::optional<std::string> name;
    };
    static Face FaceOf(SummonType summonType, const std::string& id);

private:
    engine::Routine RevealRoutine(bool isNew, float revealTime);
    engine::Routine ColourRoutine();

    std::string _rankText;
    std::string _itemName;
    bool _isOpenResult = false;
    bool _isSelectedRank = false;
    float _revealAt = 0;
    engine::RoutineHandle _reveal;
};

} // namespace game
