// The hero shown in a gear popup: one hidden model per body template (class or body costume) and per
// weapon-costume template, one of each shown at a time and stepped by the popup's next and previous
// buttons. It plays no animation and no combat.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Resources.h"

namespace engine {
class SceneObject;
}

namespace game {

class WeaponVisual;

class PreviewCharactor : public engine::Behaviour {
public:
    /// The display layer the popup's camera draws.
    static constexpr const char* kPreviewLayer = "UI";
    static constexpr const char* kMountTemplate = "CostumeWeapon/costumeWeaponRoot";
    static constexpr const char* kMountName = "costumeWeaponRoot(Clone)";

    engine::Ref<engine::SceneObject> _previewCharactorParent;
    engine::TemplateRef _previewEffect;

    int BodyIndex() const { return _bodyIndex; }
    int WeaponIndex() const { return _weaponIndex; }
    const std::vector<engine::Ref<engine::SceneObject>>& BodyCostumes() const { return _bodyCostumes; }
    const std::vector<engine::Ref<engine::SceneObject>>& WeaponCostumes() const { return _weaponCostumes; }
    WeaponVisual* WeaponMesh() const { return _weaponVisual.get(); }
    engine::SceneObject* EquipCostumeWeaponParent() const { return _equipCostumeWeaponParent.get(); }

    /// Builds the models from template paths and shows the first of each.
    void SetPreviewCharactor(const std::vector<std::string>& bodyTemplates,
                             const std::vector<std::string>& weaponTemplates);
    void RefreshBodyCostume(int step);
    void RefreshWeaponCostume(int step);
    void SetPreviewCharactorWeapon();
    static void ChangeLayerRecursively(engine::SceneObject& node, const std::string& layerName);
    /// The layer number of a layer name: "Default" 0, "UI" 5; an unknown name is logged and gives 0.
    static int LayerOf(const std::string& layerName);
    /// Destroys every preview model and the effect, and forgets them.
    void ResetData();

private:
    engine::SceneObject* Instance(const std::string& path, bool turn);

    std::vector<engine::Ref<engine::SceneObject>> _bodyCostumes;
    std::vector<engine::Ref<engine::SceneObject>> _weaponCostumes;
    engine::Ref<WeaponVisual> _weaponVisual;
    engine::Ref<engine::SceneObject> _equipCostumeWeaponParent;
    int _bodyIndex = 0;
    int _weaponIndex = 0;
};

} // namespace game
