/*
 * Fills a scroll list with the chance of each item for the kind and level held in summonType and
 * summonLevel. OpenWithValues and the two arrow handlers change those fields and then call
 * Refresh, which sets the title and arrows, empties the list and picks a source. Balance-table
 * kinds get their rows in the same call, while aura and orb rows may arrive in a backend callback
 * that checks the popup and its kind again first. ShowRows appends, so the list must be emptied
 * before each fill.
 */
#include "game/ui/summon/UIPopupGachaInfo.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/SummonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

namespace {

constexpr int32_t kAuraTableFailure = 167;
constexpr int32_t kOrbTableFailure = 168;

std::string Entity(const std::string& key) { return TableText(LanguageDataType::ENTITY, key); }

// An id shorter than two characters is returned whole, since size() - 2 would wrap round as an
// unsigned value and make substr throw.
std::string LastTwo(const std::string& id) { return id.size() >= 2 ? id.substr(id.size() - 2) : id; }

std::string Nn(const std::string& id) { return Format("{0:00}", SummonController::ItemNumber(id).value_or(0)); }

// Text that does not parse and negative values both become 0, so the item stays in the list with
// no chance and cannot lower the total.
float Power(const std::string& text) { return std::max(ParseFloat(text).value_or(0.f), 0.f); }

struct Weighted {
    std::string name;
    std::string grade;
    float weight;
};

// Divides each weight by the sum and keeps the order: weights 30, 50 and 20 give 0.3, 0.5 and 0.2.
// If the sum is 0 every chance is 0, which avoids a division by zero.
std::vector<UIPopupGachaInfo::Row> Normalise(const std::vector<Weighted>& items) {
    float total = 0;
    for (const Weighted& w : items) total += w.weight;
    std::vector<UIPopupGachaInfo::Row> rows;
    for (const Weighted& w : items) rows.push_back({w.name, w.grade, total > 0 ? w.weight / total : 0.f});
    return rows;
}

// The rows of a levelled kind from its first summonable row at that level to the kind's count: the
// draw's own first row, so the list holds what a pull at that level can give.
template <class Table>
std::vector<Weighted> FromLevel(const Table& table, int32_t total, int32_t level, bool echo, const char* namePrefix) {
    const int32_t start = SummonController::MinimumIndexAtLevel(level, echo, total);
    std::vector<Weighted> items;
    for (int32_t i = start; i < total; ++i)
        if (const auto* item = table.At(i))
            items.push_back({Entity(namePrefix + LastTwo(item->Id)), Entity("rank_name_" + Nn(item->Id)), Power(item->SummonPower)});
    return items;
}

} // namespace

void ListItemGachaInfo::UpdateEntity(const std::string& itemName, const std::string& itemRank, float chance) {
    SetLabel(itemNameAndGrade, itemRank.empty() ? itemName : itemName + " (" + itemRank + ")");
    SetLabel(gachaChance, Format("{0:F4}", chance * 100.f) + "%");
}

int32_t UIPopupGachaInfo::MaxLevel(SummonType type) {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!setting) return 0;
    switch (type) {
    case SummonType::WEAPON:
    case SummonType::CLASS: return setting->MaxSummonLevel;
    case SummonType::MERCENARY: return setting->MaxMercenarySummonLevel;
    case SummonType::ECHO: return setting->MaxEchoSummonLevel;
    case SummonType::ORB: return setting->MaxOrbSummonLevel;
    default: return 0;
    }
}

std::string UIPopupGachaInfo::OrbTableId(int32_t level) {
    // The enum value is the index into DropTableIds, so that list must stay in the order of
    // SummonType. Level 3 gives "gacha_orb_03", or "gacha_orb_qa_03" on QA.
    return DropTableIds[static_cast<size_t>(SummonType::ORB)] + (ServerNetworkManager::isQA() ? "_qa" : "") + Format("_{0:00}", level);
}

