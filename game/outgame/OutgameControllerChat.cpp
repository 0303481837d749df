// The chat actions of the out-of-battle controller (OutgameControllerGuild.h): the connection and the
// switch, the moderators' actions (the backend checks the right again; this check only spares a
// request) and every player's block list.
#include "engine/Prefs.h"
#include "game/backend/GuildRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/outgame/OutgameContinuation.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopup.h"

namespace game {

namespace {

using namespace outgame;
using Reasoned = std::function<void(const std::string&)>;

// The backend client when the player may use a moderator's action; none otherwise, silently.
ServerNetworkManager* Moderator() {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    return backend && backend->IsModerator() ? backend : nullptr;
}

// A popup that is gone counts as not shown, and so does one whose parent is inactive, even if its
// own object is switched on.
bool ChatPopupShown(const engine::Ref<UIPopup>& popup) {
    UIPopup* p = popup.get();
    return p && p->gameObject().activeInHierarchy();
}

// The alerts of the two ban actions: the known reason's own text, any other the flow's code.
Reasoned BanAlert(OutgameController& oc, const char* known, int code) {
    // The known reason is copied into a string because the alert may run long after the caller has
    // returned. With "ban_duplicate" known, that reason shows "message_ban_duplicate", while any
    // other shows "message_etc" with the code.
    return FailedBy(oc, [known = std::string(known), code](const std::string& reason) {
        if (reason == known) Alert("message_" + reason);
        else Alert("message_etc", code);
    });
}

std::string OverLimitText(int32_t limit) { return Format(UiText("message_ban_over_limit"), limit); }

} // namespace

// Connecting takes two steps, the token and then the connection, and a chat that is already
// connected skips both. Nothing is opened here.
void OutgameChat::ConnectChatService(OutgameController&) {
    ChatManager* chat = ChatManager::Instance();
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!chat || !backend || chat->IsConnected()) return;
    backend->GetChatAuthToken(
        [] {
            // The token arrives later, so the manager is looked up again and may be gone by then.
            if (ChatManager* c = ChatManager::Instance()) c->Connect();
        },
        nullptr);
}

void OutgameChat::ChatOn(OutgameController& oc) {
    // the panel the player closed stays closed until the chat button opens it
    if (!ChatPopupShown(oc.uiPopupChat) && !ClosedByPlayer())
        if (UIPopup* popup = oc.uiPopupChat.get()) popup->Open();
    // The button is lit even when the popup was left closed at the player's wish; it does not
    // mirror the popup's state.
    if (UIViewMain* view = UIViewMain::Instance()) view->SetChatButtonActive(true);
}

namespace {
constexpr const char* kChatClosedByPlayer = "chat_closed_by_player";
}

// With no stored value the answer is false, so a new player's chat is free to open.
bool OutgameChat::ClosedByPlayer() { return engine::Prefs::GetInt(kChatClosedByPlayer, 0) == 1; }

void OutgameChat::SetClosedByPlayer(bool closed) {
    // Skips the write to storage when nothing changes. For a player with no stored value, passing
    // false writes nothing either.
    if (ClosedByPlayer() == closed) return;
    engine::Prefs::SetInt(kChatClosedByPlayer, closed ? 1 : 0);
    engine::Prefs::Save();
}

// Chooses by state: a visible popup is closed and the chat disconnected, a connected chat without
// its popup only gets the popup back, and without a connection one is started. In the last case
// the popup stays closed here.
void OutgameChat::ChatOnOff(OutgameController& oc) {
    UIViewMain* view = UIViewMain::Instance();
    // Switched off for all three cases; only the branch that reopens the popup lights it again.
    if (view) view->SetChatButtonActive(false);
    ChatManager* chat = ChatManager::Instance();
    if (ChatPopupShown(oc.uiPopupChat)) {
        oc.uiPopupChat.get()->Close();
        if (chat) chat->Disconnect();
        return;
    }
    if (chat && chat->IsConnected()) {
        if (UIPopup* popup = oc.uiPopupChat.get()) popup->Open();
        if (view) view->SetChatButtonActive(true);
        return;
    }
    ConnectChatService(oc);
}

// Sends the player's recent chat lines along with the ban request. Someone who is no moderator
// gets neither overlay nor alert, and onSuccess is not called.
void OutgameChat::ReportChatViolenceUser(OutgameController& oc, const std::string& id, std::function<void()> onSuccess) {
    ServerNetworkManager* backend = Moderator();
    if (!backend) return;
    oc.ShowLoading();
    ChatManager* chat = ChatManager::Instance();
    // Without a chat manager a single line break stands in for the log. The null passed to
    // Succeeded fills the place where the block list names its cooldown field, so moderator
    // actions set none.
    ChatRequests::RequestChatBan(*backend, id, chat ? chat->GetPlayerRecentChatLog(id) : std::string("\n"),
                                 Succeeded(oc, nullptr, std::move(onSuccess)), BanAlert(oc, "ban_duplicate", 126));
}

