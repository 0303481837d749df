// A record printed straight to compact JSON text, without building the JSON tree first: byte for byte
// what ToJson gives (escapes, float digits, a key declared twice), for the large save records the game
// writes every few seconds.
#pragma once

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/model/RecordJson.h"

namespace game {
namespace record {

/// The text being printed: numbers, keys and short texts are written in place into a buffer of its own,
/// which goes to the string's end a kilobyte at a time (the string is neither zero-filled ahead nor
/// grown a character at a time).
class TextOut {
public:
    /// The most room one call may ask for.
    static constexpr size_t kMostRoom = 256;

    explicit TextOut(std::string& text) : text_(text) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    ~TextOut() { Spill(); }

    /// At least `n` (up to kMostRoom) bytes of room; Took() says where the bytes written end.
    char* Room(size_t n) {
        if (static_cast<size_t>(buffer_ + sizeof buffer_ - at_) < n) Spill();
        return at_;
    }
    void Took(char* end) { at_ = end; }
    void Put(char c) {
        char* p = Room(1);
        *p = c;
        at_ = p + 1;
    }
    void Put(std::string_view v) {
        if (v.size() > kMostRoom) {
            Flush().append(v);
            return;
        }
        char* p = Room(v.size());
        std::memcpy(p, v.data(), v.size());
        at_ = p + v.size();
    }
    /// The bytes printed so far.
    size_t Size() const { return text_.size() + static_cast<size_t>(at_ - buffer_); }
    /// The string as printed so far, for a printer of its own.
    std::string& Flush() {
        Spill();
        return text_;
    }

private:
    void Spill() {
        text_.append(buffer_, static_cast<size_t>(at_ - buffer_));
        at_ = buffer_;
    }

