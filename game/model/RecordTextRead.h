// A record read straight from its JSON text, without building the JSON tree first: the same record and
// the same errors as FromJson into a new record, for the large records the server reads at every sync.
//
// The reader takes the usual forms itself: the keys of a record in any order, and values of its
// fields' own kinds (numbers into numbers, texts into texts, lists, maps, optional and pointed-to
// records). Whatever it cannot vouch for goes to FromJson as a whole: text that is no JSON or nests too
// deep, a value of another kind than its field's, a known key given twice (the tree keeps the last), a
// number beyond a double. A record whose table has read-only entries or a key twice, and a free JSON
// value, are read from the tree of their own part of the text.
#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/model/JsonDepth.h"
#include "game/model/RecordJson.h"

namespace game {
namespace record {

/// Thrown inside the reader where it cannot vouch for its result; the tree then reads the text.
struct Unsure {};

/// A number as the tree's parser keeps it: a non-negative whole number unsigned, a negative one signed,
/// anything else (or a whole number beyond 64 bits) a double.
struct TextNumber {
    enum class Kind : uint8_t { Unsigned, Integer, Float } kind = Kind::Unsigned;
    union { // the one of the kind
        uint64_t u = 0;
        int64_t i;
        double d;
    };

    double AsDouble() const {
        return kind == Kind::Unsigned ? static_cast<double>(u) : kind == Kind::Integer ? static_cast<double>(i) : d;
    }
    Json AsJson() const { return kind == Kind::Unsigned ? Json(u) : kind == Kind::Integer ? Json(i) : Json(d); }
};

/// The text being read, with the JSON parser's own rules for what is valid: strict JSON, texts in
/// well-formed UTF-8, no more than kMaxJsonTextNesting levels.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    /// The next character after blanks, or 0 at the end.
    [[gnu::always_inline]] char Peek() {
        SkipBlanks();
        return p_ < end_ ? *p_ : '\0';
    }
    /// Takes `c` if it comes next.
    [[gnu::always_inline]] bool Take(char c) {
        if (Peek() != c) return false;
        ++p_;
        return true;
    }
    void Expect(char c) {
        if (!Take(c)) throw Unsure{};
    }
    /// Opens and closes an object or array: `open` is '{' or '['.
    void Open(char open) {
        Expect(open);
        if (++depth_ > kMaxJsonTextNesting) throw Unsure{};
    }
    void Close(char close) {
        Expect(close);
        --depth_;
    }
    /// Closes an empty object or array when `close` comes next.
    bool Closes(char close) {
        if (!Take(close)) return false;
        --depth_;
        return true;
    }
    bool AtEnd() { return Peek() == '\0' && p_ == end_; }

    /// A text value, decoded into `out`.
    void Text(std::string& out);
    /// A key and its colon: a view of the text itself, or of `scratch` when the key holds escapes.
    std::string_view Key(std::string& scratch);
    /// Takes the key `plain` (printable ASCII without quotes or backslashes) and its colon when they come
    /// next as they stand.
    bool TakeKey(std::string_view plain);
    /// The same for `quoted`, such a key in its quotes with its colon, when it comes next without blanks
    /// between (as a compact text has it); at least four characters.
    [[gnu::always_inline]] bool TakeQuoted(std::string_view quoted) {
        SkipBlanks();
        if (static_cast<size_t>(end_ - p_) < quoted.size() || !SameBytes(p_, quoted.data(), quoted.size())) return false;
        p_ += quoted.size();
        return true;
    }
    /// A number as the parser reads it.
    [[gnu::always_inline]] TextNumber Number() {
        SkipBlanks();
        return NumberHere();
    }
    /// The same where Peek() has just passed the blanks before it.
    [[gnu::always_inline]] TextNumber NumberHere() {
        const char* p = p_;
        // The usual forms read here, with no bounds to check but the room left: up to 15 digits, a point
        // among them or not, no exponent. Anything else is read from its start by the full rules.
        if (end_ - p < kShortRoom) return NumberAt(p);
        const bool negative = *p == '-';
        p += negative;
        const char* const first = p;
        uint64_t m = 0;
        int digits = 0;
        for (unsigned d; digits < 16 && (d = static_cast<unsigned char>(*p - '0')) <= 9; ++p, ++digits) m = m * 10 + d;
        const int whole = digits;
        if (whole == 0 || (whole > 1 && *first == '0')) return NumberAt(p_);
        int fraction = 0;
        if (*p == '.') {
            ++p;
            for (unsigned d; digits < 16 && (d = static_cast<unsigned char>(*p - '0')) <= 9; ++p, ++digits, ++fraction)
                m = m * 10 + d;
            if (fraction == 0) return NumberAt(p_);
        }
        if (digits > 15 || static_cast<unsigned char>(*p - '0') <= 9 || *p == '.' || *p == 'e' || *p == 'E')
            return NumberAt(p_);
        p_ = p;
        TextNumber n;
        if (fraction > 0) {
            // the digits as a whole number are a double exactly, and so is the power of ten, so their
            // quotient is the correctly rounded value, as the full parse gives it
            n.kind = TextNumber::Kind::Float;
            n.d = static_cast<double>(static_cast<int64_t>(m)) / kTens[fraction];
            if (negative) n.d = -n.d;
        } else if (negative) {
            n.kind = TextNumber::Kind::Integer;
            n.i = -static_cast<int64_t>(m);
        } else {
            n.u = m;
        }
        return n;
    }
    /// true or false.
    bool Bool();
    bool TakeNull();
    /// Any value, checked and passed over.
    void Skip();
    /// Any value as the tree holds it.
    Json Value();

private:
    // the room a number read in place may look at: a sign, 16 digits, a point and the character after
    static constexpr std::ptrdiff_t kShortRoom = 19;
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The number starting at `start`, by the parser's full rules.
    TextNumber NumberAt(const char* start);

