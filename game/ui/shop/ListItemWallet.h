// A counter that keeps one currency amount on screen up to date while it is enabled: rune dust, latent
// ability stones and enhance stones, angel keys, sky stones, sky embers and echo stones, read from the
// live inventory every `_reflashTime` seconds (every frame at 0).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/GameItemType.h"

namespace engine::ui {
class Text;
}

namespace game {

class InventoryModel;

class ListItemWallet : public engine::Behaviour {
public:
    GameItemType _itemType = GameItemType::None;
    /// Below 0 the counter is not set up and never updates.
    int32_t _itemCode = -1;
    engine::Ref<engine::ui::Text> _numberText;
    float _reflashTime = 0.2f;

    /// Set up: a text, a currency kind with an amount to show and a code of 0 or more.
    bool IsSetting() const;
    /// The amount the counter shows for a kind, or none for a kind it does not count.
    static std::optional<int64_t> Amount(GameItemType type, const InventoryModel& inventory);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Update_ItemWallet();
    void UpdateNumber();
    engine::RoutineHandle _updateItemWallet;
};

} // namespace game
