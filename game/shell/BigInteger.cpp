/*
 * Implements an arbitrary-size integer on top of GMP, with the mpz struct built directly in the
 * object's own storage_. Every constructor initialises that struct and the destructor clears it,
 * so rep() is valid for the object's whole life. Arithmetic with another BigInteger goes through
 * BigOp or a fresh result, while 64-bit operands use SmallOp and need no temporary. Division
 * truncates toward zero and throws on a zero divisor, except in TryDivide, which returns nothing.
 * Conversions to and from text, double, int64 and JSON each define what happens to values that do
 * not fit.
 */
#include "game/shell/BigInteger.h"

#include <gmp.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace game {

// The GMP integer lives inside the object itself: copying a value allocates only its limbs.
struct BigInteger::Rep : __mpz_struct {};

static_assert(GMP_LIMB_BITS == 64, "the double conversion reads 64-bit limbs");
// GMP's si and ui functions take long and unsigned long; where long has 32 bits, 64-bit operands
// would be cut silently.
static_assert(sizeof(long) == sizeof(std::int64_t), "GMP's si/ui routines take 64-bit values here");

namespace {

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn10 = 2.30258509299404568402;

[[noreturn]] void ThrowDivideByZero() { throw std::domain_error("BigInteger division by zero"); }

// Negating in unsigned arithmetic also covers the smallest int64, whose magnitude 2^63 has no
// positive int64 form.
std::uint64_t Magnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Bits [low, low + 64) of |z|.
std::uint64_t BitsAt(mpz_srcptr z, std::size_t low) {
    const std::size_t limb = low / GMP_LIMB_BITS;
    const std::size_t offset = low % GMP_LIMB_BITS;
    // mpz_getlimbn returns 0 past the highest limb, so a window reaching beyond the number reads
    // zeros.
    std::uint64_t bits = mpz_getlimbn(z, static_cast<mp_size_t>(limb)) >> offset;
    // An offset of 0 must skip this step, because shifting a 64-bit value by 64 is undefined.
    if (offset != 0) {
        bits |= static_cast<std::uint64_t>(mpz_getlimbn(z, static_cast<mp_size_t>(limb + 1))) << (64 - offset);
    }
    return bits;
}

}  // namespace

// storage_ is raw memory holding a Rep made by placement new; std::launder yields a valid pointer
// to that object.
BigInteger::Rep* BigInteger::rep() noexcept { return std::launder(reinterpret_cast<Rep*>(storage_)); }
const BigInteger::Rep* BigInteger::rep() const noexcept {
    return std::launder(reinterpret_cast<const Rep*>(storage_));
}

BigInteger::BigInteger() noexcept {
    // The storage is declared apart from GMP's struct, so its size and alignment are checked here,
    // where Rep is complete.
    static_assert(sizeof(Rep) == sizeof(storage_) && alignof(Rep) <= alignof(void*));
    mpz_init(new (storage_) Rep);  // no allocation until the value needs limbs
}

BigInteger::BigInteger(const BigInteger& other) { mpz_init_set(new (storage_) Rep, other.rep()); }

BigInteger::BigInteger(BigInteger&& other) noexcept {
    // Take over the limbs and leave the source a valid zero.
    Rep* mine = new (storage_) Rep;
    // The struct copy makes both objects share one limb pointer for a moment. The mpz_init that
    // follows ends this; without it both destructors would free the same limbs.
    static_cast<__mpz_struct&>(*mine) = *other.rep();
    mpz_init(other.rep());
}

BigInteger& BigInteger::operator=(const BigInteger& other) {
    mpz_set(rep(), other.rep());
    return *this;
}

BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
    // Swapping frees nothing here: the source receives this object's old limbs and releases them
    // when it is destroyed or reassigned. Moving a value onto itself leaves it unchanged.
    mpz_swap(rep(), other.rep());
    return *this;
}

BigInteger::~BigInteger() { mpz_clear(rep()); }

void BigInteger::AssignSigned(std::int64_t value) { mpz_set_si(rep(), value); }
void BigInteger::AssignUnsigned(std::uint64_t value) { mpz_set_ui(rep(), value); }

// NaN gives 0 and an infinity gives the largest finite double of the same sign, because mpz_set_d
// cannot take either. A fraction is dropped, so -2.7 becomes -2.
BigInteger BigInteger::FromDouble(double value) {
    BigInteger result;
    if (std::isnan(value)) {
        return result;
    }
    if (std::isinf(value)) {
        value = std::copysign(std::numeric_limits<double>::max(), value);
    }
    mpz_set_d(result.rep(), value);  // truncates toward zero
    return result;
}