    // Whether the n bytes (four or more) at a and b are the same, compared sixteen, eight or four at a
    // time (the last piece overlapping the one before).
    [[gnu::always_inline]] static bool SameBytes(const char* a, const char* b, size_t n) {
#if defined(__SSE2__)
        if (n >= 16) {
            auto piece = [&](size_t k) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
                const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
                return _mm_xor_si128(x, y);
            };
            __m128i diff = piece(n - 16);
            for (size_t k = 0; k + 16 < n; k += 16) diff = _mm_or_si128(diff, piece(k));
            return _mm_movemask_epi8(_mm_cmpeq_epi8(diff, _mm_setzero_si128())) == 0xFFFF;
        }
#endif
        if (n >= 8) {
            uint64_t diff = Load<uint64_t>(a + n - 8) ^ Load<uint64_t>(b + n - 8);
            for (size_t k = 0; k + 8 < n; k += 8) diff |= Load<uint64_t>(a + k) ^ Load<uint64_t>(b + k);
            return diff == 0;
        }
        return ((Load<uint32_t>(a) ^ Load<uint32_t>(b)) | (Load<uint32_t>(a + n - 4) ^ Load<uint32_t>(b + n - 4))) == 0;
    }
    template <class U> static U Load(const char* p) {
        U v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    [[gnu::always_inline]] void SkipBlanks() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    void Literal(std::string_view word);
    // Passes a text's characters up to an escape or its closing quote, checking them.
    const char* PlainRun();
    void Escape(std::string& out);

    const char* p_;
    const char* end_;
    int depth_ = 0;
};

template <class T> struct TextRead {
    // the tree's own reading of the value
    static void Read(TextCursor& in, T& v, EnumForm form) { Codec<T>::Read(in.Value(), v, form); }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(int64_t)))
struct TextRead<T> {
    [[gnu::always_inline]] static void Read(TextCursor& in, T& v, EnumForm form) {
        const char c = in.Peek();
        if (c != '-' && (c < '0' || c > '9')) {
            Codec<T>::Read(in.Value(), v, form);
            return;
        }
        const TextNumber n = in.NumberHere();
        constexpr auto lo = static_cast<int64_t>(std::numeric_limits<T>::min());
        constexpr auto hi = static_cast<int64_t>(std::numeric_limits<T>::max());
        if (n.kind == TextNumber::Kind::Unsigned && n.u <= static_cast<uint64_t>(hi)) v = static_cast<T>(n.u);
        else if (n.kind == TextNumber::Kind::Integer && n.i >= lo && n.i <= hi) v = static_cast<T>(n.i);
        else Codec<T>::Read(n.AsJson(), v, form);
    }
};

template <class F>
    requires(std::is_same_v<F, double> || std::is_same_v<F, float>)
struct TextRead<F> {
    [[gnu::always_inline]] static void Read(TextCursor& in, F& v, EnumForm form) {
        const char c = in.Peek();
        if (c == '-' || (c >= '0' && c <= '9')) v = static_cast<F>(in.NumberHere().AsDouble());
        else Codec<F>::Read(in.Value(), v, form);
    }
};

template <> struct TextRead<bool> {
    static void Read(TextCursor& in, bool& v, EnumForm form) {
        const char c = in.Peek();
        if (c == 't' || c == 'f') v = in.Bool();
        else Codec<bool>::Read(in.Value(), v, form);
    }
};

template <> struct TextRead<std::string> {
    static void Read(TextCursor& in, std::string& v, EnumForm form) {
        if (in.Peek() == '"') in.Text(v);
        else Codec<std::string>::Read(in.Value(), v, form);
    }
};

