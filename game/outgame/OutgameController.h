// The out-of-battle controller of "MainGame": every player action outside the fight passes through it.
// This is its frame: the stack of open popups with the back key and the multi-touch switch, the loading
// overlay, the two toast layers, the per-feature network cooldown stamps and the network-error alert.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/GameItemType.h"

namespace game {

class BigInteger;
class UIPopup;
class UIPopupAdsReward;
class UIPopupCurrency;
class UIPopupGenericInfo;
class UIPopupToast;
class UIPopupGDPR;
class UIPopupNicknameChange;
class UIPopupNicknameCreate;
class UIPopupOpening;
class UIPopupSelectAuthMethod;
class UIPopupTermsAndPrivacy;
class UIViewFade;
class UIViewLoadingInitial;
class UIViewPowerSaving;

class OutgameController : public engine::Behaviour {
public:
    /// The controller of the main scene, or null in the other scenes.
    static OutgameController* Instance() { return instance_.get(); }

    // --- scene references (set by the scene's builder)
    engine::Ref<UIPopupToast> uiPopupToast;
    /// The toast layer drawn above the fade.
    engine::Ref<UIPopupToast> uiPopupToastInOverFade;
    /// The one popup that leaves multi-touch on; its object name is kept open by RemoveAllPopupInStack.
    engine::Ref<UIPopup> uiPopupChat;
    engine::Ref<UIPopupGenericInfo> uiPopupGenericInfo;
    engine::Ref<UIPopupAdsReward> uiPopupAdsReward;
    engine::Ref<UIPopupCurrency> uiPopupCurrency;
    engine::Ref<UIViewFade> uiViewFade;
    engine::Ref<UIViewPowerSaving> uiViewPowerSaving;
    /// The full-screen view shown during the sign-in.
    engine::Ref<UIViewLoadingInitial> uiViewOutgameLoadingInitial;
    // the screens of the sign-in chain and the player's name
    engine::Ref<UIPopupSelectAuthMethod> uiPopupSelectAuthMethod;
    engine::Ref<UIPopupSelectAuthMethod> uiPopupSelectAuthMethodRelogin;
    engine::Ref<UIPopupTermsAndPrivacy> uiPopupTermsAndPrivacy;
    engine::Ref<UIPopupGDPR> uiPopupGDPR;
    engine::Ref<UIPopupOpening> uiPopupOpening;
    engine::Ref<UIPopupNicknameCreate> uiPopupNicknameCreate;
    engine::Ref<UIPopupNicknameChange> uiPopupNicknameChange;

    // --- network cooldown stamps: whole seconds of real time since start of the last success
    int32_t TimeSyncPlayerData = 0;
    int32_t TimeChatFunction = 0;
    int32_t TimeTowerFunction = 0;
    int32_t TimeGuildFunction = 0;
    int32_t TimeGuildRaidFunction = 0;
    int32_t TimeGuildRelicFunction = 0;
    int32_t TimeRuneFunction = 0;

    // --- popup stack
    void PushPopupInStack(UIPopup* popup);
    void PopPopupInStack(UIPopup* popup);
    /// Moves an open popup to the end of the stack, where the back key closes first.
    void RaisePopupInStack(UIPopup* popup);
    /// True while a popup that switches multi-touch off is open.
    bool IsNotUseMultiPopupView() const;
    /// Closes popups from the top down to the chat popup, which stays open with everything under it.
    void RemoveAllPopupInStack();
    int OpenedPopupStackCount() const;
    /// The newest open popup, or null.
    UIPopup* TopPopup() const;

    // --- loading overlay: the canvas "Loading Canvas"; calls do not nest
    void ShowLoading();
    void HideLoading();
    bool IsShowLoading() const;

    // --- power saving
    void ShowPowerSavingCanvas();
    bool IsPowerSaving() const;
    void PowerSavingUpdateItemAlarm(GameItemType type, int32_t count, const std::string& id);
    void PowerSavingUpdateItemAlarm(GameItemType type, const BigInteger& amount);

    // --- toasts
    void ShowToast(const std::string& text, bool isImportant = false);
    void ShowToastInOverFade(const std::string& text, bool isImportant = false);