std::optional<BigInteger> BigInteger::Parse(std::string_view text, NumberStyle style) {
    auto scanned = ScanDecimal(text, style);
    // Text that cannot be scanned, or that MakeWhole rejects under the digit limit, gives no
    // value.
    if (!scanned || !scanned->MakeWhole(kMaxParsedDigits)) {
        return std::nullopt;
    }
    BigInteger result;
    // Empty digits keep the zero that result starts with; mpz_set_str would refuse an empty
    // string.
    if (!scanned->digits.empty()) {
        mpz_set_str(result.rep(), scanned->digits.c_str(), 10);  // digits only, so it cannot fail
        if (scanned->negative) {
            mpz_neg(result.rep(), result.rep());
        }
    }
    return result;
}

BigInteger BigInteger::Pow(const BigInteger& base, int exponent) {
    if (exponent < 0) {
        throw std::domain_error("BigInteger power with a negative exponent");
    }
    // |base| >= 2^(bits - 1), so the result has at least (bits - 1) × exponent bits.
    const std::size_t bits = mpz_sizeinbase(base.rep(), 2);
    // Dividing the limit avoids overflow in the product, and max keeps exponent 0 from dividing by
    // zero. Bases 0, 1 and -1 have one bit, so bits - 1 is 0 and any non-negative exponent passes.
    // The test uses a lower bound: 1000 has 10 bits, so its cube counts as at least 27 bits
    // although it has 30.
    if ((bits - 1) > kMaxPowBits / static_cast<std::size_t>(std::max(exponent, 1))) {
        throw std::length_error("BigInteger power too large");
    }
    BigInteger result;
    mpz_pow_ui(result.rep(), base.rep(), static_cast<unsigned long>(exponent));
    return result;
}

