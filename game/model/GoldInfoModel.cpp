/*
 * Resolves a gold row's two texts into one big integer through the shared large-value cache,
 * handing over a description of the row for the error line.
 */
#include "game/model/GoldInfoModel.h"

#include "game/model/LargeValue.h"

namespace game {

std::optional<BigInteger> GoldInfoModel::TryFinalValue() const {
    return ResolveLargeValue(_finalValue, Value, MultiValue, [this] {
        return "GoldInfoModel - Tier(" + Tier + "), Value(" + Value + "), MultiValue(" + MultiValue + ")";
    });
}

// A bad text and a true zero look alike here; callers that must tell them apart use TryFinalValue.
BigInteger GoldInfoModel::FinalValue() const { return TryFinalValue().value_or(BigInteger()); }

} // namespace game
