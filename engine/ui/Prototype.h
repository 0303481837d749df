// A template that stands in a screen's tree, inactive, as a row or cell layout to copy. Components cannot
// be cloned, so a prototype remembers the builder that made it, and a copy is built again by it. The
// builder receives a fresh root rectangle (already named and parented) and fills it.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Prototype : public Component {
public:
    using Builder = std::function<void(RectTransform& root)>;

    /// Builds the prototype under `parent` (or at the scene root) and deactivates it.
    static RectTransform& Make(std::string name, Builder build, SceneObject* parent = nullptr);
    /// A fresh, active copy under `parent`, named like the prototype; null (and an error logged) when
    /// `proto` is no prototype.
    static RectTransform* Instantiate(const RectTransform& proto, SceneObject& parent);

    Builder builder;
};

} // namespace engine::ui
