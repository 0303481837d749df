// Base of every engine object (scene objects and components): a name, an id and a life that
// weak references observe.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
/// Shared between an object and the references to it; cleared when the object is destroyed.
struct Life {
    Object* target = nullptr;
};
} // namespace detail

class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return id_; }

    /// True from the moment Destroy is called; the memory itself goes at the end of the frame.
    bool IsDestroyed() const { return life_->target == nullptr; }

    const std::shared_ptr<detail::Life>& life() const { return life_; }

protected:
    void MarkDestroyed() { life_->target = nullptr; }
    friend class SceneObject;
    friend class Engine;

private:
    std::string name_;
    int id_;
    std::shared_ptr<detail::Life> life_;
};

} // namespace engine