    std::string& text_;
    char buffer_[1024];
    char* at_ = buffer_;
};

void AppendText(TextOut& out, std::string_view v);
void AppendInteger(TextOut& out, int64_t v);
void AppendTree(TextOut& out, const OrderedJson& v);
void AppendText(std::string& out, std::string_view v);
void AppendInteger(std::string& out, int64_t v);
/// The double a finite float is written as: its shortest digits, so 0.1f is written "0.1".
double FloatAsWritten(float v);
/// The text a non-finite value is written as ("NaN", "Infinity", "-Infinity"); none for a finite one.
const char* NonFiniteText(double v);

/// The most room a number's digits take.
constexpr size_t kNumberRoom = 40;
/// A finite number's digits as the tree prints them, written at `p`; returns their end.
char* DoubleDigits(char* p, double v);
char* FloatDigits(char* p, float v);

/// Numbers are written straight into the room they ask for; a non-finite one is printed as its text.
template <class T> struct NumberText {
    static constexpr bool kIs = false;
};
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct NumberText<T> {
    static constexpr bool kIs = true;
    static bool Finite(T) { return true; }
    static char* Digits(char* p, T v) { return std::to_chars(p, p + 24, v).ptr; }
};
template <> struct NumberText<double> {
    static constexpr bool kIs = true;
    static bool Finite(double v) { return std::isfinite(v); }
    static char* Digits(char* p, double v) { return DoubleDigits(p, v); }
};
template <> struct NumberText<float> {
    static constexpr bool kIs = true;
    static bool Finite(float v) { return std::isfinite(v); }
    static char* Digits(char* p, float v) { return FloatDigits(p, v); }
};

/// The text form of one kind of value; kinds without one of their own go through their tree.
template <class T> struct TextOf {
    static void Write(TextOut& out, const T& v, EnumForm form) {
        OrderedJson tree;
        Codec<T>::Write(tree, v, form);
        AppendTree(out, tree);
    }
};

template <class T> void AppendValue(TextOut& out, const T& v, EnumForm form) { TextOf<T>::Write(out, v, form); }
template <class T> void AppendValue(std::string& text, const T& v, EnumForm form) {
    TextOut out(text);
    TextOf<T>::Write(out, v, form);
}

template <class T>
    requires NumberText<T>::kIs
struct TextOf<T> {
    static void Write(TextOut& out, T v, EnumForm) {
        if (!NumberText<T>::Finite(v)) {
            AppendText(out, NonFiniteText(static_cast<double>(v)));
            return;
        }
        out.Took(NumberText<T>::Digits(out.Room(kNumberRoom), v));
    }
};
template <> struct TextOf<bool> {
    static void Write(TextOut& out, bool v, EnumForm) { out.Put(v ? std::string_view("true") : std::string_view("false")); }
};
template <> struct TextOf<std::string> {
    static void Write(TextOut& out, const std::string& v, EnumForm) { AppendText(out, v); }
};
template <> struct TextOf<BigInteger> {
    static void Write(TextOut& out, const BigInteger& v, EnumForm) { AppendText(out, v.ToString()); }
};

template <class E>
    requires std::is_enum_v<E>
struct TextOf<E> {
    static void Write(TextOut& out, E v, EnumForm form) {
        if constexpr (NamedEnum<E>) {
            if (form == EnumForm::Name) {
                AppendText(out, EnumName(v));
                return;
            }
        }
        AppendInteger(out, static_cast<int64_t>(v));
    }
};

template <class Range> void AppendArray(TextOut& out, const Range& items, EnumForm form) {
    out.Put('[');
    bool first = true;
    for (const auto& e : items) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (NumberText<T>::kIs) {
            if (NumberText<T>::Finite(e)) {
                char* p = out.Room(kNumberRoom + 1);
                if (!first) *p++ = ',';
                first = false;
                out.Took(NumberText<T>::Digits(p, e));
                continue;
            }
        }
        if (!first) out.Put(',');
        first = false;
        AppendValue(out, e, form);
    }
    out.Put(']');
}
template <class T> struct TextOf<std::vector<T>> {
    static void Write(TextOut& out, const std::vector<T>& v, EnumForm form) { AppendArray(out, v, form); }
};
template <class T, size_t N> struct TextOf<std::array<T, N>> {
    static void Write(TextOut& out, const std::array<T, N>& v, EnumForm form) { AppendArray(out, v, form); }
};
template <class T> struct TextOf<std::map<std::string, T>> {
    static void Write(TextOut& out, const std::map<std::string, T>& v, EnumForm form) {
        out.Put('{');
        bool first = true;
        for (const auto& [key, value] : v) {
            if (!first) out.Put(',');
            first = false;
            AppendText(out, key);
            out.Put(':');
            AppendValue(out, value, form);
        }
        out.Put('}');
    }
};
template <class T> struct TextOf<std::optional<T>> {
    static void Write(TextOut& out, const std::optional<T>& v, EnumForm form) {
        if (v) AppendValue(out, *v, form);
        else out.Put("null");
    }
};
template <class P> struct PointerText {
    static void Write(TextOut& out, const P& v, EnumForm form) {
        if (v) AppendValue(out, *v, form);
        else out.Put("null");
    }
};
template <class T> struct TextOf<std::unique_ptr<T>> : PointerText<std::unique_ptr<T>> {};
template <class T> struct TextOf<std::shared_ptr<T>> : PointerText<std::shared_ptr<T>> {};

// --- the entries of a field table; each key is written as its text and a colon after a comma, made once
// per table (the first field of a record leaves the comma out)

/// The keys of one table, back to back in one text with room to spare after the last: a key is copied
/// sixteen bytes at a time, past its end into the room the printer holds.
struct KeyTexts {
    static constexpr size_t kSpare = 16;
    std::string text;
    std::vector<std::pair<uint32_t, uint32_t>> at; // where each entry's key starts, and its length

