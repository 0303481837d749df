// The maker's consent package: decides whether the terms-and-push consent scene must be shown (Korean
// locales that have not agreed yet), remembers the push answers, and finishes the consent through the
// user-messaging consent form. One per run, kept across loads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"

namespace game {

class AgreeManager : public engine::Behaviour {
public:
    static constexpr int AGR_STATUS_INIT = 0; // nothing received
    static constexpr int AGR_STATUS_RECV = 1; // policy file received
    static constexpr int AGR_STATUS_SAVE = 2; // agreement saved before any policy file

    static inline const std::string KeyAgreeSaveTime = "QN_AGREE_SAVETIME";
    static inline const std::string KeyAgreeNotification = "KVR_AGREE_NOTIFICATION";
    static inline const std::string KeyAgreeNightNotification = "KVR_AGREE_NIGHT_NOTIFICATION";
    static inline const std::string KeyPolicyVer = "KVR_POLICY_VER";
    static inline const std::string KeyCdnChkDay = "KVR_CDN_CHKDAY";

    static inline const std::string AgreeNotificationSceneName = "AgreeNotificationScene";
    static inline const std::string AgreeSceneName = "AgreeScene";

    /// Cached, else the scene's one, else a new object "AgreeManager" carrying one.
    static AgreeManager* Instance();

    /// The consent scene must be shown: a Korean locale with no agreement stored.
    bool IsAgreeSceneView() const;
    /// Keeps the actions and the title, then loads "AgreeNotificationScene" (flag true) or "AgreeScene".
    void LoadAgreeScene(std::function<void()> agree, std::function<void()> disagree, bool flag,
                        std::string title);

    /// The stored push answers; setting one writes 1 or 0 and saves the store.
    static bool IsNotification();
    static void SetIsNotification(bool value);
    static bool IsNightTimeNotification();
    static void SetIsNightTimeNotification(bool value);

    static bool IsKorea();
    /// Open the terms or the privacy page, Korean or English by the locale (deployment settings
    /// "ServicePolicyPage", "ServicePolicyPageEN", "PersonalPolicyPage", "PersonalPolicyPageEN").
    static void clickServicePolicy();
    static void clickPersonalPolicy();

    /// Finishes the consent: the consent form, then the agreement time and the agree action; when the
    /// form does not let the game go on, the consent scene is asked anew.
    void CdnDataSave();
    void Disagree();
    /// The policy-version check: downloads "policy_ver_check/policy.json" from the content host
    /// (deployment setting "ContentHost") and remembers its version and re-check interval. It records
    /// no agreement: only the player's own consent does. Nothing in the game starts it.
    void cdnConnect();
    /// What a downloaded policy file says (the Http answer's body).
    void OnPolicyFile(const std::string& body);

    const std::string& TitleName() const { return titleName_; }
    int status() const { return m_cStatus; }
    int jsonPolicyVer() const { return m_nJsonPolicyVer; }
    int jsonCdnChkDay() const { return m_nJsonCdnChkDay; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string m_strPackage;
    std::string m_strOs;
    bool m_bAgreeView = false;
    int m_nSavedPolicyVer = 0;
    int m_nSavedCdnChkDay = 0;
    int m_nJsonPolicyVer = 0;
    int m_nJsonCdnChkDay = 0;
    int m_cStatus = AGR_STATUS_INIT;
    std::string titleName_;
    std::function<void()> agreeCallback;
    std::function<void()> disagreeCallback;
};

} // namespace game