// Natural logarithm, with NaN for negative values and minus infinity for zero. For 1000 the split
// is 0.9765625 × 2^10, giving about -0.0237 + 6.9315 = 6.9078.
double BigInteger::Log(const BigInteger& value) {
    const int sign = value.Sign();
    if (sign < 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (sign == 0) {
        return -std::numeric_limits<double>::infinity();
    }
    // value = mantissa × 2^exponent with the mantissa in [0.5, 1): no overflow for any size.
    long exponent = 0;
    const double mantissa = mpz_get_d_2exp(&exponent, value.rep());
    return std::log(mantissa) + static_cast<double>(exponent) * kLn2;
}

double BigInteger::Log10(const BigInteger& value) { return Log(value) / kLn10; }

std::optional<BigInteger> BigInteger::TryDivide(const BigInteger& dividend, const BigInteger& divisor) {
    if (divisor.IsZero()) {
        return std::nullopt;
    }
    BigInteger result;
    // The quotient is truncated toward zero, so -7 / 2 is -3, matching C++ integer division.
    mpz_tdiv_q(result.rep(), dividend.rep(), divisor.rep());
    return result;
}

std::string BigInteger::ToString() const {
    // The two extra bytes hold a minus sign and the terminating zero. mpz_sizeinbase may also
    // report one digit too many in base 10, so the text is cut to its real length afterwards.
    std::string text(mpz_sizeinbase(rep(), 10) + 2, '\0');
    mpz_get_str(text.data(), 10, rep());
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// Converts with round-to-nearest, since mpz_get_d truncates. Values of up to 53 bits are exact,
// and larger ones are rounded by hand from their top 64 bits.
double BigInteger::ToDouble() const {
    const std::size_t bits = mpz_sizeinbase(rep(), 2);
    if (bits <= 53) {
        return mpz_get_d(rep());  // exact
    }
    const double sign = Sign() < 0 ? -1.0 : 1.0;
    // A value of more than 1025 bits is at least 2^1025, far past the double range. Sizes just
    // below this are left to ldexp, which returns infinity on overflow; the early exit also keeps
    // the later cast of bits to int in range.
    if (bits > 1025) {
        return sign * std::numeric_limits<double>::infinity();
    }
    // Round the top 53 bits to nearest, halves to even, looking at every bit below them.
    std::uint64_t top = 0;
    bool belowTop = false;
    if (bits < 64) {
        // A number of 54 to 63 bits is shifted up so that its highest bit lands in bit 63, as in
        // the longer case.
        top = BitsAt(rep(), 0) << (64 - bits);
    } else {
        top = BitsAt(rep(), bits - 64);
        // The lowest set bit tells whether anything non-zero lies below the 64-bit window, which
        // decides between an exact half and slightly more.
        belowTop = mpz_scan1(rep(), 0) < bits - 64;
    }
    std::uint64_t mantissa = top >> 11;
    const std::uint64_t rest = top & 0x7FF;
    constexpr std::uint64_t half = 0x400;
    // For 2^53 + 1 the rest is exactly half and the mantissa 2^52 is even, so it rounds down to
    // 2^53. For 2^53 + 3 the mantissa is odd, so it rounds up to 2^53 + 4.
    if (rest > half || (rest == half && (belowTop || (mantissa & 1) != 0))) {
        // A carry to 2^53 needs no renormalising, as that value is still exact in a double.
        ++mantissa;
    }
    return sign * std::ldexp(static_cast<double>(mantissa), static_cast<int>(bits) - 53);
}

// Saturates: a value outside the int64 range gives the nearest limit. Callers that must notice
// this use TryToInt64.
std::int64_t BigInteger::ToInt64() const {
    if (auto value = TryToInt64()) {
        return *value;
    }
    return Sign() < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

std::optional<std::int64_t> BigInteger::TryToInt64() const {
    if (!mpz_fits_slong_p(rep())) {
        return std::nullopt;
    }
    return mpz_get_si(rep());
}

bool BigInteger::IsZero() const noexcept { return mpz_sgn(rep()) == 0; }
bool BigInteger::IsEven() const noexcept { return mpz_even_p(rep()); }
int BigInteger::Sign() const noexcept { return mpz_sgn(rep()); }

BigInteger BigInteger::Abs() const {
    BigInteger result;
    mpz_abs(result.rep(), rep());
    return result;
}

std::size_t BigInteger::Hash() const noexcept {
    // Seeding with the sign as 0, 1 or 2 separates 5 from -5, whose limbs are identical. Equal
    // values have equal limbs and so equal hashes.
    std::size_t hash = static_cast<std::size_t>(Sign() + 1);
    const std::size_t limbs = mpz_size(rep());
    for (std::size_t i = 0; i < limbs; ++i) {
        hash = hash * 1099511628211ULL ^ mpz_getlimbn(rep(), static_cast<mp_size_t>(i));
    }
    return hash;
}

BigInteger BigInteger::operator-() const& {
    BigInteger result;
    mpz_neg(result.rep(), rep());
    return result;
}

BigInteger BigInteger::operator-() && {
    mpz_neg(rep(), rep());
    // *this is an lvalue even here, so without std::move the return would copy the limbs.
    return std::move(*this);
}

BigInteger& BigInteger::BigOp(Op op, const BigInteger& value) {
    switch (op) {
    case Op::Add:
        mpz_add(rep(), rep(), value.rep());
        break;
    case Op::Sub:
        mpz_sub(rep(), rep(), value.rep());
        break;
    case Op::Mul:
        mpz_mul(rep(), rep(), value.rep());
        break;
    case Op::Div:
        // Tested before the GMP call, which would raise a fatal signal on a zero divisor; the
        // throw leaves this value unchanged. GMP allows operands to overlap, so x /= x works too.
        if (value.IsZero()) {
            ThrowDivideByZero();
        }
        mpz_tdiv_q(rep(), rep(), value.rep());
        break;
    case Op::Mod:
        if (value.IsZero()) {
            ThrowDivideByZero();
        }
        mpz_tdiv_r(rep(), rep(), value.rep());
        break;
    }
    return *this;
}

BigInteger& BigInteger::SmallOp(Op op, std::int64_t value) {
    const std::uint64_t magnitude = Magnitude(value);
    switch (op) {
    case Op::Add:
        // The unsigned GMP calls take no negative operand, so adding -3 becomes subtracting 3.
        value < 0 ? mpz_sub_ui(rep(), rep(), magnitude) : mpz_add_ui(rep(), rep(), magnitude);
        break;
    case Op::Sub:
        value < 0 ? mpz_add_ui(rep(), rep(), magnitude) : mpz_sub_ui(rep(), rep(), magnitude);
        break;
    case Op::Mul:
        mpz_mul_si(rep(), rep(), value);
        break;
    case Op::Div:
        if (value == 0) {
            ThrowDivideByZero();
        }
        mpz_tdiv_q_ui(rep(), rep(), magnitude);
        // The division used the magnitude, so a negative divisor only flips the sign: 7 / -2 gives
        // 3, then -3.
        if (value < 0) {
            mpz_neg(rep(), rep());
        }
        break;
    case Op::Mod:
        if (value == 0) {
            ThrowDivideByZero();
        }
        // The divisor's sign does not matter for a truncated remainder: both -7 % 2 and -7 % -2
        // give -1.
        mpz_tdiv_r_ui(rep(), rep(), magnitude);  // keeps the dividend's sign
        break;
    }
    return *this;
}

BigInteger& BigInteger::operator+=(const BigInteger& other) { return BigOp(Op::Add, other); }
BigInteger& BigInteger::operator-=(const BigInteger& other) { return BigOp(Op::Sub, other); }
BigInteger& BigInteger::operator*=(const BigInteger& other) { return BigOp(Op::Mul, other); }
BigInteger& BigInteger::operator/=(const BigInteger& other) { return BigOp(Op::Div, other); }
BigInteger& BigInteger::operator%=(const BigInteger& other) { return BigOp(Op::Mod, other); }

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    BigInteger result;
    mpz_add(result.rep(), a.rep(), b.rep());
    return result;
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    BigInteger result;
    mpz_sub(result.rep(), a.rep(), b.rep());
    return result;
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    BigInteger result;
    mpz_mul(result.rep(), a.rep(), b.rep());
    return result;
}

BigInteger operator/(const BigInteger& a, const BigInteger& b) {
    if (auto quotient = BigInteger::TryDivide(a, b)) {
        return std::move(*quotient);
    }
    // ThrowDivideByZero is marked noreturn, so this path needs no return value.
    ThrowDivideByZero();
}

BigInteger operator%(const BigInteger& a, const BigInteger& b) {
    if (b.IsZero()) {
        ThrowDivideByZero();
    }
    BigInteger result;
    mpz_tdiv_r(result.rep(), a.rep(), b.rep());
    return result;
}

bool operator==(const BigInteger& a, const BigInteger& b) noexcept { return mpz_cmp(a.rep(), b.rep()) == 0; }

std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) noexcept {
    return mpz_cmp(a.rep(), b.rep()) <=> 0;
}

int BigInteger::CompareSigned(std::int64_t value) const noexcept { return mpz_cmp_si(rep(), value); }
int BigInteger::CompareUnsigned(std::uint64_t value) const noexcept { return mpz_cmp_ui(rep(), value); }

std::ostream& operator<<(std::ostream& out, const BigInteger& value) { return out << value.ToString(); }

namespace {

// Accepts text or any JSON number, for both the ordered and the unordered json type. The target is
// assigned only after a successful conversion, so it keeps its old value when this throws.
template <typename Json>
void ReadJson(const Json& j, BigInteger& value) {
    if (j.is_string()) {
        const auto& text = j.template get_ref<const typename Json::string_t&>();
        if (auto parsed = BigInteger::Parse(text, NumberStyle::Permissive)) {
            value = std::move(*parsed);
            return;
        }
        throw Json::type_error::create(302, "big integer text is not a whole number: \"" + text + "\"", &j);
    }
    // Unsigned must be tested first, because is_number_integer is also true for unsigned numbers.
    // Read as signed, 18446744073709551615 would turn into -1.
    if (j.is_number_unsigned()) {
        value = j.template get<std::uint64_t>();
    } else if (j.is_number_integer()) {
        value = j.template get<std::int64_t>();
    } else if (j.is_number_float()) {
        value = BigInteger::FromDouble(j.template get<double>());
    } else {
        throw Json::type_error::create(302, std::string("big integer must be a text or a number, not ") + j.type_name(),
                                       &j);
    }
}

}  // namespace

// Written as text because many JSON readers hold numbers as doubles, which would change values
// such as 2^53 + 1.
void to_json(nlohmann::json& j, const BigInteger& value) { j = value.ToString(); }
void from_json(const nlohmann::json& j, BigInteger& value) { ReadJson(j, value); }
void to_json(nlohmann::ordered_json& j, const BigInteger& value) { j = value.ToString(); }
void from_json(const nlohmann::ordered_json& j, BigInteger& value) { ReadJson(j, value); }

}  // namespace game
