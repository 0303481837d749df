// A record printed straight to compact JSON text, without building the JSON tree first: byte for byte
// what ToJson gives (escapes, float digits, a key declared twice), for the large save records the game
// writes every few seconds.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/RecordJson.h"

namespace game {
namespace record {

void AppendText(std::string& out, std::string_view v);
void AppendInteger(std::string& out, int64_t v);
void AppendUnsigned(std::string& out, uint64_t v);
void AppendDouble(std::string& out, double v);
void AppendFloat(std::string& out, float v);
void AppendTree(std::string& out, const OrderedJson& v);
/// The double a finite float is written as: its shortest digits, so 0.1f is written "0.1".
double FloatAsWritten(float v);
/// The text a non-finite value is written as ("NaN", "Infinity", "-Infinity"); none for a finite one.
const char* NonFiniteText(double v);

/// The text form of one kind of value; kinds without one of their own go through their tree.
template <class T> struct TextOf {
    static void Write(std::string& out, const T& v, EnumForm form) {
        OrderedJson tree;
        Codec<T>::Write(tree, v, form);
        AppendTree(out, tree);
    }
};

template <class T> void AppendValue(std::string& out, const T& v, EnumForm form) { TextOf<T>::Write(out, v, form); }

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct TextOf<T> {
    static void Write(std::string& out, const T& v, EnumForm) {
        if constexpr (std::is_signed_v<T>) AppendInteger(out, v);
        else AppendUnsigned(out, v);
    }
};
template <> struct TextOf<bool> {
    static void Write(std::string& out, bool v, EnumForm) { out += v ? "true" : "false"; }
};
template <> struct TextOf<double> {
    static void Write(std::string& out, double v, EnumForm) { AppendDouble(out, v); }
};
template <> struct TextOf<float> {
    static void Write(std::string& out, float v, EnumForm) { AppendFloat(out, v); }
};
template <> struct TextOf<std::string> {
    static void Write(std::string& out, const std::string& v, EnumForm) { AppendText(out, v); }
};
template <> struct TextOf<BigInteger> {
    static void Write(std::string& out, const BigInteger& v, EnumForm) { AppendText(out, v.ToString()); }
};

template <class E>
    requires std::is_enum_v<E>
struct TextOf<E> {
    static void Write(std::string& out, E v, EnumForm form) {
        if constexpr (NamedEnum<E>) {
            if (form == EnumForm::Name) {
                AppendText(out, EnumName(v));
                return;
            }
        }
        AppendInteger(out, static_cast<int64_t>(v));
    }
};

template <class Range> void AppendArray(std::string& out, const Range& items, EnumForm form) {
    out += '[';
    bool first = true;
    for (const auto& e : items) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, e, form);
    }
    out += ']';
}
template <class T> struct TextOf<std::vector<T>> {
    static void Write(std::string& out, const std::vector<T>& v, EnumForm form) { AppendArray(out, v, form); }
};
template <class T, size_t N> struct TextOf<std::array<T, N>> {
    static void Write(std::string& out, const std::array<T, N>& v, EnumForm form) { AppendArray(out, v, form); }
};
template <class T> struct TextOf<std::map<std::string, T>> {
    static void Write(std::string& out, const std::map<std::string, T>& v, EnumForm form) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : v) {
            if (!first) out += ',';
            first = false;
            AppendText(out, key);
            out += ':';
            AppendValue(out, value, form);
        }
        out += '}';
    }
};
template <class T> struct TextOf<std::optional<T>> {
    static void Write(std::string& out, const std::optional<T>& v, EnumForm form) {
        if (v) AppendValue(out, *v, form);
        else out += "null";
    }
};
template <class P> struct PointerText {
    static void Write(std::string& out, const P& v, EnumForm form) {
        if (v) AppendValue(out, *v, form);
        else out += "null";
    }
};
template <class T> struct TextOf<std::unique_ptr<T>> : PointerText<std::unique_ptr<T>> {};
template <class T> struct TextOf<std::shared_ptr<T>> : PointerText<std::shared_ptr<T>> {};

// --- the entries of a field table; each key is written as its text and a colon, made once per table

template <class M, class C> std::string KeyText(const FieldEntry<M, C>& e) {
    std::string text;
    AppendText(text, e.key);
    text += ':';
    return text;
}
template <class E> std::string KeyText(const E&) { return {}; }

template <class R, class M, class C>
void AppendEntry(const FieldEntry<M, C>& e, const R& r, std::string& out, bool& first, const std::string& key) {
    if (!first) out += ',';
    first = false;
    out += key;
    AppendValue(out, r.*(e.member), e.form);
}
template <class R, class V, class F> void AppendEntry(const SetterEntry<V, F>&, const R&, std::string&, bool&, const std::string&) {}
template <class R, class A> void AppendEntry(const ParsedEntry<A>&, const R&, std::string&, bool&, const std::string&) {}
template <Record R> void AppendFields(const R& r, std::string& out, bool& first);
template <class R, class B> void AppendEntry(const BaseEntry<B>&, const R& r, std::string& out, bool& first, const std::string&) {
    AppendFields(static_cast<const B&>(r), out, first);
}
template <Record R> void AppendFields(const R& r, std::string& out, bool& first) {
    const auto& fields = halberd_record_fields(static_cast<const R*>(nullptr));
    static const std::vector<std::string> keys =
        std::apply([](const auto&... e) { return std::vector<std::string>{KeyText(e)...}; }, fields);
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
    static void Write(std::string& out, const R& v, EnumForm form) {
        static const bool direct = KeysAreUnique<R>();
        if (!direct) {
            OrderedJson tree;
            Codec<R>::Write(tree, v, form);
            AppendTree(out, tree);
            return;
        }
        out += '{';
        bool first = true;
        AppendFields(v, out, first);
        out += '}';
    }
};

} // namespace record

/// The same text as ToJson(r); text that is not UTF-8 is refused the same way.
template <record::Record R> std::string ToJsonText(const R& r) {
    std::string out;
    record::AppendValue(out, r, record::EnumForm::Number);
    return out;
}

} // namespace game