// Uses no popup state, so it can be called without an open popup. Each case collects raw weights,
// and Normalise turns them into chances at the end. Aura, orb and unknown kinds reach the default
// case and give an empty list, as does missing balance data or setting.
std::vector<UIPopupGachaInfo::Row> UIPopupGachaInfo::TableRows(SummonType type, int32_t level) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!balance || !setting) return {};
    std::vector<Weighted> items;
    switch (type) {
    case SummonType::WEAPON:
        items = FromLevel(balance->WeaponInfoList, setting->TotalWeaponCount, level, false, "weapon_name_");
        break;
    case SummonType::CLASS:
        items = FromLevel(balance->ClassInfoList, setting->TotalClassCount, level, false, "class_name_");
        break;
    case SummonType::MERCENARY:
        items = FromLevel(balance->MercenaryInfoList, setting->TotalMercenaryCount, level, false, "mercenary_name_");
        break;
    case SummonType::ECHO:
        items = FromLevel(balance->EchoInfoList, setting->TotalEchoCount, level, true, "echo_name_");
        break;
    // Relics are listed whatever the level, and their empty grade makes UpdateEntity print the
    // name alone.
    case SummonType::RELIC:
        for (const auto& relic : balance->RelicInfoList)
            items.push_back({Entity("relic_name_" + LastTwo(relic->Id)), std::string(), Power(relic->SummonPower)});
        break;
    case SummonType::PET:
        for (int32_t i = 0; i < setting->TotalPetCount; ++i)
            if (const auto* pet = balance->PetInfoList.At(i)) {
                const int32_t n = SummonController::ItemNumber(pet->Id).value_or(0);
                // Pet ranks start three steps up the rank names: pet number 1 is shown with
                // rank_name_04.
                items.push_back({Entity(Format("pet_name_{0:00}", n)), Entity(Format("rank_name_{0:00}", n + 3)), Power(pet->SummonPower)});
            }
        break;
    case SummonType::LEGEMDARY_RELIC: {
        // the relics every spare copy would only take past their cap are left out
        const SummonController* summons = SummonController::Instance();
        // Without a controller no relic counts as open and the list is empty. The filter runs
        // before Normalise, so the chances are shares of the open relics: with weights 10, 10 and
        // 20 and the last one closed, the other two show 0.5 each.
        const std::vector<std::string> open = summons ? summons->PossibleLegendaryRelicIds() : std::vector<std::string>{};
        for (const auto& relic : balance->LegendaryRelicInfoList)
            if (std::find(open.begin(), open.end(), relic->Id) != open.end())
                items.push_back({Entity("legendary_relic_name_" + LastTwo(relic->Id)), std::string(), Power(relic->SummonPower)});
        break;
    }
    case SummonType::RUNE:
        // A rune with a power below 1 is left out. The name key is the id without its last three
        // characters, and the grade key steps by three: ranks 1, 2 and 3 give rank_name_01,
        // rank_name_04 and rank_name_07.
        for (const auto& rune : balance->RuneBalanceInfo)
            if (rune->SummonPower >= 1)
                items.push_back({Entity(rune->Id.size() > 3 ? rune->Id.substr(0, rune->Id.size() - 3) : std::string()),
                                 Entity(Format("rank_name_{0:00}", 3 * rune->Rank - 2)), static_cast<float>(rune->SummonPower)});
        break;
    case SummonType::COSTUME_ADDBUFF: {
        const auto& ratings = balance->CostumeData.BuffRating;
        for (auto it = ratings.rbegin(); it != ratings.rend(); ++it) {
            // minValue and maxValue count ten-thousandths: 250 divides to 0.025, which P1 prints
            // as 2.5 percent.
            const std::string name = Format(UiText("costume_ability_info"), CostumeBuffRatingData::GetBuffRatingToString(it->id)) +
                                     " <size=38>(" + Format("{0:P1}", it->minValue / 10000.0) + " ~ " +
                                     Format("{0:P1}", it->maxValue / 10000.0) + ")</size>";
            // The probability is only a weight here; Normalise rescales it, so the ratings need
            // not add up to 1.
            items.push_back({name, std::string(), static_cast<float>(it->probability)});
        }
        break;
    }
    default: break;
    }
    return Normalise(items);
}

void UIPopupGachaInfo::Open() { Debug::LogWarning("UIPopupGachaInfo shouldn't be open without parameters"); }

