// An owned orb: its level (raised with gold), its promotion level (raised with copies) and the
// attack and all-critical factors it gives at both, with the gold price of its next level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/ModelBase.h"
#include "game/model/OrbInfoModel.h"
#include "game/shell/BigInteger.h"
#include "services/ItemInstance.h"

namespace game {

class OrbModel : public ModelBase {
public:
    OrbModel() = default;
    /// A new orb of that row: level 1, promotion 1, no copies, not locked.
    explicit OrbModel(std::shared_ptr<const game::OrbInfoModel> info);
    /// As above with the instance's copies, then "Lv", "PrmtLv" and "ML" of its custom data.
    OrbModel(std::shared_ptr<const game::OrbInfoModel> info, const services::ItemInstance& instance);

    std::string Id;
    int32_t Level = 1;
    int32_t PromotionLevel = 1;
    bool MergeLock = false; // kept out of merges

    /// Spare copies: the stored count less the one in use, never below 0.
    int32_t Count() const { return _count > 0 ? _count - 1 : 0; }
    int32_t StoredCount() const { return _count; }
    void Cnt(int32_t value) { _count = value; }
    void AddCount(int32_t n) { _count += n; }

    const std::shared_ptr<const game::OrbInfoModel>& OrbInfoModel() const { return _info; }
    void OrbInfoModel(std::shared_ptr<const game::OrbInfoModel> info) { _info = std::move(info); }

    /// (a + a / 100 × (level − 1)) × the promotion's attack multiplier, 2 decimals, halves to even.
    double BaseAtkPower() const;
    /// The row's all-critical power × the promotion's multiplier.
    double AllCritPower() const;
    /// c + c × P^(level / 1000) × Q, P and Q the rounded powers of 1.5; 0 without a row.
    BigInteger GoldLvUpCost() const;

private:
    int32_t _count = 0;
    std::shared_ptr<const game::OrbInfoModel> _info;
};
HALBERD_RECORD_WITH(OrbModel, HALBERD_FIELDS(Id, Level, PromotionLevel, MergeLock), record::Parsed("ID", &R::Id),
                    record::Parsed("Lv", &R::Level), record::Parsed("PrmtLv", &R::PromotionLevel),
                    record::Setter("Cnt", [](R& r, int32_t v) { r.Cnt(v); }), record::Parsed("ML", &R::MergeLock))

} // namespace game