// The counterpart of the ban, with the same steps. Here the expected refusal is a ban that does
// not exist, which gets its own text.
void OutgameChat::RequestReportCancel(OutgameController& oc, const std::string& id, std::function<void()> onSuccess) {
    ServerNetworkManager* backend = Moderator();
    if (!backend) return;
    oc.ShowLoading();
    ChatRequests::RequestChatBanCancel(*backend, id, Succeeded(oc, nullptr, std::move(onSuccess)),
                                       BanAlert(oc, "ban_not_exist", 127));
}

void OutgameChat::ShowChatLog(OutgameController& oc, const std::string& id) {
    ServerNetworkManager* backend = Moderator();
    if (!backend) return;
    oc.ShowLoading();
    // The handler is written out because the answer carries the log to display. The controller is
    // held by a reference that is checked first, since it may be gone when the log arrives.
    ChatRequests::RequestChatLog(
        *backend, id,
        [self = engine::Ref<OutgameController>(oc)](const std::string& log) {
            OutgameController* c = self.get();
            if (!c) return;
            c->HideLoading();
            c->ShowGenericInfo(log);
        },
        FailedWith(oc, "message_etc", 128));
}

void OutgameChat::AddChatBlockList(OutgameController& oc, const std::string& id, const std::string& nickname,
                                   std::function<void()> onSuccess) {
    // Adding and removing share TimeChatFunction, which is also handed to Succeeded, so one action
    // can hold back the other.
    if (oc.IsNetworkCooldown(oc.TimeChatFunction)) return;
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    // Before the settings are loaded, the limit is the default of a newly built SettingModel.
    const int32_t limit = backend->Setting() ? backend->Setting()->ChatBlockLimitCount : SettingModel().ChatBlockLimitCount;
    // An unloaded block list counts as empty, so the request goes out and the backend decides.
    const size_t blocked = backend->ChatBlockInfo() ? backend->ChatBlockInfo()->ChatBlockList.size() : 0;
    // With a limit of 50, the 50th entry is let through at 49 blocked and the next is refused at
    // 50. The cast keeps the comparison signed; compared as size_t, a negative limit would turn
    // into a huge one.
    if (static_cast<int64_t>(blocked) >= limit) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(OverLimitText(limit));
        return;
    }
    oc.ShowLoading();
    ChatRequests::AddChatBlock(*backend, id, nickname,
                               Succeeded(oc, &OutgameController::TimeChatFunction, std::move(onSuccess)),
                               FailedBy(oc, [limit](const std::string& reason) {
                                   // The backend can still refuse for the limit when the local
                                   // list was behind, and the player then sees the same text as
                                   // from the local check.
                                   if (reason == "ban_duplicate") Alert("message_ban_duplicate");
                                   else if (reason != "ban_over_limit") Alert("message_etc", 129);
                                   else if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(OverLimitText(limit));
                               }));
}

// Asks the backend only for an id that is on the loaded list; an unknown id, or a list not loaded
// yet, ends silently without overlay or request.
void OutgameChat::RemoveChatBlockList(OutgameController& oc, const std::string& id, std::function<void()> onSuccess) {
    if (oc.IsNetworkCooldown(oc.TimeChatFunction)) return;
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->ChatBlockInfo()) return;
    bool listed = false;
    for (const auto& entry : backend->ChatBlockInfo()->ChatBlockList)
        if (entry.Id == id) listed = true;
    if (!listed) return;
    oc.ShowLoading();
    ChatRequests::RemoveChatBlock(*backend, id, Succeeded(oc, &OutgameController::TimeChatFunction, std::move(onSuccess)),
                                  FailedWith(oc, "message_etc", 130));
}

// The announcement is an extra: without a chat manager it is dropped and nothing is queued for
// later. The same holds for the merge message.
void OutgameChat::SendSummonResultMessage(const std::string& itemId) {
    if (ChatManager* chat = ChatManager::Instance()) chat->SendChatSummonMessageToMain(itemId);
}

void OutgameChat::SendMergeResultMessage(const std::string& itemId) {
    if (ChatManager* chat = ChatManager::Instance()) chat->SendChatMergeMessageToMain(itemId);
}

} // namespace game