void UIPopupGachaInfo::OpenWithValues(SummonType type, int32_t level) {
    UIPopup::Open();
    summonType = type;
    // a kind never summoned stands at level 0; its odds are those of level 1
    summonLevel = std::max(level, 1);
    Refresh();
    FocusItems();
}

void UIPopupGachaInfo::FocusItems() { StartCoroutine(FocusListToTop(listParentTransform)); }

void UIPopupGachaInfo::OnPrevButtonClicked() {
    if (summonLevel == 1) return;
    summonLevel -= 1;
    Refresh();
    FocusItems();
}

void UIPopupGachaInfo::OnNextButtonClicked() {
    // The arrow is shown at level 1 whatever the cap, so for a kind capped at 1 this test is what
    // stops the step to level 2.
    if (summonLevel == MaxLevel(summonType)) return;
    summonLevel += 1;
    Refresh();
    FocusItems();
}

void UIPopupGachaInfo::Refresh() {
    // At most one of the two keys is set. levelKey marks a levelled kind and puts the level in the
    // title; titleKey is a plain title without arrows. A kind with neither keeps the previous
    // title and hides both arrows.
    const char* levelKey = nullptr;
    const char* titleKey = nullptr;
    switch (summonType) {
    case SummonType::WEAPON: levelKey = "summon_level_weapon"; break;
    case SummonType::CLASS: levelKey = "summon_level_class"; break;
    case SummonType::MERCENARY: levelKey = "summon_level_mercenary"; break;
    case SummonType::ECHO: levelKey = "summon_level_echo"; break;
    case SummonType::ORB: levelKey = "summon_level_orb"; break;
    case SummonType::RELIC: titleKey = "summon_relic"; break;
    case SummonType::PET: titleKey = "summon_pet"; break;
    case SummonType::LEGEMDARY_RELIC: titleKey = "summon_legendary_relic"; break;
    case SummonType::RUNE: titleKey = "summon_rune"; break;
    case SummonType::AURA: titleKey = "summon_aura"; break;
    case SummonType::COSTUME_ADDBUFF: titleKey = "ListItem_Costume_AddBuffInfo"; break;
    default: break;
    }
    if (levelKey) SetLabel(gachaNameText, Format(UiText(levelKey), summonLevel));
    if (titleKey) SetLabel(gachaNameText, UiText(titleKey));
    const bool levelled = levelKey != nullptr;
    if (prevButton) prevButton->SetActive(levelled && summonLevel != 1);
    if (nextButton) nextButton->SetActive(levelled && (summonLevel == 1 || summonLevel < MaxLevel(summonType)));

    // Done before the source is chosen, so a list that needs a backend request stands empty until
    // the reply comes and stays empty if the request fails.
    ClearRows();
    if (summonType == SummonType::AURA) RequestAuraTable();
    else if (summonType == SummonType::ORB) RequestOrbTables();
    else ShowRows(TableRows(summonType, summonLevel));
}

void UIPopupGachaInfo::ClearRows() {
    if (engine::ui::RectTransform* content = listParentTransform.get()) {
        // gathered first: destroying changes the list being walked
        std::vector<engine::SceneObject*> doomed;
        for (const auto& child : content->gameObject().children())
            if (child && !child->IsDestroyed()) doomed.push_back(child.get());
        for (engine::SceneObject* child : doomed) engine::Destroy(*child);
    }
}

void UIPopupGachaInfo::ShowRows(const std::vector<Row>& rows) {
    engine::ui::RectTransform* content = listParentTransform.get();
    if (!content || !listItemGachaInfo) return;
    for (const Row& row : rows) listItemGachaInfo(content->gameObject()).UpdateEntity(row.name, row.grade, row.chance);
}

