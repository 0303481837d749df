// Casts within a class tree by the object's dynamic type. Within one complete type the offset from a
// base to the kind asked for never changes, so the first cast of each dynamic type to a kind is a real
// `dynamic_cast` and its outcome (that offset, or none) is kept: later casts of that type cost a table
// probe instead of a climb through the bases comparing type names. The frame's lookups of components
// and identities run through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {
namespace detail {

/// Dynamic type (by its type record) to the offset of the kind's subobject, or `kNone`.
class CastTable {
public:
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

    /// The kept offset of `type`, or nullptr when this type was never cast here.
    const std::ptrdiff_t* Find(const std::type_info* type) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(type);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (s.type == type) return &s.offset;
            if (!s.type) return nullptr;
        }
    }
    void Put(const std::type_info* type, std::ptrdiff_t offset);

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    size_t Home(const std::type_info* type) const {
        return (reinterpret_cast<std::uintptr_t>(type) >> 4) & (slots_.size() - 1);
    }

    std::vector<Slot> slots_; // a power of two long, at most half full
    size_t used_ = 0;
};

} // namespace detail

/// `dynamic_cast<T*>(p)` for a class tree in which `From` is a base at most once in any class (so
/// one dynamic type has one answer). Null gives null.
template <class T, class From> T* Cast(From* p) {
    static_assert(std::is_polymorphic_v<From>, "casts by dynamic type need a polymorphic source");
    static_assert(std::is_const_v<T> || !std::is_const_v<From>, "a cast keeps the source's constness");
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<From>>) {
        return p;
    } else {
        using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
        if (!p) return nullptr;
        // one table per kind and source, on each thread: no locks, and engines on other threads apart
        thread_local detail::CastTable table;
        const std::type_info* type = &typeid(*p);
        if (const std::ptrdiff_t* offset = table.Find(type))
            return *offset == detail::CastTable::kNone
                       ? nullptr
                       : reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + *offset);
        T* cast = dynamic_cast<T*>(p);
        table.Put(type, cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(p)
                             : detail::CastTable::kNone);
        return cast;
    }
}

} // namespace engine
