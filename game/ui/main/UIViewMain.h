// The main screen: the widgets over the endless stage battle. It owns no game state: every refresh reads
// the live records, the stage battle and the options, and writes widgets and a few remembered display
// values; every tap goes to the stage battle or to the out-of-battle controller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/BuffManager.h"
#include "game/model/Event_ID.h"
#include "game/model/MobType.h"
#include "game/ui/main/UIViewBase.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

class EventMainInterface;

class UIViewMain : public UIViewBase {
public:
    template <class T> using Ref = engine::Ref<T>;
    using Object = Ref<engine::SceneObject>;

    /// The main screen of the loaded scene, or null.
    static UIViewMain* Instance() { return _instance.get(); }

    // ---- profile and currencies
    Ref<engine::ui::Text> profileNicknameText, goldAmountText, gemAmountText;
    Object raidTicketAmountInfo, heartAmountInfo, featherAmountInfo, guildTokenAmountInfo;
    Ref<engine::ui::Text> raidTicketAmountText, heartAmountText, featherAmountText, guildTokenAmountText;
    // counters that keep themselves up to date while shown (ListItemWallet)
    Object runeDustAmountInfo, keyOfAngelAmountInfo, skyStoneAmountInfo, skyEmberAmountInfo, echoStoneAmountInfo,
        latentAbilityStoneAmountInfo, enhanceStoneAmountInfo;

    // ---- buff bar (attack, gold, speed)
    Ref<engine::ui::Text> atkBuffValueText, atkBuffLeftTimeText, goldBuffValueText, goldBuffLeftTimeText,
        speedBuffValueText, speedBuffLeftTimeText, totalAtkBuffValueText, totalGoldBuffValueText;
    Object atkBuffButton, goldBuffButton, speedBuffButton;

    // ---- hot time
    Object _hotTimeButton, _hotTimeInfoObject;
    Ref<engine::ui::Text> _hotTimeCountDownText, _hotTimeInfoText;

    // ---- berserk gauge
    Ref<engine::ui::Text> berserkNameText, berserkText;
    Ref<engine::ui::Slider> berserkSlider;
    Ref<engine::ui::Image> beserkSliderFill;
    /// Normal, berserk.
    std::vector<std::string> berserkSliderSpriteList;
    Object berserkOutline;
    Ref<engine::SceneObject> berserkFillEffect;
    float previousBerserkPoint = -1;
    int64_t shownBerserkHundredths = INT64_MIN; // of a percent; INT64_MIN: write the text again

    // ---- menus and red dots
    Object horizontalMenuList, moreButton, closeMoreButton, moreMenuGroup;
    Object upgradeReddot, upgradeEquipmentReddot, achievementRedDot, moreRedDot;
    Object newUserDailyRewardButton, specialDailyRewardButton, newbiePackageDailyRewardButton, playtimeRewardButtom;
    Object newUserDailyRewardButtonReddot, specialDailyRewardButtonReddot, newbiePackageDailyRewardButtonReddot,
        playtimeRewardReddot;
    Object _noticeRedDot, _alertForInbox, _petRedDot, _growthSupportRedDot, _dailyRewardReddot, _freeCoinReddot,
        _freeCoinButton, _attendanceEventReddot, _attendanceEventButton, _towerReddot, _echoReddot, _orbReddot,
        _runeReddot, _playtimeReddot, _titleNamingReddot, _costumeReddot, _enchantReddot, _arenaOfFallenAngelReddot;
    Ref<engine::ui::Text> freeCoinText;

    // ---- battle controls
    Ref<engine::ui::Button> autoAttackButton;
    Ref<engine::ui::Image> autoAttackButtonBackground;
    Ref<engine::ui::Text> autoAttackButtonText;
    Ref<engine::ui::Button> skill1Button, skill2Button, skill3Button;
    Ref<engine::ui::Image> skill1ButtonImage, skill2ButtonImage, skill3ButtonImage;
    Object skill1LockImage, skill2LockImage, skill3LockImage;
    Ref<engine::ui::Button> mercenarySkillButton;
    Ref<engine::ui::Image> mercenarySkillIconImage, mercenaryBackgroundSkillIconImage, mercenarySkillButtonImage;
    Object mercenarySkillLockImage;
    Ref<engine::ui::Text> skill1CoolTime, skill2CoolTime, skill3CoolTime, MercenarySkillCoolTime;
    /// Sprite names of the mercenary skills, each named after its skill.
    std::vector<std::string> _mercenarySkillIcon;
    Ref<engine::ui::Button> bossButton;
    Ref<engine::ui::Image> bossIconBackground;
    Object chatButton;
    Ref<engine::ui::Image> followCameraButtonBackground, followCameraButtonIcon;
    Ref<engine::ui::Text> followCameraButtonText;
    Ref<engine::ui::Image> _playerHoldMoveIcon, _playerHoldBlockIcon;
    Ref<engine::ui::Text> _playerHoldText;
    Object _windowMoveGuideIcon, _windowHoldGuideIcon, _windowCameraGuideIcon, _windowChatGuideIcon,
        _windowAutoGuideIcon, _windowSkill01GuideIcon, _windowSkill02GuideIcon, _windowSkill03GuideIcon,
        _windowSkill04GuideIcon, _windowAttackGuideIcon;
    /// The layer mask of the walkable ground.
    unsigned layerOfBackground = ~0u;

