// Identifiers, keys and links of the outside services (policy and help pages, support portal, brand
// keys, community lounge, content host, store ids): supplied with the deployment, none built into the
// program. Read from the resource "Setting/deployment" (a flat JSON object of texts), then from the file
// named by $HALBERD_DEPLOYMENT, whose members replace those of the resource (secrets stay out of the
// data folder). A missing key reads as empty: the feature that needs it stays off.
#pragma once

#include <string>
#include <string_view>

namespace game {

class DeploymentSettings {
public:
    /// The text of a key; empty when not supplied or not a text.
    static std::string Text(std::string_view key);
    /// Sets one value for this run (tests, tools).
    static void Set(std::string_view key, std::string value);
    /// Forgets what was read or set; the next read loads again.
    static void Reset();
};

} // namespace game
