// The three ways a manager comes into being, and the registry that resets them at each main-scene start:
//   MonoSingleton<T>     created on first use as an object "@T" under the persistent "@Singleton" root;
//   ChildMonoSington<T>  created on first use as a component of "@Singleton" itself, initialised at once;
//   Singleton<T>         never created: found in the loaded scene (an error line when missing);
//   SceneInstance<T>     the shell managers' accessor: cached, else the first in the loaded scenes, silently.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/shell/Debug.h"
#include "game/shell/TypeName.h"

namespace game {

class MonoSingletonInterface {
public:
    virtual ~MonoSingletonInterface() = default;
    virtual std::type_index GetClassType() const = 0;
    virtual void Init() = 0;
    virtual void destoryInstance() = 0;
    virtual void ResetData() = 0;
};

class MonoSingletonManger {
public:
    /// Types that ListDestory destroys outright; empty, and nothing adds to it.
    static inline std::vector<std::type_index> _destroyTypes;
    /// Every created MonoSingleton and ChildMonoSington, in order of creation.
    static inline std::vector<MonoSingletonInterface*> SingletonList;

    static void ListDestory();
    static void Remove(MonoSingletonInterface* singleton);
    /// The persistent "@Singleton" root, created (and kept across loads) when missing.
    static engine::SceneObject& Root();
};

template <class T> class MonoSingleton : public engine::Behaviour, public MonoSingletonInterface {
public:
    ~MonoSingleton() override { MonoSingletonManger::Remove(this); }

    static T* Instance() {
        if (T* live = instance.get()) return live;
        auto& object = engine::SceneObject::Create("@" + TypeName<T>());
        T& created = object.template AddComponent<T>();
        instance = engine::Ref<T>(created);
        object.SetParent(&MonoSingletonManger::Root(), false);
        object.transform().SetLocalPosition(engine::Vector3::zero());
        object.transform().SetLocalScale(engine::Vector3::one());
        instance_name = object.name();
        MonoSingletonManger::SingletonList.push_back(&created);
        Debug::Log("MonoSingleton<T> : " + object.name());
        return &created;
    }
    static bool HasInstance() { return static_cast<bool>(instance); }
    static void DestoryInstance() {
        T* live = instance.get();
        if (!live) return;
        MonoSingletonManger::Remove(live);
        engine::Destroy(live->gameObject());
        instance.reset();
        Debug::Log("Destory MonoSingleton :" + instance_name);
    }

    std::type_index GetClassType() const override { return typeid(T); }
    void Init() override {}
    void destoryInstance() override { DestoryInstance(); }

protected:
    static inline std::string instance_name;
    static inline engine::Ref<T> instance;
};

template <class T> class ChildMonoSington : public engine::Behaviour, public MonoSingletonInterface {
public:
    ~ChildMonoSington() override { MonoSingletonManger::Remove(this); }

    static T* Instance() {
        if (T* live = instance.get()) return live;
        engine::SceneObject& root = MonoSingletonManger::Root();
        T& created = root.AddComponent<T>();
        instance = engine::Ref<T>(created);
        instance_name = root.name();
        MonoSingletonManger::SingletonList.push_back(&created);
        Debug::Log("ChildMonoSington<T> : " + instance_name);
        created.Init();
        return &created;
    }
    static bool HasInstance() { return static_cast<bool>(instance); }
    static void DestoryInstance() {
        T* live = instance.get();
        if (!live) return;
        MonoSingletonManger::Remove(live);
        engine::Destroy(live); // the component only; "@Singleton" stays
        Debug::Log("Destory ChildMonoSington :" + instance_name);
        instance.reset();
    }

    std::type_index GetClassType() const override { return typeid(T); }
    void destoryInstance() override { DestoryInstance(); }

protected:
    static inline std::string instance_name;
    static inline engine::Ref<T> instance;
};

template <class T> class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = instance.get()) return live;
        instance = engine::Ref<T>(engine::FindObjectOfType<T>());
        if (!instance)
            Debug::LogError("An instance of " + TypeName<T>() + " is needed in the scene, but there is none.");
        return instance.get();
    }

protected:
    static inline engine::Ref<T> instance;
};

/// The shell managers' accessor: like Singleton<T>::Instance without the error line.
template <class T> class SceneInstance {
public:
    static T* Instance() {
        if (T* live = instance.get()) return live;
        instance = engine::Ref<T>(engine::FindObjectOfType<T>());
        return instance.get();
    }

private:
    static inline engine::Ref<T> instance;
};

} // namespace game
