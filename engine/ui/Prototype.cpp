/*
 * Makes inactive templates and fresh copies of them by running a stored builder on a new root each
 * time. The builder lives in a component on the template's root, which is also how a template is
 * recognised.
 */
#include "engine/ui/Prototype.h"

#include "engine/Log.h"

namespace engine::ui {

namespace {
RectTransform& Build(const std::string& name, const Prototype::Builder& build, SceneObject* parent) {
    RectTransform& root = CreateUiObject(name, parent);
    if (build) build(root);
    return root;
}
} // namespace

RectTransform& Prototype::Make(std::string name, Builder build, SceneObject* parent) {
    RectTransform& root = Build(name, build, parent);
    // Added after the build, which still needed the builder that is moved away here.
    root.gameObject().AddComponent<Prototype>().builder = std::move(build);
    root.gameObject().SetActive(false);
    return root;
}

RectTransform* Prototype::Instantiate(const RectTransform& proto, SceneObject& parent) {
    auto* p = proto.GetComponent<Prototype>();
    if (!p) {
        Log::Write(LogType::Error, "Prototype: \"" + proto.gameObject().name() + "\" is no prototype");
        return nullptr;
    }
    Builder build = p->builder; // a copy: building may touch the prototype
    RectTransform& root = CreateUiObject(proto.gameObject().name(), &parent);
    root.anchorMin = proto.anchorMin;
    root.anchorMax = proto.anchorMax;
    root.pivot = proto.pivot;
    root.sizeDelta = proto.sizeDelta;
    // Runs after the rectangle fields are copied, so what the builder sets wins over them.
    if (build) build(root);
    return &root;
}

} // namespace engine::ui
