/*
 * Runs a coroutine from enable to disable that writes one currency amount into a text. Amount is
 * the single list of supported kinds: IsSetting uses it to decide whether the coroutine starts,
 * and UpdateNumber uses it for the value.
 */
#include "game/ui/shop/ListItemWallet.h"

#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/Format.h"

namespace game {

std::optional<int64_t> ListItemWallet::Amount(GameItemType type, const InventoryModel& inventory) {
    const HotTimeItemContainer* hotTime = inventory.HotTimeItemContainer.get();
    switch (type) {
    case GameItemType::ENHANCE_STONE: return inventory.EnhanceStone;
    // the hot-time amounts are earned already and reach the inventory with the next report
    case GameItemType::RUNEDUST: return int64_t{inventory.RuneDust} + (hotTime ? hotTime->HotTimeRuneDust : 0);
    // Widened before the addition, so the sum is made in 64 bits. 100 in the inventory and 20 from
    // hot time show as 120; without a hot-time container 0 is added.
    case GameItemType::LATENT_ABILITY_STONE:
        return int64_t{inventory.LatentAbilityStone} + (hotTime ? hotTime->HotTimeLatentAbilityStone : 0);
    case GameItemType::KEY_OF_ANGEL: return inventory.KeyOfAngel;
    case GameItemType::SKY_STONE: return inventory.SkyStone;
    case GameItemType::SKY_EMBER: return inventory.SkyEmber;
    case GameItemType::ECHO_STONE: return inventory.EchoStone;
    default: return std::nullopt;
    }
}

bool ListItemWallet::IsSetting() const {
    if (!_numberText || _itemType == GameItemType::None || _itemCode < 0) return false;
    // Serves only to ask Amount whether it knows the kind; the amounts in it do not matter.
    static const InventoryModel kEmpty{};
    return Amount(_itemType, kEmpty).has_value();
}

void ListItemWallet::OnEnable() {
    if (!IsSetting()) return;
    _updateItemWallet = StartCoroutine(Update_ItemWallet());
}

void ListItemWallet::OnDisable() {
    if (_updateItemWallet.running()) StopCoroutine(_updateItemWallet);
    _updateItemWallet = {};
}

engine::Routine ListItemWallet::Update_ItemWallet() {
    // Waits before the first update too: at 0.2 the text keeps its old content for that long after
    // enabling.
    if (_reflashTime != 0) co_await engine::WaitForSeconds(_reflashTime);
    for (;;) {
        UpdateNumber();
        if (_reflashTime != 0) co_await engine::WaitForSeconds(_reflashTime);
        else co_await engine::NextFrame();
    }
}

void ListItemWallet::UpdateNumber() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    engine::ui::Text* text = _numberText.get();
    if (!inventory || !text) return;
    if (auto amount = Amount(_itemType, *inventory)) text->SetText(Format("{0:N0}", *amount));
}

} // namespace game
