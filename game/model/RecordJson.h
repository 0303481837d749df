// The JSON form of the game's records: one field table per record, next to its fields.
//
//   struct StageInfoModel : ModelBase { std::string Id; std::string Hp; ... };
//   HALBERD_RECORD(StageInfoModel, Id, RegionId, Hp, ...)          // keys = field names, in this order
//
//   HALBERD_RECORD_WITH(BasicAttackUpgradeValueInfoModel,
//       HALBERD_FIELDS(Type, Multiple, Base),                        // written and read
//       record::Parsed("TypeName", &R::Type),                        // read-only keys ("write-only
//       record::Parsed("MultipleValue", &R::Multiple))               //  properties" of balance rows)
//
//   HALBERD_RECORD_WITH(ClassModel, record::Base<ItemModel>(), HALBERD_FIELDS(...))   // base fields first
//   HALBERD_FIELD(Kind).ByName()        an enumeration written by name (save records); read by name or number
//   HALBERD_FIELD(Tier).Key("tier")     a field stored under another key
//   record::Setter("itemId", [](R& r, int32_t v) { r.Costitem.Id = v; })   any read-only key with a setter
//
// Declare the table in the record's namespace, after the record. Then:
//   ToJson(record) -> compact text (members in table order), ToJsonValue(record) -> ordered_json,
//   FromJson(record, text) / FromJsonValue(record, json) -> RecordStatus. Present keys overwrite,
//   absent keys keep the current values, unknown keys are ignored. A malformed value stops the read
//   with an error naming the record path and field ("StageInfoModel.Hp: ..."); fields read before it
//   keep their new values, so callers that must not lose data read into a fresh record and swap.
//
// Values: integers as JSON integers, float/double as numbers that read back unchanged (non-finite as
// the texts "NaN", "Infinity", "-Infinity"), text as a string, BigInteger as decimal text, enumerations
// as their number unless ByName, nested records as objects, vectors/arrays as arrays, maps by text as
// objects, empty optional or pointer as null. Reading is lenient the invariant way: numbers may come as texts (permissive style:
// blanks, signs, group separators, exponents, parentheses), a whole float fits an integer, a number
// fits a text. A longer array than a fixed array's size keeps its first elements.
#pragma once

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shell/BigInteger.h"
#include "game/shell/Enum.h"

namespace game {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// A value that does not fit its field; `what()` names the record path and the field.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(std::string message) : std::runtime_error(message), message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    /// Puts a path segment (".Key", "[3]", "Record") in front of the message.
    void Prefix(std::string_view segment);
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

/// Outcome of reading a record: ok, or the error text.
struct RecordStatus {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
    static RecordStatus Ok() { return {}; }
    static RecordStatus Fail(std::string message) { return {message.empty() ? "failed" : std::move(message)}; }
};

/// Parses JSON text; a syntax error becomes an error naming `what` (a document or record name).
std::optional<Json> ParseJsonText(std::string_view text, std::string_view what, std::string* error);

namespace record {

enum class EnumForm { Number, Name };

[[noreturn]] void Fail(std::string message);
[[noreturn]] void FailKind(std::string_view expected, const Json& got);
std::string_view KindName(const Json& v);

// Permissive invariant parses of texts; the reader's own number rules.
std::optional<int64_t> TextToInt64(std::string_view text);
std::optional<double> TextToDouble(std::string_view text);
std::optional<float> TextToFloat(std::string_view text);
std::optional<BigInteger> TextToBigInteger(std::string_view text);

int64_t ReadInteger(const Json& v, int64_t lo, int64_t hi);
double ReadDouble(const Json& v);
float ReadFloat(const Json& v);
void WriteDouble(OrderedJson& out, double v);
void WriteFloat(OrderedJson& out, float v);
std::string ReadText(const Json& v);
bool ReadBool(const Json& v);
BigInteger ReadBigInteger(const Json& v);

template <class T> struct Codec;

template <class T> concept Record = requires(const T* p) { halberd_record_name(p); };

template <class T> inline constexpr bool kIsEnum = std::is_enum_v<T>;
template <class T> inline constexpr bool kIsPointer = false;
template <class T> inline constexpr bool kIsPointer<std::shared_ptr<T>> = true;
template <class T> inline constexpr bool kIsPointer<std::unique_ptr<T>> = true;

// --- scalars -------------------------------------------------------------------------------

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(int64_t)))
struct Codec<T> {
    static void Write(OrderedJson& out, const T& v, EnumForm) { out = v; }
    static void Read(const Json& in, T& v, EnumForm) {
        v = static_cast<T>(ReadInteger(in, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                       static_cast<int64_t>(std::numeric_limits<T>::max())));
    }
};

