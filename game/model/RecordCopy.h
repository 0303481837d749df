// A record copied by its field table: the fields its table names, as reading its text again gives
// them, for records that cannot be copied whole (a pointed-to record of their own).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/model/RecordJson.h"

namespace game {
namespace record {

// --- copies by the field table: what reading the record's text again would give, without the text

template <class T> struct Copier {
    static void Copy(const T& from, T& to) { to = from; }
};
template <class T> struct Copier<std::vector<T>> {
    static void Copy(const std::vector<T>& from, std::vector<T>& to) {
        std::vector<T> fresh;
        fresh.reserve(from.size());
        for (const T& e : from) Copier<T>::Copy(e, fresh.emplace_back());
        to = std::move(fresh);
    }
};
template <class T> struct Copier<std::optional<T>> {
    static void Copy(const std::optional<T>& from, std::optional<T>& to) {
        if (!from) {
            to.reset();
            return;
        }
        if (!to) to.emplace();
        Copier<T>::Copy(*from, *to);
    }
};
// a pointed-to record is a fresh one, as a read makes it
template <class P> struct PointerCopier {
    using T = typename P::element_type;
    static void Copy(const P& from, P& to) {
        if (!from) {
            to.reset();
            return;
        }
        P fresh(new T());
        Copier<T>::Copy(*from, *fresh);
        to = std::move(fresh);
    }
};
template <class T> struct Copier<std::unique_ptr<T>> : PointerCopier<std::unique_ptr<T>> {};
template <class T> struct Copier<std::shared_ptr<T>> : PointerCopier<std::shared_ptr<T>> {};

template <class R, class M, class C> void CopyEntry(const FieldEntry<M, C>& e, const R& from, R& to) {
    Copier<M>::Copy(from.*(e.member), to.*(e.member));
}
template <class R, class V, class F> void CopyEntry(const SetterEntry<V, F>&, const R&, R&) {}
template <class R, class A> void CopyEntry(const ParsedEntry<A>&, const R&, R&) {}
template <Record R> void CopyFields(const R& from, R& to);
template <class R, class B> void CopyEntry(const BaseEntry<B>&, const R& from, R& to) {
    CopyFields(static_cast<const B&>(from), static_cast<B&>(to));
}
template <Record R> void CopyFields(const R& from, R& to) {
    std::apply([&](const auto&... e) { (CopyEntry(e, from, to), ...); }, halberd_record_fields(static_cast<const R*>(nullptr)));
}
template <Record R> struct Copier<R> {
    static void Copy(const R& from, R& to) { CopyFields(from, to); }
};

} // namespace record

/// A new record holding the fields of `r` that its table names (pointed-to records copied too), as
/// reading ToJson(r) into a new record gives them, for records that cannot be copied whole.
template <record::Record R> R CopyRecord(const R& r) {
    R out;
    record::Copier<R>::Copy(r, out);
    return out;
}

} // namespace game
