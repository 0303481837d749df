// The gear screens' openers of the out-of-battle controller, kept beside it as the shop's and the modes'
// are: the equipment screen on a tab (with the main screen's heart counter), the pet screen (with the heart
// counter), the orb screen, the echo screen, the enchant
// screen (with the rune-dust counter, the main screen's right-top content hidden) and its confirmation,
// and the equipment screen's batch-merge check. The screens are set by the main scene's builder; each
// opener does nothing without its screen.
#pragma once

#include <cstdint>

#include "engine/Ref.h"

namespace game {

class UIPopupEcho;
class UIPopupEnchant;
class UIPopupEnchantConfirm;
class UIPopupEquipment;
class UIPopupOrb;
class UIPopupPet;

struct OutgameGearScreens {
    static inline engine::Ref<UIPopupEquipment> uiPopupEquipment;
    static inline engine::Ref<UIPopupEcho> uiPopupEcho;
    static inline engine::Ref<UIPopupEnchant> uiPopupEnchant;
    static inline engine::Ref<UIPopupEnchantConfirm> uiPopupEnchantConfirm;
    static inline engine::Ref<UIPopupPet> uiPopupPet;
    static inline engine::Ref<UIPopupOrb> uiPopupOrb;

    static void ShowEquipmentPopup(int32_t tabId);
    static void ShowEchoPopup();
    static void ShowPetPopup();
    static void ShowOrbPopup();
    static void ShowEnchantPopup();
    static void ShowEnchantConfirmPopup();
    /// The equipment screen, when it is active, checks again whether its batch merge applies.
    static void CheckBatchMergePossible();
};

} // namespace game
