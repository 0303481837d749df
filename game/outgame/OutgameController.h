// The out-of-battle controller of "MainGame": every player action outside the fight passes through it.
// This is its frame: the stack of open popups with the back key and the multi-touch switch, the loading
// overlay, the two toast layers, the per-feature network cooldown stamps and the network-error alert;
// and the sign-in chain of the main scene with what happens around the signed-in time (pause, resume,
// the server alarm, the timed endings).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/BasicAttackType.h"
#include "game/model/BuffManager.h"
#include "game/model/GameItemType.h"
#include "game/model/SummonType.h"
#include "game/model/UpgradeType.h"
#include "game/shell/Timer.h"

namespace game {

class BigInteger;
struct SummonResult;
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
    /// The sign-in's sound, played once on its source when the login starts.
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> loadingSound;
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

    // --- the store-review prompt (OutgameControllerReview.cpp)
    /// Asks whether the player enjoys the game, unless the player reviewed or said no before; yes leads
    /// to the review question.
    void CheckEnjoyingPopup();
    /// The review question; OK remembers the review ("is_reviewed_market"), cancel asks again next time.
    void CheckReviewPopup();
    static constexpr const char* kReviewedMarketKey = "is_reviewed_market";
    static constexpr const char* kNotEnjoyingKey = "is_not_enjoying";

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

    // --- the sign-in chain (OutgameControllerSignIn.cpp), in calling order
    /// A previous run signed out on purpose ("explicit_sign_out").
    bool explicitSocialSignout = false;
    /// The engine's real seconds when the application was last paused; -1 before.
    double lastLostFocusTime = -1;
    /// How long an absence may last before a resume signs in afresh: 120 s, 45 s after the first
    /// resume, -1 while a reward advert plays.
    double refocusLimit = 120;
    /// The maintenance or new-version alert is on screen.
    bool _ShowServerAlramMessage = false;
    /// An unattended run (halberd --headless): a first start signs in with the device and the opening
    /// story is not told, since nobody is there to choose or read.
    static inline bool unattendedSignIn = false;

    /// The backend's last-device check: three answers, or a failure that says whether the player is banned.
    using LastDeviceAnswer = std::function<void(bool willOtherClose, bool needWaitForOtherClose, bool needClose)>;
    using LastDeviceFailure = std::function<void(bool isBanned)>;
    using LastDeviceCheck = std::function<void(bool isForLogin, LastDeviceAnswer, LastDeviceFailure)>;
    /// Moves the player to a virtual server: the id the backend answered, or a failure.
    using ServerMove = std::function<void(const std::string& serverId, std::function<void(const std::string&)>,
                                          std::function<void()>)>;
    /// Where the chain asks the backend client for the device check and the server move; the scene
    /// connects them (tests may put their own).
    LastDeviceCheck refreshLastDevice;
    ServerMove joinVirtualServer;

    void GameStart();
    /// On the live environment first reads the public "setting_json" and switches the run to the QA
    /// environment when this version is the one under store review; `callback` runs once in every case.
    void LoginStateCheckToLogin(std::function<void()> callback);
    void AskPolicyAgree();
    void SetGDPRAgree();
    void SetTermsAndPrivacyAgree(bool pushNotice, bool pushNoticeNight);
    void RetrieveAuthKey();
    void OnRetrieveAuthkey();
    void OnFailedRetrieveAuthkey();
    void ShowOpening();
    void SetOpeningSeen();
    void Login();
    void SelectServer(int serverIndex, std::function<void()> onComplete);
    void RefreshLastDeviceForLogin(bool wasAlreadyLoggedIn);
    void OnLogInFailure(const std::string& reason);
    void OnLogInComplete(bool wasAlreadyLoggedIn);
    /// Binds the stage numbers to the live records and starts the stage battle.
    void StartBattle();
    /// Sets the player's four buff tiers (auto-play, attack, speed, gold) to the tier.
    void ApplyPackageBuffValue(BuffTier buffTier);

    // --- around the signed-in time
    /// The application's pause (true) and resume (false), raised by the engine while this controller lives.
    void OnApplicationPause(bool paused);
    /// The application ends: the playtime and the local cache are stored and flushed.
    void OnApplicationQuit();
    void RefreshForApplicationRefocused();
    void RefreshLastDeviceBackground();
    /// The maintenance or new-version alert when one applies (shown once while it stays up); false when
    /// none applies.
    bool ShowServerAlramMessage();

