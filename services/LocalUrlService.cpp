/*
 * Records each page before handing it to the engine, so opened() lists them in call order.
 */
#include "services/LocalUrlService.h"

#include <algorithm>

#include "engine/Application.h"

namespace services {

void LocalUrlService::OpenURL(const std::string& url) {
    opened_.push_back({url, {}});
    engine::Application::OpenURL(url);
}

bool LocalUrlService::OpenWithApp(const std::string& url, const std::string& appPackage) {
    // A refused page is neither recorded nor opened.
    if (!IsInstalled(appPackage)) return false;
    opened_.push_back({url, appPackage});
    engine::Application::OpenURL(url);
    return true;
}

bool LocalUrlService::IsInstalled(const std::string& appPackage) const {
    // The package name must match exactly, including case.
    return std::find(installed_.begin(), installed_.end(), appPackage) != installed_.end();
}

} // namespace services