    void Add(std::string_view key) {
        at.emplace_back(static_cast<uint32_t>(text.size()), static_cast<uint32_t>(key.size()));
        text += key;
    }
    void Done() { text.append(kSpare, '\0'); }
    std::string_view operator[](size_t i) const { return {text.data() + at[i].first, at[i].second}; }
};

/// Writes the key at `p` (its comma left out for the first field) into room for its length and
/// KeyTexts::kSpare more; returns the key's end.
inline char* CopyKey(char* p, std::string_view key, bool first) {
    const char* from = key.data() + (first ? 1 : 0);
    const size_t n = key.size() - (first ? 1 : 0);
    for (size_t i = 0; i < n; i += KeyTexts::kSpare) std::memcpy(p + i, from + i, KeyTexts::kSpare);
    return p + n;
}

template <class M, class C> void AddKey(const FieldEntry<M, C>& e, KeyTexts& keys) {
    std::string text = ",";
    AppendText(text, e.key);
    text += ':';
    keys.Add(text);
}
template <class E> void AddKey(const E&, KeyTexts& keys) { keys.Add({}); }

template <class R, class M, class C>
void AppendEntry(const FieldEntry<M, C>& e, const R& r, TextOut& out, bool& first, std::string_view key) {
    const size_t room = key.size() + KeyTexts::kSpare;
    if constexpr (NumberText<M>::kIs) {
        // the key and the number in one piece of room
        const M v = r.*(e.member);
        if (NumberText<M>::Finite(v) && room + kNumberRoom <= TextOut::kMostRoom) {
            char* p = CopyKey(out.Room(room + kNumberRoom), key, first);
            first = false;
            out.Took(NumberText<M>::Digits(p, v));
            return;
        }
    }
    if (room <= TextOut::kMostRoom) out.Took(CopyKey(out.Room(room), key, first));
    else out.Put(key.substr(first ? 1 : 0));
    first = false;
    AppendValue(out, r.*(e.member), e.form);
}
template <class R, class V, class F> void AppendEntry(const SetterEntry<V, F>&, const R&, TextOut&, bool&, std::string_view) {}
template <class R, class A> void AppendEntry(const ParsedEntry<A>&, const R&, TextOut&, bool&, std::string_view) {}
template <Record R> void AppendFields(const R& r, TextOut& out, bool& first);
template <class R, class B> void AppendEntry(const BaseEntry<B>&, const R& r, TextOut& out, bool& first, std::string_view) {
    AppendFields(static_cast<const B&>(r), out, first);
}
/// The keys of the entries of R's table, in table order.
template <Record R> const KeyTexts& KeysOf() {
    static const KeyTexts keys = std::apply(
        [](const auto&... e) {
            KeyTexts k;
            (AddKey(e, k), ...);
            k.Done();
            return k;
        },
        halberd_record_fields(static_cast<const R*>(nullptr)));
    return keys;
}
template <Record R> void AppendFields(const R& r, TextOut& out, bool& first) {
    const auto& fields = halberd_record_fields(static_cast<const R*>(nullptr));
    const KeyTexts& keys = KeysOf<R>();
    size_t i = 0;
    std::apply([&](const auto&... e) { (AppendEntry(e, r, out, first, keys[i++]), ...); }, fields);
}

template <class M, class C> void EntryKeys(const FieldEntry<M, C>& e, std::vector<std::string_view>& keys) { keys.push_back(e.key); }
template <class V, class F> void EntryKeys(const SetterEntry<V, F>&, std::vector<std::string_view>&) {}
template <class A> void EntryKeys(const ParsedEntry<A>&, std::vector<std::string_view>&) {}
template <Record R> void FieldKeys(std::vector<std::string_view>& keys);
template <class B> void EntryKeys(const BaseEntry<B>&, std::vector<std::string_view>& keys) { FieldKeys<B>(keys); }
template <Record R> void FieldKeys(std::vector<std::string_view>& keys) {
    std::apply([&](const auto&... e) { (EntryKeys(e, keys), ...); }, halberd_record_fields(static_cast<const R*>(nullptr)));
}

/// A tree keeps one member per key: a record whose table writes a key twice is printed through its tree.
template <Record R> bool KeysAreUnique() {
    std::vector<std::string_view> keys;
    FieldKeys<R>(keys);
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

template <Record R> struct TextOf<R> {
    static void Write(TextOut& out, const R& v, EnumForm form) {
        static const bool direct = KeysAreUnique<R>();
        if (!direct) {
            OrderedJson tree;
            Codec<R>::Write(tree, v, form);
            AppendTree(out, tree);
            return;
        }
        out.Put('{');
        bool first = true;
        AppendFields(v, out, first);
        out.Put('}');
    }
};

} // namespace record

/// The same text as ToJson(r); text that is not UTF-8 is refused the same way.
template <record::Record R> std::string ToJsonText(const R& r) {
    // room for a record of the size the last one of its kind printed to, grown only when it is longer
    static std::atomic<size_t> lastSize{0};
    std::string text;
    text.reserve(lastSize.load(std::memory_order_relaxed) * 9 / 8);
    record::AppendValue(text, r, record::EnumForm::Number);
    lastSize.store(text.size(), std::memory_order_relaxed);
    return text;
}

} // namespace game