template <> struct Codec<bool> {
    static void Write(OrderedJson& out, bool v, EnumForm) { out = v; }
    static void Read(const Json& in, bool& v, EnumForm) { v = ReadBool(in); }
};
template <> struct Codec<double> {
    static void Write(OrderedJson& out, double v, EnumForm) { WriteDouble(out, v); }
    static void Read(const Json& in, double& v, EnumForm) { v = ReadDouble(in); }
};
template <> struct Codec<float> {
    static void Write(OrderedJson& out, float v, EnumForm) { WriteFloat(out, v); }
    static void Read(const Json& in, float& v, EnumForm) { v = ReadFloat(in); }
};
template <> struct Codec<std::string> {
    static void Write(OrderedJson& out, const std::string& v, EnumForm) { out = v; }
    static void Read(const Json& in, std::string& v, EnumForm) { v = ReadText(in); }
};
template <> struct Codec<BigInteger> {
    static void Write(OrderedJson& out, const BigInteger& v, EnumForm) { out = v.ToString(); }
    static void Read(const Json& in, BigInteger& v, EnumForm) { v = ReadBigInteger(in); }
};
template <> struct Codec<Json> {
    static void Write(OrderedJson& out, const Json& v, EnumForm) { out = OrderedJson::parse(v.dump()); }
    static void Read(const Json& in, Json& v, EnumForm) { v = in; }
};

template <class E> std::optional<E> EnumFromText(std::string_view text) {
    if constexpr (NamedEnum<E>) {
        if (auto named = EnumFromName<E>(text)) return named;
    }
    using U = std::underlying_type_t<E>;
    if (auto n = TextToInt64(text)) {
        if (*n >= static_cast<int64_t>(std::numeric_limits<U>::min()) &&
            *n <= static_cast<int64_t>(std::numeric_limits<U>::max()))
            return static_cast<E>(*n);
    }
    return std::nullopt;
}

template <class E>
    requires std::is_enum_v<E>
struct Codec<E> {
    using U = std::underlying_type_t<E>;
    static void Write(OrderedJson& out, E v, EnumForm form) {
        if constexpr (NamedEnum<E>) {
            if (form == EnumForm::Name) {
                out = EnumName(v);
                return;
            }
        }
        out = static_cast<int64_t>(v);
    }
    static void Read(const Json& in, E& v, EnumForm) {
        if (in.is_string()) {
            auto text = in.get_ref<const std::string&>();
            if (auto e = EnumFromText<E>(text)) {
                v = *e;
                return;
            }
            Fail("\"" + text + "\" names no value of the enumeration");
        }
        v = static_cast<E>(ReadInteger(in, static_cast<int64_t>(std::numeric_limits<U>::min()),
                                       static_cast<int64_t>(std::numeric_limits<U>::max())));
    }
};

// --- containers ----------------------------------------------------------------------------

template <class Range> void WriteArray(OrderedJson& out, const Range& items, EnumForm form) {
    out = OrderedJson::array();
    for (const auto& e : items) {
        OrderedJson item;
        Codec<std::decay_t<decltype(e)>>::Write(item, e, form);
        out.push_back(std::move(item));
    }
}

template <class T> struct Codec<std::vector<T>> {
    static void Write(OrderedJson& out, const std::vector<T>& v, EnumForm form) { WriteArray(out, v, form); }
    static void Read(const Json& in, std::vector<T>& v, EnumForm form) {
        if (!in.is_array()) FailKind("an array", in);
        std::vector<T> fresh;
        fresh.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            try {
                // A list of records never holds a hole: its users walk it without checking each entry.
                if constexpr (kIsPointer<T>) {
                    if (in[i].is_null()) FailKind("a record", in[i]);
                }
                Codec<T>::Read(in[i], fresh.emplace_back(), form);
            } catch (RecordError& e) {
                e.Prefix("[" + std::to_string(i) + "]");
                throw;
            }
        }
        v = std::move(fresh);
    }
};

