// The default page opener: records every page asked for and hands it to the engine's URL opener (the
// desktop's browser when the game runs in a window). Installed apps are whatever a test declares.
#pragma once

#include <string>
#include <vector>

#include "services/UrlService.h"

namespace services {

struct OpenedPage {
    std::string url;
    std::string appPackage; // empty: the browser
};

class LocalUrlService final : public UrlService {
public:
    void OpenURL(const std::string& url) override;
    bool OpenWithApp(const std::string& url, const std::string& appPackage) override;
    bool IsInstalled(const std::string& appPackage) const override;
    std::vector<std::string> InstalledPackages() const override { return installed_; }

    void SetInstalledPackages(std::vector<std::string> packages) { installed_ = std::move(packages); }
    const std::vector<OpenedPage>& opened() const { return opened_; }

private:
    std::vector<OpenedPage> opened_;
    std::vector<std::string> installed_;
};

} // namespace services
