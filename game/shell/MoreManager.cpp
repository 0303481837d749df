/*
 * Runs a chain of downloads that ends in one flag, m_bDownloadDone, on which the popup's queries
 * depend. connect_cdn resets the state and fetches the main catalogue, which leads to a category
 * file, which in turn fills the image and icon lists and starts the missing downloads. Whichever
 * download completes its group calls package_install_check, which verifies the files, marks
 * installed apps and sets the flag. Each answer carries the run number it was started with and is
 * dropped once a newer connect_cdn has begun. A failure along the way leaves the flag false, so
 * the popup is not offered.
 */
#include "game/shell/MoreManager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "game/shell/Debug.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/Numbers.h"
#include "game/shell/Sha256.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {

using json = nlohmann::json;

// "" and "empty" mean no value; for country lists "all" too
bool IsBlank(const std::string& s) {
    return s.empty() || s == "empty";
}

// Integers come back as decimal text, so a RATE of 10 and one of "10" read the same. A missing key
// and a value of another type both give the empty text, which callers treat as absent.
std::string Member(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return {};
}

// Empty pieces are kept, so the result has one entry more than there are bars: "a||b" gives "a",
// "" and "b", and an empty text gives one empty entry. NativeMoreSet counts fields on this basis.
std::vector<std::string> SplitBar(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

// a code matches when the first two characters of the country and of the code are equal
bool CountryMatches(const std::string& country, const std::string& code) {
    return country.substr(0, 2) == code.substr(0, 2);
}

// Only a file that cannot be opened gives nullopt; an empty one gives an empty string, which
// LooksLikeImage then rejects.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    // The error code is not examined because a folder that could not be made causes the open below
    // to fail, and that shows in the result.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// only files directly inside the cache folder are ever removed
void RemoveCached(const std::filesystem::path& path) {
    std::error_code ec;
    // Both paths are resolved before comparing, so dots or links in them do not affect the
    // outcome. The parent must equal the folder itself, so a file in a subfolder is refused as
    // well.
    auto folder = std::filesystem::weakly_canonical(MoreManager::CacheFolder(), ec);
    auto target = std::filesystem::weakly_canonical(path, ec);
    if (ec || target.parent_path() != folder) {
        Debug::LogError("MoreManager: refused to delete " + path.string());
        return;
    }
    std::filesystem::remove(target, ec);
}

} // namespace

MoreManager* MoreManager::Instance() {
    return SceneInstance<MoreManager>::Instance();
}

void MoreManager::Awake() {}

void MoreManager::Start() {
    Init();
}

bool MoreManager::IsValidStoreId(const std::string& storeId) {
    if (storeId.empty()) return false;
    // The unsigned type matters: std::isalnum has undefined behaviour for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (unsigned char c : storeId)
        if (!(std::isalnum(c) || c == '.' || c == '_')) return false;
    return true;
}

std::filesystem::path MoreManager::CacheFolder() {
    return engine::Application::persistentDataPath() / "moregame";
}

// The name depends on the address alone, so a later run finds the file again without any index. An
// address with neither known ending gets the bare hash as its name.
std::filesystem::path MoreManager::CacheFileOf(const std::string& address) {
    std::string extension;
    for (const char* known : {".png", ".webp"})
        if (address.ends_with(known)) extension = known;
    return CacheFolder() / (Sha256Hex(address) + extension);
}

bool MoreManager::LooksLikeImage(const std::string& bytes) {
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    if (bytes.starts_with(png)) return true;
    // A WebP file starts with "RIFF", four bytes of size, then "WEBP" at offset 8, so at least 12
    // bytes are needed before both comparisons make sense.
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0;
}

// The empty result means that the run started by Init has no country, so OnCategoryFile skips the
// apps that carry an active allow or deny list.
std::string MoreManager::GetNationalCode() {
    return {};
}

