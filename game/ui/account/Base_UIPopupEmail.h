// Base of the e-mail account screens: the address test and the alerts of the backend's refusals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/ui/popup/UIPopup.h"

namespace game {

class Base_UIPopupEmail : public UIPopup {
public:
    /// One "@" between a name and a domain, neither blank; the domain's first two dot-separated pieces not empty.
    static bool CheckEmail(std::string_view email);
    /// The NetError text key of a backend code the screens explain; empty for the others.
    static std::string ErrorTextKey(int32_t code);
    /// Logs the refusal and shows its alert, or nothing for a code the screens do not explain.
    void NetErrorPopUp(int32_t code);
};

} // namespace game