template <class T> struct TextRead<std::vector<T>> {
    static void Read(TextCursor& in, std::vector<T>& v, EnumForm form) {
        in.Open('[');
        v.clear();
        if (!in.Closes(']')) {
            do {
                // a list of records never holds a hole
                if constexpr (kIsPointer<T>) {
                    if (in.Peek() == 'n') throw Unsure{};
                }
                TextRead<T>::Read(in, v.emplace_back(), form);
            } while (in.Take(','));
            in.Close(']');
        }
    }
};

template <class T, size_t N> struct TextRead<std::array<T, N>> {
    static void Read(TextCursor& in, std::array<T, N>& v, EnumForm form) {
        in.Open('[');
        if (in.Closes(']')) return;
        size_t i = 0;
        do {
            if (i < N) TextRead<T>::Read(in, v[i], form);
            else in.Skip(); // a longer array keeps its first elements
            ++i;
        } while (in.Take(','));
        in.Close(']');
    }
};

template <class T> struct TextRead<std::map<std::string, T>> {
    static void Read(TextCursor& in, std::map<std::string, T>& v, EnumForm form) {
        in.Open('{');
        std::map<std::string, T> fresh;
        if (!in.Closes('}')) {
            std::string scratch;
            do {
                auto [it, added] = fresh.try_emplace(std::string(in.Key(scratch)));
                if (!added) throw Unsure{};
                TextRead<T>::Read(in, it->second, form);
            } while (in.Take(','));
            in.Close('}');
        }
        v = std::move(fresh);
    }
};

template <class T> struct TextRead<std::optional<T>> {
    static void Read(TextCursor& in, std::optional<T>& v, EnumForm form) {
        if (in.TakeNull()) {
            v.reset();
            return;
        }
        if (!v) v.emplace();
        TextRead<T>::Read(in, *v, form);
    }
};

template <class P> struct PointerTextRead {
    using T = typename P::element_type;
    static void Read(TextCursor& in, P& v, EnumForm form) {
        if (in.TakeNull()) {
            v.reset();
            return;
        }
        P fresh(new T());
        TextRead<T>::Read(in, *fresh, form);
        v = std::move(fresh);
    }
};
template <class T> struct TextRead<std::unique_ptr<T>> : PointerTextRead<std::unique_ptr<T>> {};
template <class T> struct TextRead<std::shared_ptr<T>> : PointerTextRead<std::shared_ptr<T>> {};

// --- records: each key of the text goes straight to its field

template <class R> struct FieldSlots {
    using ReadFn = void (*)(TextCursor&, R&, const void*);
    struct Slot {
        std::string_view key;
        ReadFn read;
        const void* entry;
        bool plain = false; // a key the text holds as it stands, without escapes
        std::string quoted; // a plain key after a comma, in its quotes, with its colon
        std::string_view Quoted() const { return {quoted.data() + 1, quoted.size() - 1}; }
        std::string_view AfterComma() const { return quoted; }
    };
    /// The most fields a record read this way has (the keys seen are marked in a bit set).
    static constexpr size_t kMost = 256;

    std::vector<Slot> slots;  // table order
    std::vector<uint16_t> byKey; // indices into slots, by key
    bool direct = true;       // every entry a plain field, each key once

    static const FieldSlots& Of() {
        static const FieldSlots table = Make();
        return table;
    }

    /// The slot of `key`, looked for first at `expected` (keys mostly come in table order); -1 for none.
    int Find(std::string_view key, size_t expected) const {
        if (expected < slots.size() && slots[expected].key == key) return static_cast<int>(expected);
        size_t lo = 0, hi = byKey.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const std::string_view k = slots[byKey[mid]].key;
            if (k == key) return byKey[mid];
            if (k < key) lo = mid + 1;
            else hi = mid;
        }
        return -1;
    }

