// Opening outside pages: web pages in the browser and store pages, optionally through a named app
// (the store app), and which of the given apps are installed.
#pragma once

#include <string>
#include <vector>

namespace services {

class UrlService {
public:
    virtual ~UrlService() = default;
    virtual void OpenURL(const std::string& url) = 0;
    /// Opens the address with that installed app; false (nothing opened) when it is not installed.
    virtual bool OpenWithApp(const std::string& url, const std::string& appPackage) = 0;
    virtual bool IsInstalled(const std::string& appPackage) const = 0;
    /// Package names of the installed applications.
    virtual std::vector<std::string> InstalledPackages() const = 0;
};

} // namespace services