    // ---- stage
    Ref<engine::ui::Text> currentStageInfoText, newStageInfoText;
    int previousWorldIdx = -1;
    int previousMobIdx = -1;

    // ---- frame
    Object backBlocker;
    Ref<engine::ui::Text> _versionText;
    Object emailLinkButton, TitleNamingButton, CostumeButton;
    Object _timePackageButton;
    Ref<engine::ui::Text> _timePackageTimer;
    bool originalMoreButtonActiveValue = true;
    bool originalCloseMoreButtonActiveValue = false;
    bool originalMoreMenuGroupActiveValue = false;
    double lastOtherClickTimeStampleMilliseconds = 0;
    double lastArenaClickTimeStampMilliseconds = 0;
    double lastRaidClickTimeStampMilliseconds = 0;
    double lastGuildClickTimeStampMilliseconds = 0;
    double lastFreeGemClickTimeStampMilliseconds = 0;

    /// The device clock in Unix milliseconds that the click guards read; a test puts in its own.
    static double NowMilliseconds();
    static void SetDeviceClock(std::function<double()> clock) { deviceClock_ = std::move(clock); }

    // ---- frame operations
    void Refresh();
    void StartUpdateTime();
    void ShowBackBlocker();
    void HideBackBlocker();
    void HideRightTopContent();
    void ShowRightTopContent();
    void RefreshEmailLinkButton();
    void RefreshTimePackageButton();
    /// True drops the tap: less than 150 ms since the last tap of a button sharing the stamp.
    bool BlockButtonIfCoolNotPassed();
    /// The 500-ms guards: true drops the tap; a tap that goes on renews the stamp when asked.
    static bool BlockIfWithin500(double& stamp, bool renew = true);

    // ---- top bar
    void RefreshTopbar();
    void SetRaidTicketAmountInfoActive(bool value);
    void SetHeartAmountInfoActive(bool value);
    void SetFeatherAmountInfoActive(bool value);
    void SetGuildTokenAmountInfoActive(bool value);
    void SetRuneDustAmountInfoActive(bool value);
    void SetKeyOfAngelAmountInfoActive(bool value);
    void SetSkyStoneActive(bool isActive);
    void SetSkyEmberActive(bool isActive);
    void SetEchoStoneActive(bool isActive);
    void SetLatentAbilityStoneAmountInfoActive(bool value);
    void SetEnhanceStoneAmountInfoActive(bool value);
    void SetEnhanceStoneActive(bool isActive);
    void RefreshLeftBuffHorizontalBar();
    void RefreshHotTimeCountDown(const std::string& countDown);
    void SetHotTimeInfoText(const std::string& info);
    void SetActiveHotTimeBtn(bool isActive);
    void SetActiveHotTimeInfoObj(bool isActive);
    engine::SceneObject* HotTimeButtonObject() const { return _hotTimeButton.get(); }
    engine::SceneObject* HotTimeInfoObject() const { return _hotTimeInfoObject.get(); }
    engine::ui::Text* HottimeInfoText() const { return _hotTimeInfoText.get(); }
    /// The hot-time banner shows while the button is held; a press while no event is open hides the button.
    void OnHotTimeButtonDown();
    void OnHotTimeButtonUp();
    /// Each frame while hot time is switched on: the button, its countdown and the banner of the open event.
    void RefreshHotTime();
    /// "1st", "2nd", "3rd", "4th" ... ("11th" to "13th").
    static std::string AddOrdinal(int number);

    // ---- red dots and reward buttons
    void RefreshMenuGroup();
    void RefreshRightHorizontalbar();
    /// Whether the free gem can be claimed now; sets the button's state and text.
    bool RefreshFreeGem();
    void SetNewUserDailyRewardButtonActive();
    void SetSpecialDailyRewardButtonActive();
    void SetNewbiePackageDailyRewardButtonActive();
    void SetPlaytimeRewardButtonActive();
    static bool IsRedDotForPet();
    static bool IsRedDotForGrowthSupport();
    static bool IsEventButtonAvailable();
    static bool IsRedDotForEvent();
    static bool IsRedDotForTower(double lastCloseTowerPopupTimeStampMinute);
    static bool IsRedDotForOrb();
    static bool IsRedDotForEcho();
    static bool IsRedDotForRune();
    static bool IsRedDotForCostume();
    static bool IsRedDotForAchievement();
    /// Some stat, basic-attack tier or skill the gold already pays for (the unlimited tier is not asked).
    static bool IsRedDotForUpgradeStatAndSkill();
    static bool IsRedDotForUpgradeEquipment();
    /// Minutes and seconds, two digits each at least: 125 -> "02:05", 6000 -> "100:00".
    static std::string ConvertedTimeText(int64_t seconds);