private:
    template <class M, class C> static void ReadField(TextCursor& in, R& r, const void* e) {
        const auto& entry = *static_cast<const FieldEntry<M, C>*>(e);
        TextRead<M>::Read(in, r.*(entry.member), entry.form);
    }
    template <class M, class C> void Add(const FieldEntry<M, C>& e) {
        const std::string_view key = e.key;
        const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char ch) {
            const auto c = static_cast<unsigned char>(ch);
            return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
        });
        slots.push_back({key, &ReadField<M, C>, &e, plain, plain ? ",\"" + std::string(key) + "\":" : std::string()});
    }
    template <class V, class F> void Add(const SetterEntry<V, F>&) { direct = false; }
    template <class A> void Add(const ParsedEntry<A>&) { direct = false; }
    template <class B> void Add(const BaseEntry<B>&) { AddAll<B>(); }
    template <class B> void AddAll() {
        std::apply([&](const auto&... e) { (Add(e), ...); }, halberd_record_fields(static_cast<const B*>(nullptr)));
    }
    static FieldSlots Make() {
        FieldSlots t;
        t.AddAll<R>();
        if (t.slots.size() > kMost) t.direct = false;
        for (size_t i = 0; i < t.slots.size() && t.direct; ++i) t.byKey.push_back(static_cast<uint16_t>(i));
        std::sort(t.byKey.begin(), t.byKey.end(), [&](uint16_t a, uint16_t b) { return t.slots[a].key < t.slots[b].key; });
        for (size_t i = 1; i < t.byKey.size(); ++i)
            if (t.slots[t.byKey[i - 1]].key == t.slots[t.byKey[i]].key) t.direct = false;
        return t;
    }
};

/// The fields read in table order while the text has them so, each by its own kind's reader, a comma
/// and the next key taken in one (as a compact text has them): `at` counts the fields read. False
/// where the text leaves the order or the object's fields end, the cursor then after the last value read.
template <class R> struct InTableOrder {
    using Slot = typename FieldSlots<R>::Slot;

    template <class M, class C> static bool Read(const FieldEntry<M, C>& e, TextCursor& in, R& r, const Slot* slots, size_t& at) {
        const Slot& s = slots[at];
        if (!s.plain || !in.TakeQuoted(at == 0 ? s.Quoted() : s.AfterComma())) return false;
        TextRead<M>::Read(in, r.*(e.member), e.form);
        ++at;
        return true;
    }
    template <class V, class F> static bool Read(const SetterEntry<V, F>&, TextCursor&, R&, const Slot*, size_t&) { return false; }
    template <class A> static bool Read(const ParsedEntry<A>&, TextCursor&, R&, const Slot*, size_t&) { return false; }
    template <class B> static bool Read(const BaseEntry<B>&, TextCursor& in, R& r, const Slot* slots, size_t& at) {
        return All<B>(in, r, slots, at);
    }
    template <class T> static bool All(TextCursor& in, R& r, const Slot* slots, size_t& at) {
        return std::apply([&](const auto&... e) { return (Read(e, in, r, slots, at) && ...); },
                          halberd_record_fields(static_cast<const T*>(nullptr)));
    }
};

template <Record R> struct TextRead<R> {
    static void Read(TextCursor& in, R& v, EnumForm form) {
        const FieldSlots<R>& table = FieldSlots<R>::Of();
        if (!table.direct) {
            // entries read in table order may write one field twice: the tree of this part decides
            Codec<R>::Read(in.Value(), v, form);
            return;
        }
        in.Open('{');
        if (in.Closes('}')) return;
        const auto* const slots = table.slots.data();
        const size_t count = table.slots.size();
        // as a printed record has them, the keys come in table order
        size_t at = 0; // the slot of the key expected next
        InTableOrder<R>::template All<R>(in, v, slots, at);
        if (at == 0 || in.Take(',')) {
            // the rest in any order, each key once
            uint64_t seen[FieldSlots<R>::kMost / 64] = {};
            for (size_t k = 0; k < at; ++k) seen[k / 64] |= uint64_t{1} << (k % 64);
            std::string scratch;
            do {
                if (!(at < count && slots[at].plain && (in.TakeQuoted(slots[at].Quoted()) || in.TakeKey(slots[at].key)))) {
                    const int found = table.Find(in.Key(scratch), at);
                    if (found < 0) {
                        in.Skip();
                        continue;
                    }
                    at = static_cast<size_t>(found);
                }
                uint64_t& word = seen[at / 64];
                const uint64_t bit = uint64_t{1} << (at % 64);
                if (word & bit) throw Unsure{}; // the tree keeps the last of two
                word |= bit;
                slots[at].read(in, v, slots[at].entry);
                ++at;
            } while (in.Take(','));
        }
        in.Close('}');
    }
};

} // namespace record

/// Reads the record anew from JSON text: `r` is made anew, then it and the status are what FromJson
/// gives into a new record (the same fields, the same error text), but the text is read straight into
/// the fields wherever it takes the usual forms.
template <record::Record R> RecordStatus FromJsonText(R& r, std::string_view text) {
    r = R();
    try {
        record::TextCursor in(text);
        record::TextRead<R>::Read(in, r, record::EnumForm::Number);
        if (in.AtEnd()) return RecordStatus::Ok();
    } catch (const record::Unsure&) {
    } catch (const RecordError&) {
    } catch (const Json::exception&) {
    }
    r = R();
    return FromJson(r, text);
}

} // namespace game
