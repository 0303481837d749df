// Messages by name to the components of one object ("OnSpawn", "OnDespawn"): a component that wants
// them implements MessageReceiver; an object without a receiver ignores the message.
#pragma once

#include <string_view>

namespace engine {

class SceneObject;

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    virtual void OnMessage(std::string_view message) = 0;
};

/// Hands the message to every live receiving component of the object (not its children), in order.
void SendMessage(SceneObject& object, std::string_view message);

} // namespace engine