template <class T, size_t N> struct Codec<std::array<T, N>> {
    static void Write(OrderedJson& out, const std::array<T, N>& v, EnumForm form) { WriteArray(out, v, form); }
    static void Read(const Json& in, std::array<T, N>& v, EnumForm form) {
        if (!in.is_array()) FailKind("an array", in);
        std::array<T, N> fresh = v;
        for (size_t i = 0; i < N && i < in.size(); ++i) {
            try {
                Codec<T>::Read(in[i], fresh[i], form);
            } catch (RecordError& e) {
                e.Prefix("[" + std::to_string(i) + "]");
                throw;
            }
        }
        v = std::move(fresh);
    }
};

// A map keyed by text reads from and writes to an object (keys in the map's order).
template <class T> struct Codec<std::map<std::string, T>> {
    static void Write(OrderedJson& out, const std::map<std::string, T>& v, EnumForm form) {
        out = OrderedJson::object();
        for (const auto& [key, value] : v) Codec<T>::Write(out[key], value, form);
    }
    static void Read(const Json& in, std::map<std::string, T>& v, EnumForm form) {
        if (!in.is_object()) FailKind("an object", in);
        std::map<std::string, T> fresh;
        for (auto it = in.begin(); it != in.end(); ++it) {
            try {
                Codec<T>::Read(it.value(), fresh[it.key()], form);
            } catch (RecordError& e) {
                e.Prefix("[\"" + it.key() + "\"]");
                throw;
            }
        }
        v = std::move(fresh);
    }
};

template <class T> struct Codec<std::optional<T>> {
    static void Write(OrderedJson& out, const std::optional<T>& v, EnumForm form) {
        if (v) Codec<T>::Write(out, *v, form);
        else out = nullptr;
    }
    static void Read(const Json& in, std::optional<T>& v, EnumForm form) {
        if (in.is_null()) {
            v.reset();
            return;
        }
        T value = v ? *v : T{};
        Codec<T>::Read(in, value, form);
        v = std::move(value);
    }
};

template <class P> struct PointerCodec {
    using T = typename P::element_type;
    static void Write(OrderedJson& out, const P& v, EnumForm form) {
        if (v) Codec<T>::Write(out, *v, form);
        else out = nullptr;
    }
    static void Read(const Json& in, P& v, EnumForm form) {
        if (in.is_null()) {
            v.reset();
            return;
        }
        // A fresh object each time: holders of the previous one keep seeing it unchanged.
        P fresh(new T());
        Codec<T>::Read(in, *fresh, form);
        v = std::move(fresh);
    }
};
template <class T> struct Codec<std::unique_ptr<T>> : PointerCodec<std::unique_ptr<T>> {};
template <class T> struct Codec<std::shared_ptr<T>> : PointerCodec<std::shared_ptr<T>> {};

// --- records -------------------------------------------------------------------------------

template <class R> const char* RecordName() { return halberd_record_name(static_cast<const R*>(nullptr)); }

template <Record R> void WriteFields(const R& r, OrderedJson& out) {
    std::apply([&](const auto&... f) { (f.Write(r, out), ...); }, halberd_record_fields(static_cast<const R*>(nullptr)));
}
template <Record R> void ReadFields(R& r, const Json& in) {
    std::apply([&](const auto&... f) { (f.Read(r, in), ...); }, halberd_record_fields(static_cast<const R*>(nullptr)));
}

template <Record R> struct Codec<R> {
    static void Write(OrderedJson& out, const R& v, EnumForm) {
        out = OrderedJson::object();
        WriteFields(v, out);
    }
    static void Read(const Json& in, R& v, EnumForm) {
        if (!in.is_object()) FailKind("an object", in);
        ReadFields(v, in);
    }
};

// --- field table entries -------------------------------------------------------------------
// Each entry writes itself into an object and reads its key from one; R is the record (or a record
// derived from the one that declares the member).

