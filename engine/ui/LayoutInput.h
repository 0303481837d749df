// Fields the layouts read, held in small wrappers that raise their canvas's layout mark when a different
// value is written: a canvas lays out again only after such a write (or a change of its tree's shape or
// of the screen), so no caller can change what a layout reads without the layout hearing of it. They read
// as the plain value (`Vector2 v = rt->sizeDelta; float w = rt->sizeDelta.x;`) and are written by
// assignment, whole or by part.
#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Math.h"

namespace engine {
class Component;
}

namespace engine::ui {

/// Which layouts a field is read by: those of its own object and of its parent (`Placement`), or also
/// every layout below its object, whose size follows from it (`Size`).
enum class LayoutReach { Placement, Size };

namespace detail {
/// Raises the layout mark of the canvases above `owner` when a layout reads what changed.
void LayoutInputChanged(const Component& owner, LayoutReach reach);
std::ostream& PrintVector2(std::ostream& os, Vector2 v);

// Equal as the layouts see it: bit for bit for plain values, so that a write no layout could tell from
// the value before raises nothing.
template <class T> bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_trivially_copyable_v<T>) return std::memcmp(&a, &b, sizeof(T)) == 0;
    else return a == b;
}
} // namespace detail

/// A plain value (number, flag, choice, insets) a layout reads.
template <class T, LayoutReach R = LayoutReach::Placement> class LayoutInput {
public:
    LayoutInput(Component& owner, T value) : value_(value), owner_(&owner) {}
    LayoutInput(const LayoutInput&) = delete;
    LayoutInput& operator=(const LayoutInput& other) { return *this = other.value_; }
    LayoutInput& operator=(const T& value) {
        if (!detail::SameValue(value_, value)) {
            value_ = value;
            detail::LayoutInputChanged(*owner_, R);
        }
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

    template <class U> LayoutInput& operator+=(const U& d) { return *this = static_cast<T>(value_ + d); }
    template <class U> LayoutInput& operator-=(const U& d) { return *this = static_cast<T>(value_ - d); }
    template <class U> LayoutInput& operator*=(const U& d) { return *this = static_cast<T>(value_ * d); }
    template <class U> LayoutInput& operator/=(const U& d) { return *this = static_cast<T>(value_ / d); }

private:
    T value_;
    Component* owner_;
};

/// A vector a layout reads; its parts are written and read as `x` and `y`.
template <LayoutReach R> class LayoutVector2 {
public:
    /// One part of the vector: reads as a float, writes through the vector.
    template <int I> class Part {
    public:
        Part(const Part&) = delete;
        operator float() const { return v_; }
        Part& operator=(float v) {
            Vector2 whole = Owner();
            (I == 0 ? whole.x : whole.y) = v;
            Owner() = whole;
            return *this;
        }
        Part& operator=(const Part& other) { return *this = other.v_; }
        Part& operator+=(float d) { return *this = v_ + d; }
        Part& operator-=(float d) { return *this = v_ - d; }
        Part& operator*=(float d) { return *this = v_ * d; }
        Part& operator/=(float d) { return *this = v_ / d; }

    private:
        friend LayoutVector2;
        explicit Part(float v) : v_(v) {}
        LayoutVector2& Owner() {
            return *reinterpret_cast<LayoutVector2*>(reinterpret_cast<char*>(this) - I * sizeof(Part));
        }
        float v_;
    };

    Part<0> x;
    Part<1> y;

    LayoutVector2(Component& owner, Vector2 value) : x(value.x), y(value.y), owner_(&owner) {}
    LayoutVector2(const LayoutVector2&) = delete;
    LayoutVector2& operator=(const LayoutVector2& other) { return *this = Vector2(other); }
    LayoutVector2& operator=(Vector2 value) {
        if (!detail::SameValue(get(), value)) {
            x.v_ = value.x;
            y.v_ = value.y;
            detail::LayoutInputChanged(*owner_, R);
        }
        return *this;
    }
    Vector2 get() const { return {x.v_, y.v_}; }
    operator Vector2() const { return get(); }

    Vector2 operator+(Vector2 o) const { return get() + o; }
    Vector2 operator-(Vector2 o) const { return get() - o; }
    Vector2 operator*(float s) const { return get() * s; }
    Vector2 operator/(float s) const { return get() / s; }
    LayoutVector2& operator+=(Vector2 o) { return *this = get() + o; }
    LayoutVector2& operator-=(Vector2 o) { return *this = get() - o; }
    friend bool operator==(const LayoutVector2& a, Vector2 b) { return a.get() == b; }
    friend std::ostream& operator<<(std::ostream& os, const LayoutVector2& v) {
        return detail::PrintVector2(os, v.get());
    }

    // Public only so that the parts may find the whole (a standard-layout class); never written.
    Component* owner_;
};

/// A label's content, which the layouts around it size it by.
class LayoutText {
public:
    explicit LayoutText(Component& owner) : owner_(&owner) {}
    LayoutText(const LayoutText&) = delete;
    LayoutText& operator=(const LayoutText& other) { return *this = other.value_; }
    LayoutText& operator=(std::string value) {
        if (value_ != value) {
            value_ = std::move(value);
            ++changes_;
            detail::LayoutInputChanged(*owner_, LayoutReach::Placement);
        }
        return *this;
    }
    LayoutText& operator=(const char* value) { return *this = std::string(value); }
    LayoutText& operator=(std::string_view value) { return *this = std::string(value); }
    LayoutText& operator+=(std::string_view more) { return *this = value_ + std::string(more); }

    const std::string& get() const { return value_; }
    /// Raised on every change of the content: a writer that keeps the count after its own write knows,
    /// without comparing texts, whether the label was written over since.
    uint64_t changes() const { return changes_; }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }

    bool empty() const { return value_.empty(); }
    size_t size() const { return value_.size(); }
    size_t length() const { return value_.size(); }
    const char* c_str() const { return value_.c_str(); }
    const char* data() const { return value_.data(); }
    auto begin() const { return value_.begin(); }
    auto end() const { return value_.end(); }
    char operator[](size_t i) const { return value_[i]; }
    template <class... A> auto find(A&&... a) const { return value_.find(std::forward<A>(a)...); }
    template <class... A> auto rfind(A&&... a) const { return value_.rfind(std::forward<A>(a)...); }
    template <class... A> auto find_first_of(A&&... a) const { return value_.find_first_of(std::forward<A>(a)...); }
    template <class... A> auto substr(A&&... a) const { return value_.substr(std::forward<A>(a)...); }
    template <class... A> auto starts_with(A&&... a) const { return value_.starts_with(std::forward<A>(a)...); }
    template <class... A> auto ends_with(A&&... a) const { return value_.ends_with(std::forward<A>(a)...); }

    friend bool operator==(const LayoutText& a, std::string_view b) { return std::string_view(a.value_) == b; }
    friend bool operator==(const LayoutText& a, const LayoutText& b) { return a.value_ == b.value_; }
    friend std::string operator+(const LayoutText& a, std::string_view b) { return a.value_ + std::string(b); }
    friend std::string operator+(std::string_view a, const LayoutText& b) { return std::string(a) + b.value_; }
    friend std::ostream& operator<<(std::ostream& os, const LayoutText& t);

private:
    std::string value_;
    Component* owner_;
    uint64_t changes_ = 0;
};

} // namespace engine::ui
