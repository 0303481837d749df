/*
 * Decides from the locale and a stored time whether consent is still to be asked, and carries the
 * agree and disagree callbacks across the load of the consent scene. CdnDataSave or Disagree then
 * runs the matching one. The policy download is a separate path that meets the consent in
 * m_cStatus, which tells whether the file or the agreement came first. Both asynchronous answers
 * go through a Ref, as the manager may be gone by then.
 */
#include "game/shell/AgreeManager.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/Http.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/shell/Debug.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/Numbers.h"
#include "game/shell/SupportTools.h"
#include "game/shell/UmpManager.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {
engine::Ref<AgreeManager> liveManager;

void OpenPage(const std::string& key) {
    std::string url = DeploymentSettings::Text(key);
    if (url.empty()) {
        Debug::LogWarning("AgreeManager: no page is configured for " + key);
        return;
    }
    services::ServiceRegistry::Urls().OpenURL(url);
}
} // namespace

AgreeManager* AgreeManager::Instance() {
    if (AgreeManager* live = liveManager.get()) return live;
    if (AgreeManager* found = engine::FindObjectOfType<AgreeManager>()) {
        liveManager = found;
        return found;
    }
    auto& object = engine::SceneObject::Create("AgreeManager");
    return &object.AddComponent<AgreeManager>(); // Awake makes it the live one
}

void AgreeManager::Awake() {
    // A second copy destroys its own object and returns before it reads the store, so the first
    // one stays live with its callbacks.
    if (liveManager && liveManager.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    liveManager = this;
    // Just a root object is marked to outlive scene loads; under a parent, its survival depends on
    // that parent.
    if (!gameObject().parent()) engine::DontDestroyOnLoad(gameObject());
    m_nSavedPolicyVer = engine::Prefs::GetInt(KeyPolicyVer, 0);
    m_nSavedCdnChkDay = engine::Prefs::GetInt(KeyCdnChkDay, 0);
}

void AgreeManager::OnDestroy() {
    // The comparison keeps a destroyed duplicate from clearing the reference to the live manager.
    if (liveManager.get() == this) liveManager.reset();
}

bool AgreeManager::IsAgreeSceneView() const {
    if (!IsKorea()) return false;
    // A missing key reads as "0", which is below 1, so a first run asks; a stored time such as
    // 1700000000 does not.
    auto saved = ParseInt64(engine::Prefs::GetString(KeyAgreeSaveTime, "0"));
    // a malformed time counts as not agreed
    return !saved || *saved < 1;
}

void AgreeManager::LoadAgreeScene(std::function<void()> agree, std::function<void()> disagree, bool flag,
                                  std::string title) {
    agreeCallback = std::move(agree);
    disagreeCallback = std::move(disagree);
    titleName_ = std::move(title);
    engine::SceneManager::LoadScene(flag ? AgreeNotificationSceneName : AgreeSceneName);
}

bool AgreeManager::IsNotification() { return engine::Prefs::GetInt(KeyAgreeNotification, 0) == 1; }
void AgreeManager::SetIsNotification(bool value) {
    engine::Prefs::SetInt(KeyAgreeNotification, value ? 1 : 0);
    engine::Prefs::Save();
}
bool AgreeManager::IsNightTimeNotification() { return engine::Prefs::GetInt(KeyAgreeNightNotification, 0) == 1; }
void AgreeManager::SetIsNightTimeNotification(bool value) {
    engine::Prefs::SetInt(KeyAgreeNightNotification, value ? 1 : 0);
    engine::Prefs::Save();
}

// The prefix test accepts a bare "ko" as well as a code with a region, such as "ko-KR".
bool AgreeManager::IsKorea() { return SupportTools::GetLanguageCode().starts_with("ko"); }

void AgreeManager::clickServicePolicy() { OpenPage(IsKorea() ? "ServicePolicyPage" : "ServicePolicyPageEN"); }
void AgreeManager::clickPersonalPolicy() { OpenPage(IsKorea() ? "PersonalPolicyPage" : "PersonalPolicyPageEN"); }

void AgreeManager::CdnDataSave() {
    engine::Ref<AgreeManager> self(this);
    UmpManager::Instance()->ShowPrivacyOptions([self](bool ok) {
        AgreeManager* me = self.get();
        if (!me) return;
        if (!ok) {
            // The callbacks stay in place through this reload, so a later successful try still
            // ends in the same agree action.
            engine::SceneManager::LoadScene(AgreeNotificationSceneName);
            return;
        }
        if (me->m_cStatus == AGR_STATUS_RECV) {
            engine::Prefs::SetInt(KeyPolicyVer, me->m_nJsonPolicyVer);
            engine::Prefs::SetInt(KeyCdnChkDay, me->m_nJsonCdnChkDay);
            engine::Prefs::Save();
        } else {
            // With this status a policy file that arrives later updates the members but leaves the
            // stored version and interval alone.
            me->m_cStatus = AGR_STATUS_SAVE;
        }
        auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        engine::Prefs::SetString(KeyAgreeSaveTime, std::to_string(now));
        engine::Prefs::Save();
        // Runs a copy, so the action may call LoadAgreeScene and replace agreeCallback without
        // destroying the function being executed.
        if (auto agree = me->agreeCallback) agree();
    });
}

void AgreeManager::cdnConnect() {
    std::string host = DeploymentSettings::Text("ContentHost");
    if (host.empty()) return;
    engine::Ref<AgreeManager> self(this);
    engine::Http::Get(host + "/policy_ver_check/policy.json", [self](const engine::HttpResponse& response) {
        if (auto* me = self.get(); me && response.ok()) me->OnPolicyFile(response.body);
    });
}

void AgreeManager::OnPolicyFile(const std::string& body) {
    // With exceptions turned off, malformed text yields a discarded value, which fails the object
    // test below like an array or a number would.
    auto file = nlohmann::json::parse(body, nullptr, false);
    if (!file.is_object()) {
        Debug::LogWarning("AgreeManager: the policy file is not a JSON object");
        return;
    }
    auto number = [&](const char* key, int fallback) {
        auto it = file.find(key);
        return it != file.end() && it->is_number_integer() ? it->get<int>() : fallback;
    };
    m_nJsonPolicyVer = number("version", 0);
    m_nJsonCdnChkDay = number("chkday", 7);
    // The two numbers above are refreshed by each valid file, but the store is touched just for
    // the first one, and not once an agreement was saved.
    if (m_cStatus != AGR_STATUS_INIT) return;
    m_cStatus = AGR_STATUS_RECV;
    if (!m_bAgreeView) {
        // With 3 saved at Awake, a file of version 3 stores its interval, while version 4 resets
        // the stored version to 0 until CdnDataSave writes the new one.
        if (m_nJsonPolicyVer == m_nSavedPolicyVer)
            engine::Prefs::SetInt(KeyCdnChkDay, m_nJsonCdnChkDay);
        else
            engine::Prefs::SetInt(KeyPolicyVer, 0);
        engine::Prefs::Save();
    }
    // a downloaded file is no agreement: the agreement time is written only by CdnDataSave
}

void AgreeManager::Disagree() {
    if (auto disagree = disagreeCallback) disagree();
}

} // namespace game