/// A public field: written under its key and read from it.
template <class M, class C> struct FieldEntry {
    const char* key;
    M C::*member;
    EnumForm form = EnumForm::Number;

    constexpr FieldEntry ByName() const { return {key, member, EnumForm::Name}; }
    constexpr FieldEntry Key(const char* k) const { return {k, member, form}; }

    template <class R> void Write(const R& r, OrderedJson& out) const { Codec<M>::Write(out[key], r.*member, form); }
    template <class R> void Read(R& r, const Json& in) const {
        auto it = in.find(key);
        if (it == in.end()) return;
        try {
            Codec<M>::Read(*it, r.*member, form);
        } catch (RecordError& e) {
            e.Prefix(std::string(".") + key);
            throw;
        }
    }
};

template <class M, class C> constexpr FieldEntry<M, C> Field(const char* key, M C::*member) { return {key, member}; }

/// A key that is only read (a balance row's write-only property): the setter takes the decoded value.
template <class V, class F> struct SetterEntry {
    const char* key;
    F setter;

    template <class R> void Write(const R&, OrderedJson&) const {}
    template <class R> void Read(R& r, const Json& in) const {
        auto it = in.find(key);
        if (it == in.end()) return;
        try {
            V value{};
            Codec<V>::Read(*it, value, EnumForm::Number);
            setter(r, std::move(value));
        } catch (RecordError& e) {
            e.Prefix(std::string(".") + key);
            throw;
        }
    }
};

template <class F> struct SetterValue;
template <class Rr, class V> struct SetterValue<void (*)(Rr&, V)> { using type = std::decay_t<V>; };

/// `setter` is a lambda without captures taking (R&, value); the value is decoded by its type.
template <class F> constexpr auto Setter(const char* key, F setter) {
    using V = typename SetterValue<decltype(+setter)>::type;
    return SetterEntry<V, F>{key, setter};
}

/// Parse of a value into the member's kind the way balance rows do it: numbers from texts with the
/// permissive invariant style, a big integer by the big-integer rule, an enumeration by member name
/// (a text naming no member gives the first member), a bool as an integer, non-zero = true.
template <class M> void ParseInto(const Json& in, M& out) {
    if constexpr (std::is_same_v<M, bool>) {
        out = ReadInteger(in, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()) != 0;
    } else if constexpr (std::is_enum_v<M>) {
        if (in.is_string()) {
            if (auto e = EnumFromText<M>(in.get_ref<const std::string&>())) {
                out = *e;
            } else if constexpr (NamedEnum<M>) {
                out = EnumValues<M>().front();
            } else {
                out = M{};
            }
        } else {
            Codec<M>::Read(in, out, EnumForm::Number);
        }
    } else {
        Codec<M>::Read(in, out, EnumForm::Number);
    }
}

template <class A> struct ParsedEntry {
    const char* key;
    A access; // member pointer, or a lambda R& -> M&

    template <class R> void Write(const R&, OrderedJson&) const {}
    template <class R> void Read(R& r, const Json& in) const {
        auto it = in.find(key);
        if (it == in.end()) return;
        try {
            ParseInto(*it, std::invoke(access, r));
        } catch (RecordError& e) {
            e.Prefix(std::string(".") + key);
            throw;
        }
    }
};

/// A read-only key whose value is parsed into the member (`&R::Field`, or `[](R& r) -> auto& {...}`).
template <class A> constexpr ParsedEntry<A> Parsed(const char* key, A access) { return {key, access}; }

/// The fields of a base record, first in the table.
template <class B> struct BaseEntry {
    template <class R> void Write(const R& r, OrderedJson& out) const { WriteFields(static_cast<const B&>(r), out); }
    template <class R> void Read(R& r, const Json& in) const { ReadFields(static_cast<B&>(r), in); }
};
template <class B> constexpr BaseEntry<B> Base() { return {}; }

} // namespace record

// --- the record's public face ------------------------------------------------------------------

template <record::Record R> OrderedJson ToJsonValue(const R& r) {
    OrderedJson out;
    record::Codec<R>::Write(out, r, record::EnumForm::Number);
    return out;
}

template <record::Record R> std::string ToJson(const R& r) { return ToJsonValue(r).dump(); }