    // --- small dialogs
    /// Opens the currency table.
    void ShowCurrencyPopup();
    void ShowGenericInfo(const std::string& text);
    /// The rewarded-video offer; each key is looked up in the UI table, falling back to the key.
    void ShowPopupAdsRewardQuest(const std::string& titleKey, const std::string& contentKey,
                                 const std::string& acceptKey, std::function<void()> onAccept);

    // --- network cooldowns
    /// Whole seconds of real time since the application started.
    static int32_t NetworkSeconds();
    /// True (and the important toast "network_cooldown" with the seconds left) while `stamp` is less
    /// than `cooldownSeconds` ago; false when the guarded request may go.
    bool IsNetworkCooldown(int32_t stamp, int32_t cooldownSeconds = 2);
    /// A guarded request succeeded: its stamp becomes now.
    static void StampNetworkSuccess(int32_t& stamp) { stamp = NetworkSeconds(); }

    /// The one-button alert of a backend failure code, after hiding the loading overlay.
    void MessageBoxNetError(int32_t errorCode);
    /// The text MessageBoxNetError shows for a code.
    static std::string NetErrorMessage(int32_t errorCode);

    /// On the Windows edition the text without Hangul, CJK ideographs and kana (a blank text becomes
    /// empty); elsewhere the text unchanged.
    static std::string KJCFillter(const std::string& text);

    void OnQuit();
    bool IsClosing() const { return isClosing; }

    // --- local cache, player-data sync and the periodic routines (OutgameControllerRoutines.cpp)
    /// Writes the signed-in player's three save records into the local cache; `forceSave` also flushes
    /// the preference store to storage.
    void SaveLocalCache(bool forceSave);
    /// Writes the cache entries from the given inventory text and the live user and scroll records.
    static void SaveLocalCache_Save(bool forceSave, const std::string& cacheInventoryJson);
    /// Pushes the player's state to the backend: at once when forced, else only when the last success
    /// is 60 s or more ago (otherwise only onComplete runs). Nothing at all while not signed in.
    /// `syncOrigin` names the caller and travels with the data; `delayTime` is the queue's pacing.
    void SyncPlayerData(bool forceSync, const std::string& syncOrigin, std::function<void()> onComplete = {},
                        bool dontBlockEvenIfFailed = false, std::function<void()> onFail = {}, float delayTime = 0);
    /// The sync the schedule calls: (localCacheLost, syncOrigin, onSuccess, onFailure(reason), delayTime).
    /// Empty: the backend client's ServerNetworkManager::SyncPlayerData; a test puts in its own.
    using PlayerDataSync = std::function<void(bool, const std::string&, std::function<void()>,
                                              std::function<void(const std::string&)>, float)>;
    static inline PlayerDataSync playerDataSync;

    /// Starts the routines of the signed-in time: every second, then every five seconds. They end with
    /// the scene.
    void StartLoginRoutines();
    /// Each frame, once per new second: the buff bar while a buff runs, the free-gem button, the
    /// local-cache save (after more than 2 s, more than 9 s in power-saving mode), the power-saving
    /// indicators.
    engine::Routine LogicOnEverySecondCoroutine();
    /// Every 5 s at most one of: ranking refresh, idle sync (power-saving mode only), tower refresh.
    engine::Routine LogicOnEverySomeMinutesCoroutine();
    /// Local-cache saves made since the program started (diagnostics).
    static uint64_t LocalCacheSaveCount() { return localCacheSaveCount; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnBackKey();
    void AskQuit(bool isOverFade);
    void SetResolution();
    void Prune();

    static inline engine::Ref<OutgameController> instance_;

    std::vector<engine::Ref<UIPopup>> openedPopupStack;
    std::vector<engine::Ref<UIPopup>> openedNotMultiTouchPopupStack;
    bool isClosing = false;
    void OnSyncFailed(const std::string& reason, const std::function<void()>& onComplete, bool dontBlockEvenIfFailed,
                      const std::function<void()>& onFail);
    static inline uint64_t localCacheSaveCount = 0;
};

} // namespace game
