// Whether two records print as the same text, found by their field tables without printing either: a
// kept record that a sync sends again unchanged need not be printed and written again.
#pragma once

#include <array>
#include <bit>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/model/RecordText.h"

namespace game {
namespace record {

// Kinds without a rule of their own are printed and their texts compared.
template <class T> struct SameText {
    static bool Same(const T& a, const T& b, EnumForm form) {
        std::string x, y;
        AppendValue(x, a, form);
        AppendValue(y, b, form);
        return x == y;
    }
};

template <class T> bool SameValue(const T& a, const T& b, EnumForm form) { return SameText<T>::Same(a, b, form); }

template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
struct SameText<T> {
    static bool Same(T a, T b, EnumForm) { return a == b; }
};
// a float prints by its bits: 0 and -0 print apart, a NaN as "NaN"
template <class T>
    requires std::is_floating_point_v<T>
struct SameText<T> {
    static bool Same(T a, T b, EnumForm) {
        if (a != a && b != b) return true;
        if constexpr (sizeof(T) == 4) return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
        else return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    }
};
template <> struct SameText<std::string> {
    static bool Same(const std::string& a, const std::string& b, EnumForm) { return a == b; }
};
template <> struct SameText<BigInteger> {
    static bool Same(const BigInteger& a, const BigInteger& b, EnumForm) { return a == b; }
};
template <class Range> bool SameItems(const Range& a, const Range& b, EnumForm form) {
    if (a.size() != b.size()) return false;
    auto y = b.begin();
    for (auto x = a.begin(); x != a.end(); ++x, ++y)
        if (!SameValue(*x, *y, form)) return false;
    return true;
}
template <class T> struct SameText<std::vector<T>> {
    static bool Same(const std::vector<T>& a, const std::vector<T>& b, EnumForm form) {
        if constexpr (std::is_same_v<T, bool>) return a == b;
        else return SameItems(a, b, form);
    }
};
template <class T, size_t N> struct SameText<std::array<T, N>> {
    static bool Same(const std::array<T, N>& a, const std::array<T, N>& b, EnumForm form) { return SameItems(a, b, form); }
};
template <class T> struct SameText<std::map<std::string, T>> {
    static bool Same(const std::map<std::string, T>& a, const std::map<std::string, T>& b, EnumForm form) {
        if (a.size() != b.size()) return false;
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x->first != y->first || !SameValue(x->second, y->second, form)) return false;
        return true;
    }
};
template <class T> struct SameText<std::optional<T>> {
    static bool Same(const std::optional<T>& a, const std::optional<T>& b, EnumForm form) {
        return a.has_value() == b.has_value() && (!a || SameValue(*a, *b, form));
    }
};
template <class P> struct SamePointed {
    static bool Same(const P& a, const P& b, EnumForm form) {
        return (a == nullptr) == (b == nullptr) && (!a || SameValue(*a, *b, form));
    }
};
template <class T> struct SameText<std::unique_ptr<T>> : SamePointed<std::unique_ptr<T>> {};
template <class T> struct SameText<std::shared_ptr<T>> : SamePointed<std::shared_ptr<T>> {};

// the entries a record prints: its fields and its base's
template <class R, class M, class C> bool SameEntry(const FieldEntry<M, C>& e, const R& a, const R& b) {
    return SameValue(a.*(e.member), b.*(e.member), e.form);
}
template <class R, class V, class F> bool SameEntry(const SetterEntry<V, F>&, const R&, const R&) { return true; }
template <class R, class A> bool SameEntry(const ParsedEntry<A>&, const R&, const R&) { return true; }
template <Record R> bool SameFields(const R& a, const R& b);
template <class R, class B> bool SameEntry(const BaseEntry<B>&, const R& a, const R& b) {
    return SameFields(static_cast<const B&>(a), static_cast<const B&>(b));
}
template <Record R> bool SameFields(const R& a, const R& b) {
    return std::apply([&](const auto&... e) { return (SameEntry(e, a, b) && ...); },
                      halberd_record_fields(static_cast<const R*>(nullptr)));
}
template <Record R> struct SameText<R> {
    static bool Same(const R& a, const R& b, EnumForm form) {
        // a record that writes a key twice prints through its tree
        static const bool direct = KeysAreUnique<R>();
        if (!direct) {
            std::string x, y;
            AppendValue(x, a, form);
            AppendValue(y, b, form);
            return x == y;
        }
        return SameFields(a, b);
    }
};

} // namespace record

