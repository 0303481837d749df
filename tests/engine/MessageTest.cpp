/*
 * Checks who hears SendMessage: the receivers on the object itself, in the order they were added.
 * Components that are not receivers are passed over, and so are receivers on child objects or ones
 * destroyed while the message is going round.
 */
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Message.h"
#include "engine/SceneObject.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Listener : Behaviour, MessageReceiver {
    std::vector<std::string>* heard = nullptr;
    Listener* victim = nullptr; // destroyed on the first message, before it hears it
    void OnMessage(std::string_view m) override {
        heard->push_back(name() + ":" + std::string(m));
        if (victim) Destroy(victim);
        // Cleared so that a second message does not destroy the same listener again.
        victim = nullptr;
    }
};
struct Deaf : Behaviour {};

class MessageTest : public testsupport::TestWorld {};

TEST_F(MessageTest, ReachesTheObjectsReceiversInOrderAndSkipsOnesDestroyedMeanwhile) {
    std::vector<std::string> heard;
    auto& object = SceneObject::Create("Target");
    auto& first = object.AddComponent<Listener>();
    object.AddComponent<Deaf>();
    auto& second = object.AddComponent<Listener>();
    auto& child = SceneObject::Create("Child", &object).AddComponent<Listener>();
    for (Listener* l : {&first, &second, &child})
        l->heard = &heard;
    first.setName("first");
    second.setName("second");
    child.setName("child");
    first.victim = &second;

    // The first listener destroys the second during delivery, so one line is heard instead of two,
    // and the child adds none.
    SendMessage(object, "OnSpawn");
    EXPECT_EQ(heard, std::vector<std::string>{"first:OnSpawn"});
    SendMessage(object, "OnDespawn");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:OnSpawn", "first:OnDespawn"}));
}

} // namespace
