// Arbitrary bytes into the record and balance-table readers: the first byte picks the reader, the rest
// is its text. Every reader must answer with a value or an error, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/model/BalanceInfoManager.h"
#include "game/model/LargeValue.h"
#include "game/model/SettingModel.h"

namespace {

using namespace game;

// Touches what the formulas read after a load: every large value of the interpolated tables.
void ReadLargeValues(const BalanceInfoManager& balance) {
    for (const auto& row : balance.StageInfoList)
        (void)row->TryFinalHP();
    for (const auto& row : balance.RewardGoldInfoList)
        (void)row->TryFinalValue();
    for (const auto& row : balance.RequiredGoldInfoList)
        (void)row->TryFinalValue();
}

BalanceInfoManager& Balance() {
    static BalanceInfoManager* balance = new BalanceInfoManager();
    return *balance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    BalanceInfoManager& balance = Balance();
    static SettingModel setting;
    balance.Setting = &setting;
    setting.IsStageMulti = (selector & 0x80) != 0;

    switch (selector & 0x7f) {
    case 0: { // the main sheet on its own terms: the other required sheets are empty objects
        (void)balance.LoadDataFromServer(text, "{}", "{}", "{}", "{}", std::nullopt, std::nullopt);
        ReadLargeValues(balance);
        break;
    }
    case 1: {
        SettingModel fresh;
        (void)FromJson(fresh, text);
        fresh.MaintenanceEndTime(text);
        (void)fresh.MaintenanceEndTimeText();
        break;
    }
    case 2: {
        StageInfoModel row;
        if (FromJson(row, text)) (void)row.TryFinalHP();
        break;
    }
    case 3: { // "value\nmultiValue"
        const size_t cut = text.find('\n');
        (void)ParseLargeValue(text.substr(0, cut),
                              cut == std::string_view::npos ? "0" : text.substr(cut + 1));
        break;
    }
    default: { // one document read on its own, by any name the tables know
        const auto bindings = BalanceInfoManager::Bindings();
        const auto& binding = bindings[(selector & 0x7f) % bindings.size()];
        (void)balance.LoadDocument(binding.document, text);
        ReadLargeValues(balance);
        break;
    }
    }
    return 0;
}
