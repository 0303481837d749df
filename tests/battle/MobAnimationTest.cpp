#include <gtest/gtest.h>

#include "battle/ContentWorld.h"
#include "engine/Animator.h"
#include "engine/SceneObject.h"
#include "game/battle/MobAnimation.h"

namespace {

using namespace game;
using engine::SceneObject;

class MobAnimationTest : public testsupport::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        mob = &SceneObject::Create("Mob");
        animation = &mob->AddComponent<MobAnimation>();
        SetUpMobVisuals(*mob, *animation);
    }

    size_t LiveChildren() const {
        size_t n = 0;
        for (const auto& child : mob->children())
            n += child->IsDestroyed() ? 0 : 1;
        return n;
    }
    SceneObject* mob = nullptr;
    MobAnimation* animation = nullptr;
};

TEST_F(MobAnimationTest, RefreshVisualReplacesTheModelWithoutLeavingTheOldOne) {
    const size_t before = LiveChildren();
    mob->transform().SetLocalScale({1.75f, 1.75f, 1.75f});
    for (const char* path :
         {"Mobs/Visuals/monster_01", "Mobs/Visuals/monster_02", "Mobs/Visuals/RuneMob_01"}) {
        SCOPED_TRACE(path);
        animation->RefreshVisual(path);
        Frame();
        ASSERT_TRUE(animation->visual);
        EXPECT_EQ(animation->visual->parent(), mob);
        EXPECT_EQ(animation->visual->transform().localPosition(), engine::Vector3::zero());
        EXPECT_EQ(animation->visual->transform().localScale(), engine::Vector3::one())
            << "the template's own scale";
        EXPECT_EQ(animation->animator.get(), animation->visual->GetComponent<engine::Animator>());
        EXPECT_EQ(LiveChildren(), before + 1);
    }
    animation->RefreshVisual("Mobs/Visuals/monster_99");
    Frame();
    EXPECT_FALSE(animation->visual);
    EXPECT_EQ(LiveChildren(), before);
}

TEST_F(MobAnimationTest, RemoveVisualWaitsItsDelay) {
    animation->RefreshVisual("Mobs/Visuals/monster_01");
    animation->RemoveVisual(1);
    Advance(0.5);
    EXPECT_TRUE(animation->visual);
    Advance(0.6);
    EXPECT_FALSE(animation->visual);
    animation->RefreshVisual("Mobs/Visuals/monster_01");
    animation->RemoveVisual(0);
    EXPECT_FALSE(animation->visual);
}

} // namespace