    // --- rules of the chain
    /// The tier of the best basic package among the ids bought; none without one.
    static std::optional<BuffTier> BasicPackageBuffTier(const std::vector<std::string>& purchased);
    /// One of the 31 countries whose players are asked for the European privacy consent.
    static bool IsGDPRCountry(std::string_view countryCode);
    /// Whole numbers separated by dots, two to four of them; none for any other text.
    static std::optional<std::vector<int64_t>> ParseVersion(std::string_view text);
    /// The version equals the reviewing version or one of the list, component by component.
    static bool IsReviewingVersion(std::string_view version, std::string_view reviewingVersion,
                                   const std::vector<std::string>& reviewingVersions);
    /// The text of the maintenance alert: with its end while that lies ahead of `now`.
    static std::string MaintenanceMessage(const std::optional<UtcTime>& end, UtcTime now);

    /// The main scene's controller runs the sign-in chain when it starts; other scenes' do not.
    bool runSignInChain = false;

    // --- nicknames (OutgameControllerNickname.cpp)
    /// The forbidden words, one a line.
    static constexpr const char* kFilterTextResource = "Setting/filter_text.txt";
    /// False when the text holds a forbidden word: a Latin word as the whole text or between blanks,
    /// any other word anywhere.
    bool CheckText(const std::string& text);
    /// The free first name; onSuccess once the backend took it.
    void CreateNickName(const std::string& newNickName, std::function<void()> onSuccess);
    /// A name nobody chose (the Windows edition, an unattended run): a new one while the last was taken.
    void CreateAutoNickName();
    /// The milliseconds from 2020-12-14 to `now` in upper-case hexadecimal, then `random` the same way.
    static std::string AutoNickName(UtcTime now, int32_t random);

    // --- growth decided on the device: gear, stats and skills, companions (OutgameControllerGear.cpp,
    // OutgameControllerStats.cpp, OutgameControllerPets.cpp). Each changes the live records at once and
    // reaches the backend through the local cache and the next player-data sync. A refused call
    // changes nothing and calls no callback (the bool results read false).

    // weapons, classes, mercenaries and relics
    void EquipWeapon(const std::string& weaponId, std::function<void()> onSuccess);
    void EquipClass(const std::string& classId, std::function<void()> onSuccess);
    void EquipMercenary(const std::string& mercenaryId, std::function<void()> onSuccess);
    /// Five copies into one of the next item; the equipped item keeps one copy. onSuccess(true).
    void MergeWeapon(const std::string& weaponId, std::function<void(bool)> onSuccess);
    void MergeClass(const std::string& classId, std::function<void(bool)> onSuccess);
    void MergeMercenary(const std::string& mercenaryId, std::function<void(bool)> onSuccess);
    /// onSuccess(the level rose): gold levels roll their chance (the gold goes either way); levels
    /// above 100 cost gems and always succeed.
    void UpgradeWeapon(const std::string& weaponId, std::function<void(bool)> onSuccess);
    void UpgradeClass(const std::string& classId, std::function<void(bool)> onSuccess);
    /// Hearts, always by the chance roll.
    void UpgradeMercenary(const std::string& mercenaryId, std::function<void(bool)> onSuccess);
    /// A spare copy for a roll at the level's chance; onSuccess(the level rose).
    void UpgradeRelic(const std::string& relicId, std::function<void(bool)> onSuccess);
    void UpgradeLegendaryRelic(const std::string& legendaryRelicId, std::function<void()> onSuccess);
    /// A relic at its cap gives gems for its spare copies and keeps one; onSuccess(the gems).
    void RefundRelic(const std::string& relicId, std::function<void(int32_t)> onSuccess);
    void RefundLegendaryRelic(const std::string& legendaryRelicId, std::function<void(int32_t)> onSuccess);

