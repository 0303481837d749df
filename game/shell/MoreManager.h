// The more-games popup of the maker's other apps: downloads the catalogue from the maker's content host
// (deployment setting "ContentHost"; none set: nothing is downloaded and the popup is never offered),
// picks the apps allowed for this app and country, caches their icons and the six popup images, checks
// which apps are installed, and then tells the screens whether the popup may show and with which twelve
// icons. Cached files live in one folder of the data area, named by a hash of their address.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Http.h"

namespace game {

class MoreManager : public engine::Behaviour {
public:
    enum class TERV_OS { _aos = 0, _ios = 1 };
    enum class TERV_EXIST { _none_exist = 0, _exist = 1 };
    enum class TERV_IMGTYPE { _webp = 0, _png = 1 };
    enum class TERV_SCREEN { _row = 0, _col = 1 };

    struct IconInfo {
        int nExist = 0;         // downloading: 1 = cached; after the final check: 1 = installed
        std::string strImgfile; // the local file once cached, else the download address
        std::string strPackage; // the app's store id
    };
    struct MoreEtcImgInfo {
        std::string strBackgroundfile, strGotitfile, strBtnbackfile, strMorebtnfile, strStartbtnfile,
            strXbtnfile;
    };
    struct etcInfo {
        int nExist = 0;      // 1 = cached
        std::string strfile; // the download address, then the local file
    };

    static constexpr size_t kIconSlots = 12;

    /// Cached, else the scene's one.
    static MoreManager* Instance();

    /// The maker's installed apps, then connect_cdn for this app.
    void Init();
    /// Resets and starts the download; `connectUrl` is not used.
    void connect_cdn(TERV_OS os, TERV_IMGTYPE imgType, TERV_SCREEN screen, const std::string& info,
                     const std::string& country, const std::string& connectUrl, bool pushStart);
    /// Whether the popup may be shown now (the first ask of a run by the show chance).
    bool isMoreViewOk();
    /// Twelve icons in a new random order and the six images; false (nothing filled) before the
    /// downloads are done.
    bool getIconlist(std::array<IconInfo, kIconSlots>& icons, MoreEtcImgInfo& images);
    /// The app's store page; store ids other than letters, digits, dots and underscores are refused.
    static void openMoregameUrl(const std::string& storeId);
    /// The maker's developer page (deployment setting "MoreGameDeveloperPage"), in the store app when
    /// installed, else in the browser.
    static void openMoregameDeveloperPage();
    /// A start request from the platform: seven "|"-separated fields; anything else is ignored.
    void NativeMoreSet(const std::string& data);
    void NativeInstallPackage(const std::string& storeId);
    void setPackagename(const std::string& storeId);
    /// The phone network's country code; none on editions without telephony.
    static std::string GetNationalCode();

    static bool IsValidStoreId(const std::string& storeId);
    /// The folder of the cached files.
    static std::filesystem::path CacheFolder();
    /// The cached file of an address: a hash of the address, with the address's image extension.
    static std::filesystem::path CacheFileOf(const std::string& address);
    /// The bytes start like a PNG or WebP image.
    static bool LooksLikeImage(const std::string& bytes);

    TERV_OS m_cOs = TERV_OS::_aos;
    TERV_SCREEN m_cScreen = TERV_SCREEN::_row;
    int m_nViewRate = 10;
    bool m_bDownloadDone = false;
    bool m_bFirstIconCall = true;
    bool m_bPushStart = false;
    int m_nDownloadIconCnt = 0;
    int m_nDownloadEtcCnt = 0;
    std::string m_strImgFormat = ".png";
    std::string m_strInfo;
    std::string m_strCountry;
    std::vector<IconInfo> m_IconinfoVector;
    std::vector<std::string> m_strInstallList;
    MoreEtcImgInfo m_MoreEtcImgInfo;
    std::array<etcInfo, 6> g_etcInfo;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnMainCatalogue(const engine::HttpResponse& response);
    void OnCategoryFile(const engine::HttpResponse& response);
    void Download(const std::string& address, bool isIcon);
    void OnDownloaded(const std::string& address, bool isIcon, const engine::HttpResponse& response);
    void RecountCached();
    bool AllIconsReady() const;
    bool AllImagesReady() const;
    void package_install_check();
    static bool CheckCachedFile(const std::string& path);

    // a new connect_cdn makes answers of the earlier one stale
    unsigned run_ = 0;
};

} // namespace game