    // ---- battle controls
    void OnMoveAreaTouch(engine::Vector2 screenPosition);
    void OnAttackButtonClicked();
    void OnSkillButtonClicked(int skillIndex);
    void OnMercenarySkillButtonClicked();
    void OnAutoAttackButtonClicked();
    void OnCameraFollowButtonClicked();
    void OnClickPlayerHold();
    void SetOnClickPlayHold(bool holdMode);
    void RefreshAutoButtonStatus();
    void RefreshSkillButtons();
    void RefreshSkillCooldown();
    void RefreshCameraButton();
    void RefreshWindowControlGuide();

    // ---- stage, boss and berserk
    void RefreshCurrentStageInfo();
    void RefreshBoss();
    void OnBossButonClicked();
    void RefreshBerserk();

    // ---- menus the screens of which exist
    void OnCurrencyButtonClicked();
    void OnPowerSavingModeButtonClicked();
    void OnMoreMenuButtonClicked();
    void OnMoreMenuCloseButtonClicked();
    void SetChatButtonActive(bool value);

    // ---- live events and the guide pointer
    /// One button per event kind that has its own: its icon, title and red dot.
    struct EventButton {
        Object button, reddot;
        Ref<engine::ui::Image> icon;
        Ref<engine::ui::Text> text;
    };
    EventButton eventButton, slotMachineButton, diceButton, bingoButton;
    Object dungeonPassButton, dungeonPassButtonReddot, _shopReddot;
    // per kind: its type, and the open event's id as the event-button routine last found it
    EVENT_TYPE _eventType = EVENT_TYPE::MonsterKillCountEvent;
    EVENT_TYPE _eventSlotMachineType = EVENT_TYPE::SlotEvent;
    EVENT_TYPE _eventStackType = EVENT_TYPE::StackEvent;
    EVENT_TYPE _eventDiceType = EVENT_TYPE::DiceEvent;
    EVENT_TYPE _eventBingoType = EVENT_TYPE::BingoEvent;
    EVENT_TYPE _eventDungeonPassType = EVENT_TYPE::DungeonPassEvent;
    Event_ID _eventID = Event_ID::None, _eventSlotMachineID = Event_ID::None, _eventStackID = Event_ID::None,
             _eventDiceID = Event_ID::None, _eventBingoID = Event_ID::None, _eventDungeonPassID = Event_ID::None;
    bool isSetEventButtonRunning = false;
    Object _guideMissionButton;
    /// Builds the guide pointer under its target.
    std::function<engine::SceneObject&(engine::SceneObject& parent)> guideMissionTargetPointerTemplate;
    Object _guideMissionTargetPointer;

    /// The open event of a kind as the event-button routine stored it (null when none was open); the
    /// registry owns the events, so the model is looked up by its id.
    static EventMainInterface* EventModel(Event_ID id);
    /// Starts the event-button routine unless it runs already.
    void SetEventButton();
    void RefreshEventButton();
    void RefreshSlotMachineButton();
    void RefreshDiceButton();
    void RefreshBingoButton();
    void RefreshDungeonButton();
    /// Places the bobbing guide pointer: the guide button for the first mission, a buff button for a buff
    /// mission, the boss button for a boss mission; nothing while one is placed.
    void SetGuideMissionTargetPointer(BuffType buffType, MobType mobType, float maxPos, float minPos);
    /// Removes the pointer; a callback given while its routine runs is called one frame later.
    void DestoryGuideMissionTargetPointer(std::function<void()> afterStop = {});
    bool IsGuidePointerMoving() const { return guidePointerRoutine_.running(); }

    static constexpr const char* kAutoAttackKey = "ui_auto_attack";
    static constexpr const char* kCameraFollowOffKey = "ui_camera_follow_off";
    static constexpr const char* kHoldModeKey = "HoldMode";

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine VersionRoutine();
    engine::Routine TimePackageRoutine();
    engine::Routine StageAnnouncement();
    bool StageTextShown() const;
    void HotTimeHeld(bool down);
    /// The reward and time-package buttons, which hide while the more menu is open.
    void RefreshRewardButtons();
    static double LastCloseTowerPopupTimeStampMinute();
    /// The keyboard presses the buttons the player would tap.
    void KeyboardInput();

    engine::Routine EventButtonRoutine();
    engine::Routine GuidePointerRoutine(int turn, engine::Vector2 step, float maxPos, float minPos);
    engine::Routine DestoryGuideMissionTargetPointerAfter(std::function<void()> afterStop);
    /// The refresh of one event kind with a button of its own.
    void RefreshKindButton(EventButton& button, EVENT_TYPE type, Event_ID id, bool withStack);
    engine::RoutineHandle guidePointerRoutine_;

    static inline engine::Ref<UIViewMain> _instance;
    static inline std::function<double()> deviceClock_;
    engine::RoutineHandle announcement_;
    engine::RoutineHandle updateTime_;
};

/// The main screen on its canvas object ("Main Canvas"), laid out in one place.
UIViewMain& BuildUIViewMain(engine::SceneObject& canvas);

} // namespace game
