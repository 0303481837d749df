// The static instance every battle-mode scene controller keeps: set when its object comes up, cleared
// when it goes, so the actors of that scene find their controller and the others find none.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

template <class T, class Base = engine::Behaviour> class ModeControllerOf : public Base {
public:
    static T* Instance() { return instance_.get(); }

    void Awake() override { instance_ = engine::Ref<T>(static_cast<T*>(this)); }
    void OnDestroy() override {
        if (instance_.get() == this) instance_ = {};
    }

private:
    static inline engine::Ref<T> instance_;
};

} // namespace game
