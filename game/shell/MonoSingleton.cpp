/*
 * Destroys or resets the registered singletons without disturbing the list being walked, and
 * supplies the persistent root object they live under.
 */
#include "game/shell/MonoSingleton.h"

#include <algorithm>

namespace game {

void MonoSingletonManger::ListDestory() {
    Debug::Log("MonoSingletonManger.ListDestory()_Start");
    // The doomed entries are collected first because destoryInstance calls Remove, which erases
    // from SingletonList and would invalidate this loop's iterators.
    std::vector<MonoSingletonInterface*> doomed;
    for (MonoSingletonInterface* s : SingletonList)
        if (std::find(_destroyTypes.begin(), _destroyTypes.end(), s->GetClassType()) != _destroyTypes.end())
            doomed.push_back(s);
    for (MonoSingletonInterface* s : doomed) s->destoryInstance();
    // a snapshot: a reset may create another singleton
    const std::vector<MonoSingletonInterface*> snapshot = SingletonList;
    for (MonoSingletonInterface* s : snapshot) s->ResetData();
    Debug::Log("MonoSingletonManger.ListDestory()_End");
}

// Called by DestoryInstance and again by the destructor; erasing a pointer that is no longer
// listed does nothing.
void MonoSingletonManger::Remove(MonoSingletonInterface* singleton) { std::erase(SingletonList, singleton); }

engine::SceneObject& MonoSingletonManger::Root() {
    if (engine::SceneObject* found = engine::SceneObject::Find("@Singleton")) return *found;
    engine::SceneObject& root = engine::SceneObject::Create("@Singleton");
    engine::DontDestroyOnLoad(root);
    return root;
}

} // namespace game