// Fetches the single aura table and adds its rows when the reply comes. The table is not stored,
// so each refresh asks for it again.
void UIPopupGachaInfo::RequestAuraTable() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    if (!live || !controller) return;
    const std::string tableId = DropTableIds[static_cast<size_t>(SummonType::AURA)] + (ServerNetworkManager::isQA() ? "_qa" : "");
    // Shown only after both null checks and hidden first thing in the callback, so no early return
    // leaves the loading canvas up.
    controller->ShowLoading();
    engine::Ref<UIPopupGachaInfo> self(*this);
    live->GetDropTable(
        [self, tableId](const ServerNetworkManager::DropTableInfo* reply) {
            if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
            if (!reply) {
                if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, kAuraTableFailure);
                return;
            }
            UIPopupGachaInfo* popup = self.get();
            auto table = reply->Tables.find(tableId);
            // The popup may have been switched to another kind while the request ran; without the
            // kind check, aura rows would be added to that kind's list.
            if (!popup || table == reply->Tables.end() || popup->summonType != SummonType::AURA) return;
            const BalanceInfoManager* balance = BalanceInfoManager::Instance();
            std::vector<Weighted> items;
            for (const auto& node : table->second.nodes) {
                const auto aura = balance ? balance->AuraBalanceInfo.FindFirst([&](const AuraBalance& a) { return a.ItemId == node.ResultItem; })
                                          : nullptr;
                if (!aura) continue;
                items.push_back({Entity(Format("aura_name_{0:00}", aura->Index)), Entity(Format("rank_name_{0:00}", aura->Rank)),
                                 static_cast<float>(node.Weight)});
            }
            // the chance is of the whole table, rows without an aura included
            float total = 0;
            // With weights 10, 30 and 60 where the last has no aura, the rows show 0.1 and 0.3;
            // Normalise would give 0.25 and 0.75.
            for (const auto& node : table->second.nodes) total += static_cast<float>(node.Weight);
            std::vector<Row> rows;
            for (const Weighted& w : items) rows.push_back({w.name, w.grade, total > 0 ? w.weight / total : 0.f});
            popup->ShowRows(rows);
        },
        {tableId});
}

void UIPopupGachaInfo::RequestOrbTables() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    if (!live || !controller) return;
    // Tables stored by an earlier reply are used at once, with no request and no loading canvas.
    if (!live->OrbDropTableInfos.Tables.empty()) {
        SetOrbDropTable();
        return;
    }
    std::vector<std::string> ids;
    // All levels are asked for together, so that paging with the arrows can use the stored tables.
    for (int32_t level = 1; level <= MaxLevel(SummonType::ORB); ++level) ids.push_back(OrbTableId(level));
    live->OrbDropTableInfos.Tables.clear();
    controller->ShowLoading();
    engine::Ref<UIPopupGachaInfo> self(*this);
    live->GetDropTable(
        [self, ids](const ServerNetworkManager::DropTableInfo* reply) {
            if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
            // Nothing is stored after a failure, so a later refresh can ask again.
            if (!reply) {
                if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, kOrbTableFailure);
                return;
            }
            // Stored before the popup is looked at, so the tables are kept even if it has gone or
            // shows another kind.
            if (ServerNetworkManager* client = ServerNetworkManager::Instance())
                for (const std::string& id : ids)
                    if (auto table = reply->Tables.find(id); table != reply->Tables.end()) client->OrbDropTableInfos.Tables[id] = table->second;
            UIPopupGachaInfo* popup = self.get();
            // SetOrbDropTable reads the level the popup has now, which may differ from the one it
            // had when the request began.
            if (popup && popup->summonType == SummonType::ORB) popup->SetOrbDropTable();
        },
        ids);
}

void UIPopupGachaInfo::SetOrbDropTable() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!live || !balance) return;
    auto table = live->OrbDropTableInfos.Tables.find(OrbTableId(summonLevel));
    if (table == live->OrbDropTableInfos.Tables.end()) return;
    float total = 0;
    // The sum also covers nodes whose orb is not found below, so the rows shown may add up to less
    // than 1.
    for (const auto& node : table->second.nodes) total += static_cast<float>(node.Weight);
    std::vector<Row> rows;
    for (const auto& node : table->second.nodes) {
        const auto orb = balance->OrbInfo.FindFirst([&](const OrbInfoModel& o) { return o.Id == node.ResultItem; });
        if (!orb) continue;
        rows.push_back({Entity(orb->Id), orb->Rank(), total > 0 ? static_cast<float>(node.Weight) / total : 0.f});
    }
    ShowRows(rows);
}

} // namespace game
