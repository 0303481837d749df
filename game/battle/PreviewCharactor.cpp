/*
 * Builds the preview's body and weapon models under one parent, all hidden, and shows one of each
 * at a time. SetPreviewCharactor fills the two lists; the Refresh methods then step an index
 * through them. A body change always runs on into the weapon steps, because the weapon hangs on a
 * mount in the shown body's hand. With no weapon models, the body's own weapon mesh is shown
 * instead. ResetData empties the parent and the state.
 */
#include "game/battle/PreviewCharactor.h"

#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroAnimation.h"
#include "game/shell/Debug.h"

namespace game {

namespace {

/// index + step, past the end back to 0 and below 0 to the last.
int Wrapped(int index, int step, size_t count) {
    // Not a modulo: any overshoot lands on the nearest wrap point. With 3 entries, index 2 and
    // step 1 give 0, index 0 and step -1 give 2, and step 0 keeps a valid index.
    const int next = index + step;
    if (next >= static_cast<int>(count)) return 0;
    if (next < 0) return static_cast<int>(count) - 1;
    return next;
}

// The index may be left from a longer list, so out of range gives null, which SetShown accepts.
engine::SceneObject* At(const std::vector<engine::Ref<engine::SceneObject>>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get() : nullptr;
}

void SetShown(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

int PreviewCharactor::LayerOf(const std::string& layerName) {
    if (layerName == "Default") return 0;
    if (layerName == "UI") return 5;
    Debug::LogError("PreviewCharactor: no layer \"" + layerName + "\"");
    return 0;
}

void PreviewCharactor::ChangeLayerRecursively(engine::SceneObject& node, const std::string& layerName) {
    const int layer = LayerOf(layerName);
    node.layer = layer;
    for (const auto& child : node.children()) ChangeLayerRecursively(*child, layerName);
}

engine::SceneObject* PreviewCharactor::Instance(const std::string& path, bool turn) {
    engine::SceneObject* model = engine::Resources::Instantiate(path, _previewCharactorParent.get());
    if (!model) return nullptr; // logged by the template registry
    // The half turn is applied on top of the template's own rotation, not in its place.
    if (turn)
        model->transform().SetLocalRotation(model->transform().localRotation() * engine::Quaternion::Euler(0, 180, 0));
    model->SetActive(false);
    ChangeLayerRecursively(*model, kPreviewLayer);
    return model;
}

void PreviewCharactor::SetPreviewCharactor(const std::vector<std::string>& bodyTemplates,
                                           const std::vector<std::string>& weaponTemplates) {
    if (!_previewCharactorParent) {
        Debug::LogError("PreviewCharactor: no parent for the preview models");
        return;
    }
    if (!_previewEffect.empty()) engine::Resources::Instantiate(_previewEffect.path, _previewCharactorParent.get());
    // Only the lists are emptied here; the models under the parent are destroyed by ResetData. The
    // indices are kept too, and one past the new list's end goes back to 0.
    _bodyCostumes.clear();
    _weaponCostumes.clear();
    for (const std::string& path : bodyTemplates)
        if (engine::SceneObject* body = Instance(path, true)) _bodyCostumes.emplace_back(body);
    for (const std::string& path : weaponTemplates)
        if (engine::SceneObject* weapon = Instance(path, false)) _weaponCostumes.emplace_back(weapon);
    RefreshBodyCostume(0);
    // RefreshBodyCostume returns early without bodies, so this call still brings up a weapon in
    // that case.
    RefreshWeaponCostume(0);
}

void PreviewCharactor::RefreshBodyCostume(int step) {
    if (_bodyCostumes.empty()) {
        Debug::LogError("PreviewCharactor: no body to show");
        return;
    }
    SetShown(At(_bodyCostumes, _bodyIndex), false);
    _bodyIndex = Wrapped(_bodyIndex, step, _bodyCostumes.size());
    SetShown(At(_bodyCostumes, _bodyIndex), true);
    // The mount must be looked up in the new body before step 0 moves the current weapon onto it.
    SetPreviewCharactorWeapon();
    RefreshWeaponCostume(0);
}

void PreviewCharactor::SetPreviewCharactorWeapon() {
    // RefreshWeaponCostume may have hidden the mesh of the body being left, so it is switched back
    // on before the reference is dropped.
    if (WeaponVisual* previous = _weaponVisual.get()) previous->gameObject().SetActive(true);
    _weaponVisual = {};
    _equipCostumeWeaponParent = {};
    engine::SceneObject* body = At(_bodyCostumes, _bodyIndex);
    WeaponVisual* mesh = body ? body->GetComponentInChildren<WeaponVisual>(true) : nullptr;
    if (!mesh) return; // a body without a weapon hand shows no weapon
    _weaponVisual = mesh;
    engine::SceneObject* hand = mesh->gameObject().parent();
    if (!hand) return;
    engine::SceneObject* root = nullptr;
    // An existing mount is reused, so paging back to a body does not stack up copies in its hand.
    for (const auto& child : hand->children())
        if (child->name() == kMountName && !child->IsDestroyed()) root = child.get();
    if (!root) {
        // Named as a copy, so the body finds its mount again when it is shown once more.
        root = engine::Resources::Instantiate(kMountTemplate, hand);
        if (root) {
            root->setName(kMountName);
            root->transform().SetLocalPosition(engine::Vector3::zero());
            root->transform().SetLocalRotation(engine::Quaternion::identity());
        }
    }
    if (root) _equipCostumeWeaponParent = root->childCount() > 0 ? root->GetChild(0) : root;
}

void PreviewCharactor::RefreshWeaponCostume(int step) {
    WeaponVisual* mesh = _weaponVisual.get();
    engine::SceneObject* mount = _equipCostumeWeaponParent.get();
    if (_weaponCostumes.empty()) {
        if (mesh) mesh->gameObject().SetActive(true);
        SetShown(mount, false);
        const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
        const std::string weaponId = inventory && inventory->SelectedWeapon ? inventory->SelectedWeapon->Id : "";
        // The id's first character gives way to a capital W: "weapon_03" would become
        // "Weapons/Visuals/Weapon_03". An empty id keeps the present texture, and substr(1) would
        // throw on it.
        if (mesh && !weaponId.empty()) mesh->_MainTex = "Weapons/Visuals/W" + weaponId.substr(1);
        return;
    }
    if (mesh) mesh->gameObject().SetActive(false);
    SetShown(mount, true);
    SetShown(At(_weaponCostumes, _weaponIndex), false);
    _weaponIndex = Wrapped(_weaponIndex, step, _weaponCostumes.size());
    engine::SceneObject* weapon = At(_weaponCostumes, _weaponIndex);
    if (!weapon) return;
    if (mount) {
        // The local pose is read before the change of parent and written back after it, so the
        // weapon keeps its own offset relative to the hand mount.
        const engine::Vector3 position = weapon->transform().localPosition();
        const engine::Quaternion rotation = weapon->transform().localRotation();
        weapon->SetParent(mount, false);
        weapon->transform().SetLocalPosition(position);
        weapon->transform().SetLocalRotation(rotation);
    }
    weapon->SetActive(true);
}

void PreviewCharactor::ResetData() {
    if (engine::SceneObject* parent = _previewCharactorParent.get()) {
        // Outside a frame a destruction is carried out at once and changes the list of children.
        std::vector<engine::SceneObject*> children;
        for (const auto& child : parent->children()) children.push_back(child.get());
        for (engine::SceneObject* child : children) engine::Destroy(child);
    }
    // Bodies, their mounts and the weapons went with the parent's children, so the indices and
    // references into them are reset together.
    _bodyIndex = _weaponIndex = 0;
    _bodyCostumes.clear();
    _weaponCostumes.clear();
    _weaponVisual = {};
    _equipCostumeWeaponParent = {};
}

} // namespace game
