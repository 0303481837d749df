/*
 * Fills the probing table of cast offsets, growing it before it passes half full so a probe
 * reaches an empty slot.
 */
#include "engine/Cast.h"

namespace engine::detail {

void CastTable::Put(const std::type_info* type, std::ptrdiff_t offset) {
    // The ninth type doubles 16 slots to 32, since (8 + 1) * 2 > 16.
    if ((used_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
        old.swap(slots_);
        used_ = 0;
        for (const Slot& s : old)
            if (s.type) Put(s.type, s.offset);
    }
    size_t i = Home(type);
    while (slots_[i].type && slots_[i].type != type) i = (i + 1) & (slots_.size() - 1);
    if (!slots_[i].type) ++used_;
    slots_[i] = {type, offset};
}

} // namespace engine::detail
