/*
 * Checks that Cast returns the same pointer as dynamic_cast for each pairing of object and target
 * type tried here. Voice is a second base of Speaker, so a right answer can have another address
 * than the pointer passed in. ExpectLikeDynamicCast does the comparing, and both tests send their
 * objects through it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/Cast.h"

using engine::Cast;

namespace {

struct Base {
    virtual ~Base() = default;
    int base = 1;
};
struct Voice {
    virtual ~Voice() = default;
    virtual int Say() const = 0;
};
// The voice sits after the base in these, so a cast between them moves the pointer.
struct Left : Base {
    double pad = 0;
};
struct Speaker : Left, Voice {
    int Say() const override { return 7; }
};
struct Loud final : Speaker {
    int Say() const override { return 9; }
};
template <int N> struct Many : Base {
    int n = N;
};

template <int... N> std::vector<std::unique_ptr<Base>> MakeMany(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<Base>> out;
    (out.push_back(std::make_unique<Many<N>>()), ...);
    return out;
}

// The failure text evaluates typeid(*p), which throws for a null pointer, so callers pass real
// objects and null is checked on its own.
template <class T, class From> void ExpectLikeDynamicCast(From* p) {
    // asked twice: the first time fills the table, the second reads it
    EXPECT_EQ(Cast<T>(p), dynamic_cast<T*>(p)) << typeid(*p).name() << " to " << typeid(T).name();
    EXPECT_EQ(Cast<T>(p), dynamic_cast<T*>(p)) << typeid(*p).name() << " to " << typeid(T).name();
}

} // namespace

TEST(Cast, AnswersAsADynamicCastDownAcrossAndUpTheTree) {
    Base base;
    Left left;
    Speaker speaker;
    Loud loud;
    std::vector<Base*> all{&base, &left, &speaker, &loud};
    for (Base* p : all) {
        ExpectLikeDynamicCast<Left>(p);
        ExpectLikeDynamicCast<Speaker>(p);
        ExpectLikeDynamicCast<Loud>(p);
        ExpectLikeDynamicCast<Voice>(p); // across, to a base beside this one
        ExpectLikeDynamicCast<const Voice>(static_cast<const Base*>(p));
    }
    Voice* voice = &loud;
    ExpectLikeDynamicCast<Base>(voice);
    ExpectLikeDynamicCast<Speaker>(voice);
    EXPECT_EQ(Cast<Speaker>(voice)->Say(), 9);
    // Voice lies behind the Left part of a Speaker, so a cast that handed the pointer back unmoved
    // would fail here.
    EXPECT_NE(static_cast<void*>(Cast<Voice>(static_cast<Base*>(&speaker))), static_cast<void*>(&speaker));
    EXPECT_EQ(Cast<Voice>(static_cast<Base*>(nullptr)), nullptr);
    EXPECT_EQ(Cast<Base>(&speaker), static_cast<Base*>(&speaker)); // up: no table at all
}

TEST(Cast, KeepsEveryDynamicTypeApartAsItsTableGrows) {
    // Gives forty dynamic types, Many<0> to Many<39>, none of which has a Voice.
    auto many = MakeMany(std::make_integer_sequence<int, 40>{});
    Speaker speaker;
    many.push_back(nullptr);
    // The second round asks again once all the types have been seen, so an answer lost or swapped
    // during growth shows up.
    for (int round = 0; round < 2; ++round) {
        for (auto& p : many) {
            if (!p) continue;
            ExpectLikeDynamicCast<Voice>(p.get());
            ExpectLikeDynamicCast<Many<0>>(p.get());
            ExpectLikeDynamicCast<Many<39>>(p.get());
        }
        ExpectLikeDynamicCast<Voice>(static_cast<Base*>(&speaker));
    }
    EXPECT_EQ(Cast<Many<17>>(many[17].get())->n, 17);
}