    // pets, echoes and trophies; the id finds the owned record, without one nothing happens
    /// Only a slotted pet becomes the main pet.
    void SetMainPet(const std::string& petId);
    /// The first pet slotted becomes the main pet; the pet screen limits the slots.
    void AddPetToSlot(const std::string& petId);
    /// A removed main pet gives way to the first remaining slotted pet, or none.
    void RemovePetFromSlot(const std::string& petId);
    /// One level for gold; true when done.
    bool GoldLevelUpPet(const std::string& petId);
    /// Ten levels for copies of the pet; true when done.
    bool PetLevelUpPet(const std::string& petId);
    /// Five levels for hearts; true when done.
    bool HeartLevelUpPet(const std::string& petId);
    /// Hearts for one spare copy, or for every spare copy; one copy always stays.
    void SellPet(const std::string& petId);
    void SellAllPet(const std::string& petId);
    void SetMainEcho(const std::string& echoId);
    void AddEchoToSlot(const std::string& echoId);
    void RemoveEchoFromSlot(const std::string& echoId);
    /// Five copies into one of the next echo; the echo keeps only the rest, equipped or not.
    void MergeEcho(const std::string& echoId, std::function<void()> onSuccess);
    /// Merges every owned echo from the first number up, then sends the batch log of every owned one.
    void MergeAllEcho(std::function<void()> onSuccess);
    /// One level for echo stones.
    void LevelUpEcho(const std::string& echoId, std::function<void()> onSuccess);
    void AddTrophyToSlot(const std::string& trophyId);
    void RemoveTrophyFromSlot(const std::string& trophyId);
    /// One level for copies of the trophy; true when done.
    bool TrophyLevelUpTrophy(const std::string& trophyId);
    /// One level for hearts; true when done.
    bool HeartLevelUpTrophy(const std::string& trophyId);
    void SellTrophy(const std::string& trophyId);
    void SellAllTrophy(const std::string& trophyId);

    // stats and skills
    void UpgradeStat(UpgradeType type, std::function<void()> onSuccess);
    void BasicAttackUpgradeStat(BasicAttackType type, std::function<void()> onSuccess);
    /// Skill index 0 to 2.
    void UpgradeSkill(int32_t skillIndex, std::function<void()> onSuccess);
    /// onSuccess(the level rose); the payment stays spent when the roll fails.
    void UpgradeSkillEx(int32_t index, std::function<void(bool)> onSuccess);
    void UpgradeEnchantSkill(int32_t index, std::function<void()> onSuccess);
    /// onSuccess(the success roll); an expansion level rises for gems whatever the roll.
    void UpgradeMercenarySkill(int32_t index, std::function<void(bool)> onSuccess);
    /// The stat engine recomputes, then the main screen's top bar and right bar refresh.
    void UpgradeSkillCommon();

    /// Progress on the player's achievement with that id, uncapped, unless it is at its last level;
    /// the milestone analytics of the summon and ad-reward achievements follow. An id the player or
    /// the table lacks changes nothing.
    void UpdateAchievement(const std::string& achievementId, int32_t count);

    // --- summons and achievements (OutgameControllerSummon.cpp)
    /// A summon through the summon controller: `count` pulls of a device-decided kind. A legendary-relic
    /// summon when every legendary relic is full shows "message_max_reached" and rolls nothing.
    SummonResult Summon(SummonType summonType, int32_t count);
    /// After a summon's sync: the main screen refreshes, the summon achievement counts the pulls and
    /// the summon log goes to the backend.
    void OnSummonAndSync(SummonType summonType, int32_t count, const std::vector<std::string>& itemIds,
                         const std::vector<bool>& isNew, const std::vector<std::string>& goodIds);
    /// Per pulled id, whether its card has the white frame of a high-numbered item.
    static std::vector<bool> WhiteFrameFlags(SummonType summonType, const std::vector<std::string>& itemIds);
    /// Claims every level the progress reaches and pays their gems on the device; onError when the
    /// achievement is unknown or at its maximum level.
    void RequestAchievementReward(const std::string& achievementId, std::function<void(int32_t gems)> onSuccess,
                                  std::function<void()> onError = {});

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
    void ConnectSignInScreens();
    void OpenAuthMethodSelect();
    void ReloadForSignIn(bool forceIncrementNumberOfChanges);
    void SignOutOfBackend();
    void StorePlaytime();
    // the application's pause and quit events reach this controller from Awake to OnDestroy
    void SubscribeApplicationEvents();
    int applicationEvents_ = 0;
    void SignInWithPlatform();
    void RefreshMainScreen();
    engine::Routine GooglePlayLoginV2Proccess();
    engine::Routine RetryRetriveAuthKey();
    engine::Routine ApplicationEndAfter();
    engine::Routine ReloginAfter(float seconds);

    static inline engine::Ref<OutgameController> instance_;

    const std::vector<std::string>& FilterList();
    std::optional<std::vector<std::string>> filterLlist;

    std::vector<engine::Ref<UIPopup>> openedPopupStack;
    std::vector<engine::Ref<UIPopup>> openedNotMultiTouchPopupStack;
    bool isClosing = false;
    void OnSyncFailed(const std::string& reason, const std::function<void()>& onComplete, bool dontBlockEvenIfFailed,
                      const std::function<void()>& onFail);
    static inline uint64_t localCacheSaveCount = 0;
};

} // namespace game
