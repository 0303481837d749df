/*
 * Sets up the backend client and builds the requests it sends to the server's cloud functions. The
 * project type and platform choose the title id, which Awake hands to the library, so it has to
 * run before calls that depend on that id. Script requests come from MakeRequest, which may pin
 * them to a test revision; the log calls go through SendLog, which waits for no answer. The rest
 * reads the user, inventory and costume copies held by the one manager that Instance finds.
 */
#include "game/backend/ServerNetworkManager.h"

#include "engine/Scene.h"
#include "game/backend/BackendRequestManager.h"
#include "game/shell/ClientExceptionHandler.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/UIManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/InGameUtil.h"
#include "game/model/Growth.h"

namespace game {

// Searches the scene only when the cached reference yields nothing, then caches the result. The
// result can be null, so callers check it.
ServerNetworkManager* ServerNetworkManager::Instance() {
    if (auto* live = instance.get()) return live;
    instance = engine::Ref<ServerNetworkManager>(engine::FindObjectOfType<ServerNetworkManager>());
    return instance.get();
}

bool ServerNetworkManager::isQA() {
    const auto type = EditorControllerData().ProjectType;
    return type == ProjectType::DevServer_QA || type == ProjectType::LiveServer_Qa;
}

// Development projects are tested first, so the platform matters only for the others: DevServer_QA
// on Android gets the development title, LiveServer_Qa on Android gets the Android one. An empty
// result tells Awake to leave the library's title alone.
std::string ServerNetworkManager::EditionTitleId() {
    const auto project = EditorControllerData().ProjectType;
    if (project == ProjectType::DevServer_Dev || project == ProjectType::DevServer_QA)
        return DeploymentSettings::Text("BackendTitleIdDevelopment");
    switch (ApplicationEx::platform()) {
    case APP_PLATFORM::Android: return DeploymentSettings::Text("BackendTitleIdAndroid");
    case APP_PLATFORM::Windows: return DeploymentSettings::Text("BackendTitleIdWindows");
    case APP_PLATFORM::iOS: return DeploymentSettings::Text("BackendTitleIdIOS");
    case APP_PLATFORM::None: break;
    }
    return {};
}

void ServerNetworkManager::Awake() {
    // A live build of no platform keeps whatever title the library has (none by default).
    if (std::string title = EditionTitleId(); !title.empty()) BackendClient::Settings().TitleId = std::move(title);
}

// The split is by server, not by QA: LiveServer_Qa shares the live chat id although isQA is true
// for it.
std::string ServerNetworkManager::GetChatApplicationId() {
    const auto project = EditorControllerData().ProjectType;
    const bool live = project == ProjectType::LiveServer_Qa || project == ProjectType::LiveServer_Live;
    return DeploymentSettings::Text(live ? "ChatAppIdLive" : "ChatAppIdDevelopment");
}

// A revision of -1 means no pin. Any other value applies only to LiveServer_Qa; other projects
// send the request unchanged.
void ServerNetworkManager::DevRevisionCheck(ExecuteCloudScriptRequest& request) const {
    if (testingCloudScriptRevision != -1 && EditorControllerData().ProjectType == ProjectType::LiveServer_Qa)
        request.SpecificRevision = testingCloudScriptRevision;
}

ExecuteCloudScriptRequest ServerNetworkManager::MakeRequest(std::string functionName, std::optional<Json> argument,
                                                            std::optional<bool> playStream, bool pinRevision) const {
    ExecuteCloudScriptRequest request;
    request.FunctionName = std::move(functionName);
    request.FunctionParameter = std::move(argument);
    request.GeneratePlayStreamEvent = playStream;
    if (pinRevision) DevRevisionCheck(request);
    return request;
}

// Success means the backend answered. A missing or non-text token leaves ChatAuthKey empty and
// still calls onSuccess, so the key itself shows whether a token came.
void ServerNetworkManager::GetChatAuthToken(std::function<void()> onSuccess,
                                            std::function<void(const std::string&)> onFailure) {
    loginChainPhaseText = "Requesting Realtime Network Token";
    // every edition asks: the chat service takes a player only with a token the backend issued to them
    engine::Ref<ServerNetworkManager> self(*this);
    // The reply may arrive after this object is gone, so the callback holds a Ref and looks it up
    // again instead of using this. onSuccess runs either way.
    BackendClient::Call(
        "/Client/GetChatAuthToken", Json{{"ChatApplicationId", GetChatApplicationId()}},
        [self, onSuccess](const Json& data) {
            if (ServerNetworkManager* live = self.get()) {
                auto token = data.find("AuthToken");
                live->ChatAuthKey = token != data.end() && token->is_string() ? token->get<std::string>() : "";
            }
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            // The backend's message goes only to the log; the caller always receives the fixed
            // reason "network".
            Debug::LogError(error.message);
            if (onFailure) onFailure("network");
        });
}

void ServerNetworkManager::ShowLoading() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowCanvas("Loading Canvas");
}