void MoreManager::Init() {
    // The list is filled before the download starts because package_install_check compares it with
    // the icons at the end; connect_cdn does not clear it.
    for (const std::string& package : services::ServiceRegistry::Urls().InstalledPackages())
        if (package.find(".tervalo.") != std::string::npos) m_strInstallList.push_back(package);
    connect_cdn(TERV_OS::_aos, TERV_IMGTYPE::_png, TERV_SCREEN::_row, DeploymentSettings::Text("OwnStoreId"),
                GetNationalCode(), {}, false);
}

void MoreManager::connect_cdn(TERV_OS os, TERV_IMGTYPE imgType, TERV_SCREEN screen, const std::string& info,
                              const std::string& country, const std::string&, bool pushStart) {
    // Raised before anything else, so answers still on their way from an earlier run are ignored
    // even if this run stops for lack of a host.
    ++run_;
    m_bPushStart = pushStart;
    m_bDownloadDone = false;
    m_bFirstIconCall = true;
    // Makes the next isMoreViewOk call draw against the show chance again.
    m_nViewRate = 10;
    m_nDownloadIconCnt = 0;
    m_nDownloadEtcCnt = 0;
    m_IconinfoVector.clear();
    for (auto& image : g_etcInfo)
        image = {};
    m_cOs = os;
    m_cScreen = screen;
    m_strImgFormat = imgType == TERV_IMGTYPE::_png ? ".png" : ".webp";
    m_strInfo = info;
    m_strCountry = country == "none" ? std::string() : country;

    std::string host = DeploymentSettings::Text("ContentHost");
    if (host.empty()) {
        Debug::Log("MoreManager: no content host is configured");
        return;
    }
    // The Ref covers a component destroyed before the answer arrives, and the copied run number
    // covers one that has since been restarted.
    engine::Ref<MoreManager> self(this);
    unsigned run = run_;
    engine::Http::Get(host + "/moregame/main.json", [self, run](const engine::HttpResponse& response) {
        if (auto* me = self.get(); me && me->run_ == run) me->OnMainCatalogue(response);
    });
}

