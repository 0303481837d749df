// The play-on-PC input-mapping service: a provider registered with it describes the game's key map
// (groups of actions with ids, labels, key codes and mouse actions) so the platform can show it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace services {

struct InputAction {
    int id = 0;
    std::string label;
    std::vector<int> keyCodes;     // Android key codes
    std::vector<int> mouseActions; // platform mouse-action codes
};

struct InputGroup {
    std::string label;
    std::vector<InputAction> actions;
};

struct MouseSettings {
    bool allowMouseSensitivityAdjustment = false;
    bool invertMouseMovement = false;
};

struct InputMap {
    std::vector<InputGroup> groups;
    MouseSettings mouseSettings;
};

class InputMappingProvider {
public:
    virtual ~InputMappingProvider() = default;
    virtual InputMap OnProvideInputMap() = 0;
};

class InputMappingService {
public:
    virtual ~InputMappingService() = default;
    virtual void RegisterProvider(std::shared_ptr<InputMappingProvider> provider) = 0;
    virtual void UnregisterProvider(const std::shared_ptr<InputMappingProvider>& provider) = 0;
};

} // namespace services