/// Overwrites the record from a parsed JSON object; errors name the record and field.
template <record::Record R> RecordStatus FromJsonValue(R& r, const Json& in) {
    try {
        record::Codec<R>::Read(in, r, record::EnumForm::Number);
        return RecordStatus::Ok();
    } catch (RecordError& e) {
        e.Prefix(record::RecordName<R>());
        return RecordStatus::Fail(e.Message());
    } catch (const Json::exception& e) {
        return RecordStatus::Fail(std::string(record::RecordName<R>()) + ": " + e.what());
    }
}

/// Overwrites the record from JSON text; malformed text or values give an error, never a crash.
template <record::Record R> RecordStatus FromJson(R& r, std::string_view text) {
    std::string error;
    auto parsed = ParseJsonText(text, record::RecordName<R>(), &error);
    if (!parsed) return RecordStatus::Fail(error);
    return FromJsonValue(r, *parsed);
}

} // namespace game

// --- declaration macros ------------------------------------------------------------------------

#define HALBERD_RECORD_PP_EXPAND(...) HALBERD_RECORD_PP_EXPAND4(HALBERD_RECORD_PP_EXPAND4(HALBERD_RECORD_PP_EXPAND4(HALBERD_RECORD_PP_EXPAND4(__VA_ARGS__))))
#define HALBERD_RECORD_PP_EXPAND4(...) HALBERD_RECORD_PP_EXPAND3(HALBERD_RECORD_PP_EXPAND3(HALBERD_RECORD_PP_EXPAND3(HALBERD_RECORD_PP_EXPAND3(__VA_ARGS__))))
#define HALBERD_RECORD_PP_EXPAND3(...) HALBERD_RECORD_PP_EXPAND2(HALBERD_RECORD_PP_EXPAND2(HALBERD_RECORD_PP_EXPAND2(HALBERD_RECORD_PP_EXPAND2(__VA_ARGS__))))
#define HALBERD_RECORD_PP_EXPAND2(...) HALBERD_RECORD_PP_EXPAND1(HALBERD_RECORD_PP_EXPAND1(HALBERD_RECORD_PP_EXPAND1(HALBERD_RECORD_PP_EXPAND1(__VA_ARGS__))))
#define HALBERD_RECORD_PP_EXPAND1(...) __VA_ARGS__
#define HALBERD_RECORD_PP_PARENS ()
#define HALBERD_RECORD_PP_FOR_EACH(macro, ...) __VA_OPT__(HALBERD_RECORD_PP_EXPAND(HALBERD_RECORD_PP_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define HALBERD_RECORD_PP_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(, HALBERD_RECORD_PP_FOR_EACH_AGAIN HALBERD_RECORD_PP_PARENS(macro, __VA_ARGS__))
#define HALBERD_RECORD_PP_FOR_EACH_AGAIN() HALBERD_RECORD_PP_FOR_EACH_HELPER

/// One field under its own name, for use inside HALBERD_RECORD_WITH (R is the record type there).
#define HALBERD_FIELD(name) ::game::record::Field(#name, &R::name)
/// Several fields under their own names.
#define HALBERD_FIELDS(...) HALBERD_RECORD_PP_FOR_EACH(HALBERD_FIELD, __VA_ARGS__)

/// The field table of a record: entries are HALBERD_FIELDS(...), HALBERD_FIELD(x)..., record::Parsed,
/// record::Setter and record::Base<B>() (first). Declare in the record's namespace.
/// The table is a template (R defaults to the record) so that it is built only where a record is read
/// or written: a table deduced in every file that sees its header cost several seconds a file.
#define HALBERD_RECORD_WITH(Type, ...)                                                                      \
    [[maybe_unused]] inline const char* halberd_record_name(const Type*) { return #Type; }                  \
    template <class R = Type>                                                                               \
    [[maybe_unused]] inline const auto& halberd_record_fields(const Type*) {                                \
        namespace record = ::game::record;                                                                  \
        static const auto fields = std::make_tuple(__VA_ARGS__);                                           \
        return fields;                                                                                      \
    }


/// The field table of a record whose keys are exactly its field names.
#define HALBERD_RECORD(Type, ...) HALBERD_RECORD_WITH(Type, HALBERD_FIELDS(__VA_ARGS__))