void MoreManager::OnMainCatalogue(const engine::HttpResponse& response) {
    if (!response.ok()) {
        Debug::LogError("connection error : " +
                        (response.error.empty() ? std::to_string(response.status) : response.error));
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so fails the next test.
    json main = json::parse(response.body, nullptr, false);
    if (!main.is_object() || main.empty()) {
        Debug::LogError("json parse failed");
        return;
    }
    auto apps = main.find("APPS");
    auto categories = main.find("CATEGORYS");
    if (apps == main.end() || !apps->is_object() || categories == main.end() || !categories->is_object())
        return;
    // Two lookups lead to the next file: APPS maps this app's id to a category name, and CATEGORYS
    // maps that name to an address. With "my.app" under APPS as "puzzle", the address is the value
    // of "puzzle" under CATEGORYS. A missing value or one starting with "none" at either step ends
    // the run quietly.
    std::string category = Member(*apps, m_strInfo.c_str());
    if (category.empty() || category.starts_with("none")) return;
    std::string address = Member(*categories, category.c_str());
    if (address.empty() || address.starts_with("none")) return;
    engine::Ref<MoreManager> self(this);
    unsigned run = run_;
    engine::Http::Get(address, [self, run](const engine::HttpResponse& r) {
        if (auto* me = self.get(); me && me->run_ == run) me->OnCategoryFile(r);
    });
}

// Works in a fixed order: the deny list and show rate can end the run before any download, then
// the six popup images are set up, then the apps are filtered into m_IconinfoVector, and last the
// missing icons are requested.
void MoreManager::OnCategoryFile(const engine::HttpResponse& response) {
    if (!response.ok()) {
        Debug::LogError("connection error : " +
                        (response.error.empty() ? std::to_string(response.status) : response.error));
        return;
    }
    json file = json::parse(response.body, nullptr, false);
    if (!file.is_object() || file.empty()) {
        Debug::LogError("json parse failed");
        return;
    }
    std::string deny = Member(file, "DENY_APPID");
    if (!IsBlank(deny))
        for (const std::string& id : SplitBar(deny))
            if (id == m_strInfo) return;
    // A rate that is absent or not an integer ends the run here, before any image is requested.
    auto rate = ParseInt32(Member(file, "RATE"));
    if (!rate) return;
    m_nViewRate = *rate;

    // The order is that of g_etcInfo, and getIconlist hands the entries out by the same positions,
    // so a change here must be matched there.
    const char* imageKeys[6] = {m_cScreen == TERV_SCREEN::_row ? "BG_IMG_URL_ROW" : "BG_IMG_URL_COL",
                                "GOTIT_IMG_URL",
                                "ICONBACK_IMG_URL",
                                "MORE_IMG_URL",
                                "START_IMG_URL",
                                "X_IMG_URL"};
    for (size_t i = 0; i < 6; ++i) {
        std::string address = Member(file, imageKeys[i]);
        // Stopping here leaves the icon list empty, so AllIconsReady stays false and the popup is
        // not offered, even if images requested earlier in the loop still arrive.
        if (address.empty()) return;
        // The catalogue's addresses come without an extension. The completed address is both what
        // is requested and what CacheFileOf hashes, so PNG and WebP versions are cached
        // separately.
        address += m_strImgFormat;
        auto local = CacheFileOf(address);
        std::error_code ec;
        if (std::filesystem::exists(local, ec)) {
            g_etcInfo[i] = {1, local.string()};
        } else {
            // The address goes into the slot before the request starts, because OnDownloaded finds
            // the slot by comparing addresses.
            g_etcInfo[i] = {0, address};
            Download(address, false);
        }
    }

    const bool ios = m_cOs == TERV_OS::_ios;
    auto packages = file.find("PACKAGE");
    if (packages != file.end() && packages->is_array())
        for (const json& entry : *packages) {
            if (!entry.is_object()) continue;
            std::string id = Member(entry, ios ? "iOS_APPID" : "AOS_PACKAGE");
            std::string image = Member(entry, "IMG_URL");
            if (IsBlank(id) || IsBlank(image)) continue;
            if (!IsValidStoreId(id)) {
                Debug::LogWarning("MoreManager: store id refused: " + id);
                continue;
            }
            std::string allow = Member(entry, ios ? "IOS_ALLOW_CONTRY_CODE" : "AOS_ALLOW_CONTRY_CODE");
            std::string denyCodes = Member(entry, ios ? "IOS_DENY_CONTRY_CODE" : "AOS_DENY_CONTRY_CODE");
            bool allowActive = !IsBlank(allow) && allow != "all";
            bool denyActive = !IsBlank(denyCodes) && denyCodes != "all";
            // An app restricted by country cannot be judged without one, so it is left out.
            if ((allowActive || denyActive) && m_strCountry.empty()) continue;
            // The popup does not advertise the running app itself.
            if (id == m_strInfo) continue;
            // An active allow list decides alone and the deny list is then not read. With allow
            // "KR|US", country "JP" is skipped and "US" stays; with no allow list and deny "JP",
            // "JP" is skipped.
            if (allowActive) {
                bool listed = false;
                for (const std::string& code : SplitBar(allow))
                    listed = listed || CountryMatches(m_strCountry, code);
                if (!listed) continue;
            } else if (denyActive) {
                bool denied = false;
                for (const std::string& code : SplitBar(denyCodes))
                    denied = denied || CountryMatches(m_strCountry, code);
                if (denied) continue;
            }
            std::string address = image + m_strImgFormat;
            auto local = CacheFileOf(address);
            std::error_code ec;
            if (std::filesystem::exists(local, ec))
                m_IconinfoVector.push_back({1, local.string(), id});
            else
                m_IconinfoVector.push_back({0, address, id});
        }

    RecountCached();
    // Several apps may share one picture, so each address is requested once; OnDownloaded then
    // updates every icon waiting for it.
    std::vector<std::string> started;
    for (const IconInfo& icon : m_IconinfoVector)
        if (icon.nExist != 1 && std::find(started.begin(), started.end(), icon.strImgfile) == started.end()) {
            started.push_back(icon.strImgfile);
            Download(icon.strImgfile, true);
        }
    // With every icon already cached, no icon download will arrive to trigger the check, so it is
    // tried here. If popup images are still missing it returns at once, and the last of them
    // triggers it again.
    if (AllIconsReady()) package_install_check();
}

void MoreManager::Download(const std::string& address, bool isIcon) {
    engine::Ref<MoreManager> self(this);
    unsigned run = run_;
    engine::Http::Get(address, [self, run, address, isIcon](const engine::HttpResponse& r) {
        if (auto* me = self.get(); me && me->run_ == run) me->OnDownloaded(address, isIcon, r);
    });
}

void MoreManager::OnDownloaded(const std::string& address, bool isIcon,
                               const engine::HttpResponse& response) {
    // an error page is no image: only a good answer with bytes counts
    if (!response.ok() || response.body.empty()) return;
    // The same mapping that OnCategoryFile used to look for the file, so the next run finds it on
    // disk.
    auto local = CacheFileOf(address);
    if (!WriteFile(local, response.body)) {
        Debug::LogError("MoreManager: cannot write " + local.string());
        return;
    }
    for (IconInfo& icon : m_IconinfoVector)
        if (icon.nExist != 1 && icon.strImgfile == address) icon = {1, local.string(), icon.strPackage};
    for (etcInfo& image : g_etcInfo)
        if (image.nExist != 1 && image.strfile == address) image = {1, local.string()};
    RecountCached();
    // Icons and images arrive in no fixed order. The last arrival of either group calls the check,
    // which itself requires both groups to be complete.
    if (isIcon ? AllIconsReady() : AllImagesReady()) package_install_check();
}

// Counts afresh instead of adding one per download, since a single answer can complete several
// entries.
void MoreManager::RecountCached() {
    m_nDownloadIconCnt = 0;
    for (const IconInfo& icon : m_IconinfoVector)
        m_nDownloadIconCnt += icon.nExist == 1;
    m_nDownloadEtcCnt = 0;
    for (const etcInfo& image : g_etcInfo)
        m_nDownloadEtcCnt += image.nExist == 1;
}

// Fewer than twelve eligible apps are never enough: 11 cached icons give false. With 15 listed,
// all 15 must be cached, not just twelve.
bool MoreManager::AllIconsReady() const {
    return m_IconinfoVector.size() >= kIconSlots &&
           m_nDownloadIconCnt == static_cast<int>(m_IconinfoVector.size());
}

bool MoreManager::AllImagesReady() const {
    return m_nDownloadEtcCnt == static_cast<int>(g_etcInfo.size());
}

bool MoreManager::CheckCachedFile(const std::string& path) {
    auto bytes = ReadFile(path);
    // an unreadable, empty or undecodable file is not an image
    return bytes && LooksLikeImage(*bytes);
}

// The last gate before the popup is offered. It reads every cached file back from disk, and any
// that is not an image is deleted and its entry cleared; the run then ends without setting
// m_bDownloadDone, and a later connect_cdn will download that file again.
void MoreManager::package_install_check() {
    if (!AllImagesReady() || !AllIconsReady()) return;
    for (etcInfo& image : g_etcInfo) {
        if (image.strfile.empty()) return;
        if (!CheckCachedFile(image.strfile)) {
            RemoveCached(image.strfile);
            image = {};
            return;
        }
    }
    bool allCached = true;
    for (IconInfo& icon : m_IconinfoVector) {
        // The cached state is gathered before nExist is zeroed, because from here on the field
        // means installed instead of cached.
        allCached = allCached && icon.nExist == 1;
        icon.nExist = 0;
        if (icon.strImgfile.empty()) return;
        if (!CheckCachedFile(icon.strImgfile)) {
            RemoveCached(icon.strImgfile);
            icon.strImgfile.clear();
            return;
        }
    }
    if (!allCached) return;
    for (const etcInfo& image : g_etcInfo)
        if (image.nExist != 1) return;
    // Runs only after all icons have been zeroed above, so a 1 now comes from the installed list
    // alone. Duplicate names in that list make no difference.
    for (const std::string& installed : m_strInstallList)
        for (IconInfo& icon : m_IconinfoVector)
            if (icon.strPackage == installed) icon.nExist = 1;
    m_bDownloadDone = true;
}

bool MoreManager::isMoreViewOk() {
    // Only the first call after connect_cdn draws lots; later calls report whether the downloads
    // are done. The first call is used up even when it comes too early or the run was a push
    // start.
    if (!m_bFirstIconCall) return m_bDownloadDone;
    m_bFirstIconCall = false;
    if (m_bPushStart || !m_bDownloadDone) return false;
    // Draws of 0 to 99 become 1 to 100, so a rate of 10 succeeds for 10 values in 100, a rate of 0
    // for none and a rate of 100 for all.
    return m_nViewRate >= engine::Random::Range(0, 100) + 1;
}

bool MoreManager::getIconlist(std::array<IconInfo, kIconSlots>& icons, MoreEtcImgInfo& images) {
    if (!m_bDownloadDone) return false;
    images = {g_etcInfo[0].strfile, g_etcInfo[1].strfile, g_etcInfo[2].strfile,
              g_etcInfo[3].strfile, g_etcInfo[4].strfile, g_etcInfo[5].strfile};
    // Holds the positions not yet taken; removing each pick means no entry fills two slots. With
    // 15 icons the first draw is among 15, the second among 14, and the twelfth among 4.
    std::vector<size_t> left(m_IconinfoVector.size());
    std::iota(left.begin(), left.end(), 0);
    for (size_t slot = 0; slot < kIconSlots && !left.empty(); ++slot) {
        size_t pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
        icons[slot] = m_IconinfoVector[left[pick]];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return true;
}

void MoreManager::openMoregameUrl(const std::string& storeId) {
    // The id is pasted into the address unescaped, so characters such as "&" or "=" that would
    // alter the query have to be refused first.
    if (!IsValidStoreId(storeId)) {
        Debug::LogWarning("MoreManager: store id refused: " + storeId);
        return;
    }
    services::ServiceRegistry::Urls().OpenURL("market://details?id=" + storeId);
}

void MoreManager::openMoregameDeveloperPage() {
    std::string page = DeploymentSettings::Text("MoreGameDeveloperPage");
    if (page.empty()) {
        Debug::LogWarning("MoreManager: no developer page is configured");
        return;
    }
    auto& urls = services::ServiceRegistry::Urls();
    // OpenWithApp reports whether it succeeded; on false the page is opened in the ordinary way.
    if (!urls.OpenWithApp(page, "com.android.vending")) urls.OpenURL(page);
}

// The fields are platform, image type, country, app id, a value that only has to be non-empty,
// screen and push flag. "AOS_PACKAGE|png|KR|my.app|x|0|1" starts an Android run with PNG images,
// the row background, country "KR" and a push start. Nothing is reset until every field has
// passed, so a malformed request leaves a current run untouched.
void MoreManager::NativeMoreSet(const std::string& data) {
    auto fields = SplitBar(data);
    if (fields.size() != 7) return;
    TERV_OS os;
    if (fields[0] == "AOS_PACKAGE")
        os = TERV_OS::_aos;
    else if (fields[0] == "iOS_APPID")
        os = TERV_OS::_ios;
    else
        return;
    TERV_IMGTYPE type;
    if (fields[1] == "webp")
        type = TERV_IMGTYPE::_webp;
    else if (fields[1] == "png")
        type = TERV_IMGTYPE::_png;
    else
        return;
    if (fields[3].empty() || fields[4].empty()) return;
    auto screen = ParseInt32(fields[5]);
    auto push = ParseInt32(fields[6]);
    if (!screen || !push) return;
    connect_cdn(os, type, *screen != 0 ? TERV_SCREEN::_col : TERV_SCREEN::_row, fields[3], fields[2], {},
                *push == 1);
}

// The name counts from the next package_install_check on; icons already marked by an earlier check
// are not revisited here.
void MoreManager::NativeInstallPackage(const std::string& storeId) {
    if (!storeId.empty()) m_strInstallList.push_back(storeId);
}

void MoreManager::setPackagename(const std::string& storeId) {
    m_strInstallList.push_back(storeId);
}

} // namespace game
