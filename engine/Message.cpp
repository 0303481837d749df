#include "engine/Message.h"

#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Ref.h"

namespace engine {

void SendMessage(SceneObject& object, std::string_view message) {
    // a receiver may add or destroy components: walk a snapshot and skip the ones gone meanwhile
    std::vector<Ref<Component>> targets;
    for (auto& c : object.components())
        if (Cast<MessageReceiver>(c.get())) targets.emplace_back(c.get());
    for (auto& target : targets)
        if (Component* c = target.get())
            Guarded("message", [c, message] { Cast<MessageReceiver>(c)->OnMessage(message); });
}

} // namespace engine
