/*
 * Numbers objects from 1; the shared life outlives its object, so references can see null.
 */
#include "engine/Object.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

Object::Object(std::string name)
    : name_(std::move(name)), id_(nextInstanceId++), life_(std::make_shared<detail::Life>()) {
    life_->target = this;
}

Object::~Object() { life_->target = nullptr; }

} // namespace engine