void ServerNetworkManager::HideLoading() {
    if (UIManager* ui = UIManager::Instance()) ui->HideCanvas("Loading Canvas");
}

namespace {

// Both callbacks are null, so a reply is ignored. Only a refusal returned directly by the call is
// seen, and it is logged without reaching the caller.
void SendLog(const ServerNetworkManager& self, const char* function, Json argument) {
    // Log calls are never pinned to a revision.
    auto request = self.MakeRequest(function, std::move(argument), true, false);
    if (auto refused = BackendClient::DirectExecuteCloudScript(std::move(request), nullptr, nullptr))
        Debug::Log(std::string(function) + ": " + refused->message);
}

} // namespace

void ServerNetworkManager::GatchAchievementLog(const std::string& errLog) {
    SendLog(*this, "gatchAchievementLog", {{"errLog", errLog}});
}
void ServerNetworkManager::AchievementRewardLog(const std::string& logMsg) {
    SendLog(*this, "achievementRewardLog", {{"errLog", logMsg}});
}
// The data is the whole argument here, while the other log calls wrap theirs under a named key.
void ServerNetworkManager::BatchMergeLog(const Json& logDataList) { SendLog(*this, "leaveLogBatchMerge", logDataList); }
void ServerNetworkManager::UIPopupUpgradeLog(const Json& prvChangeData, const Json& aftChangeData) {
    SendLog(*this, "uiPopupUpgradeLog", {{"prvChangeData", prvChangeData}, {"aftChangeData", aftChangeData}});
}
void ServerNetworkManager::GuideMissionRewardLog(const std::string& logMessage) {
    SendLog(*this, "guideMissionRewardLog", {{"logMessage", logMessage}});
}
void ServerNetworkManager::PurchaseGoldBundleLog(const std::string& logMessage) {
    SendLog(*this, "purchaseGoldBundleLog", {{"logMessage", logMessage}});
}

void ServerNetworkManager::ReportReadFailure(const std::string& message) {
    ClientExceptionHandler::Instance()->SendLog(message, "ServerNetworkManager.JSON_DeserializeObject");
}

// This and the two lookups below return null both without a manager and when the manager holds no
// such model.
UserModel* ServerNetworkManager::LiveUser() {
    auto* live = Instance();
    return live ? live->User() : nullptr;
}

InventoryModel* ServerNetworkManager::LiveInventory() {
    auto* live = Instance();
    return live ? live->Inventory() : nullptr;
}

SettingModel* ServerNetworkManager::LiveSetting() {
    auto* live = Instance();
    return live ? live->Setting() : nullptr;
}

// Gems confirmed by the backend plus those not yet synced: 500 and 20 give 520. No inventory
// counts as 0. The sum is taken in 64 bits and narrowed once, by WrapInt32.
int32_t ServerNetworkManager::TotalGem() const {
    const int64_t confirmed = inventory ? inventory->Gem() : 0;
    return growth::WrapInt32(confirmed + UnsyncedGem);
}

// Returns a borrowed pointer into the owned list, so it must not outlive that entry. Null means
// the type has no list here or the item is not owned; empty entries are skipped.
CostumeInstanceModel* ServerNetworkManager::GetCostumeInstanceModel(COSTUMETYPE type, std::string_view itemId) const {
    const auto* list = type == COSTUMETYPE::Body     ? &ownedCostumeBodyList
                       : type == COSTUMETYPE::Weapon ? &ownedCostumeWeaponList
                                                     : nullptr;
    if (!list) return nullptr;
    for (const auto& costume : *list)
        if (costume && costume->ItemId == itemId) return costume.get();
    return nullptr;
}

// Refreshes the costume balance data even when there is no user, then rebuilds the user's buff
// totals from the owned lists. Totals are overwritten, not added to, so repeated calls do not pile
// up.
void ServerNetworkManager::GetInventory_Costume() {
    if (BalanceInfoManager* balance = BalanceInfoManager::Instance()) balance->CostumeData.Refresh();
    if (!user) return;
    // Starts at 1, leaving slot 0 untouched, and includes SKILLEX_3, so both buff arrays need at
    // least SKILLEX_3 + 1 slots. A buff kind numbered after SKILLEX_3 would need this bound moved.
    for (int t = 1; t <= static_cast<int>(COSTUME_BUFF::SKILLEX_3); ++t) {
        const auto i = static_cast<size_t>(t);
        user->CostumeBodyBuff[i] = InGameUtil::GetOwnedCostumesBuffTotalValue(&ownedCostumeBodyList, t);
        user->CostumeWeaponBuff[i] = InGameUtil::GetOwnedCostumesBuffTotalValue(&ownedCostumeWeaponList, t);
    }
}

} // namespace game