/// A record's text and where each entry of its table ends in it; no ends for a text printed otherwise.
struct PrintedText {
    std::string text;
    std::vector<uint32_t> ends;
};

namespace record {

// Each entry of R's table as a pair of calls, one function for all entries of a kind: a record's
// entries are walked by a loop whose code stays small, rather than spelled out entry by entry.
template <Record R> struct EntryCalls {
    struct Call {
        const void* entry;
        bool (*same)(const void* entry, const R& a, const R& b);
        void (*print)(const void* entry, const R& r, TextOut& out, bool& first, std::string_view key);
    };
    template <class E> static bool Same(const void* e, const R& a, const R& b) {
        return SameEntry(*static_cast<const E*>(e), a, b);
    }
    template <class E> static void Print(const void* e, const R& r, TextOut& out, bool& first, std::string_view key) {
        AppendEntry(*static_cast<const E*>(e), r, out, first, key);
    }
    static const std::vector<Call>& Of() {
        static const std::vector<Call> calls = std::apply(
            [](const auto&... e) {
                return std::vector<Call>{Call{&e, &Same<std::decay_t<decltype(e)>>, &Print<std::decay_t<decltype(e)>>}...};
            },
            halberd_record_fields(static_cast<const R*>(nullptr)));
        return calls;
    }
};

} // namespace record

/// The text of ToJsonText(r), with its entries' ends. Given `was` and its own print `before` (ends and
/// all), each entry that prints alike in both is copied from that text rather than printed again: a
/// record synced every few seconds changes in a few of its fields.
template <record::Record R> PrintedText PrintOver(const R& r, const R* was = nullptr, const PrintedText* before = nullptr) {
    PrintedText now;
    static const bool direct = record::KeysAreUnique<R>();
    if (!direct) {
        now.text = ToJsonText(r);
        return now;
    }
    const auto& calls = record::EntryCalls<R>::Of();
    const size_t count = calls.size();
    if (!was || !before || before->ends.size() != count) was = nullptr;
    const std::string_view old = was ? std::string_view(before->text) : std::string_view();
    now.text.reserve(was ? old.size() + old.size() / 8 : 1024);
    now.ends.resize(count);
    {
        record::TextOut out(now.text);
        out.Put('{');
        const record::KeyTexts& keys = record::KeysOf<R>();
        const uint32_t* const oldEnds = was ? before->ends.data() : nullptr;
        uint32_t* const ends = now.ends.data();
        bool first = true;
        size_t runFrom = 1; // the start of the old text's entries copied and not put yet
        int64_t shift = 0;  // from an old end to the new one, while entries are copied
        for (size_t i = 0; i < count; ++i) {
            const auto& call = calls[i];
            if (was && call.same(call.entry, r, *was)) {
                // what the entry printed is the same in both, its comma too
                first = first && oldEnds[i] == (i == 0 ? 1 : oldEnds[i - 1]);
                ends[i] = static_cast<uint32_t>(static_cast<int64_t>(oldEnds[i]) + shift);
                continue;
            }
            if (was) out.Put(old.substr(runFrom, (i == 0 ? 1 : oldEnds[i - 1]) - runFrom));
            call.print(call.entry, r, out, first, keys[i]);
            ends[i] = static_cast<uint32_t>(out.Size());
            if (was) {
                runFrom = oldEnds[i];
                shift = static_cast<int64_t>(ends[i]) - static_cast<int64_t>(runFrom);
            }
        }
        if (was && count > 0) out.Put(old.substr(runFrom, oldEnds[count - 1] - runFrom));
        out.Put('}');
    }
    return now;
}

/// Whether ToJsonText(a) and ToJsonText(b) are the same text.
template <record::Record R> bool SamePrint(const R& a, const R& b) {
    return record::SameValue(a, b, record::EnumForm::Number);
}

} // namespace game
