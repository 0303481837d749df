// The nickname rules of the out-of-battle controller: the Windows text filter, the forbidden words, the
// free first name and the automatic name.
#include <unicode/utf8.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "game/backend/PlayerName.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/NicknameRules.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/account/UIPopupNicknameCreate.h"

namespace game {

namespace {

// Checks a player name and sends it to the backend. A name given to CreateNickName must pass
// CheckText, which uses a word list loaded on first need and then kept; an automatic name goes out
// without that check. Both requests hold the controller through a Ref and test it again in the
// reply, since it may be gone by then. A duplicate is shown to the player in the first case and
// leads to a new draw in the second.
bool IsKoreanChineseOrJapanese(UChar32 c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x1112) || (c >= 0x3130 && c <= 0x3163) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3040 && c <= 0x30FC);
}

// True for an empty string too, since all_of holds when there is nothing to test.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

} // namespace

// Off Windows the text comes back untouched. On Windows a name made of A, one Hangul syllable and
// B is walked in steps of one, three and one bytes and comes back as AB.
std::string OutgameController::KJCFillter(const std::string& text) {
    if (ApplicationEx::platform() != APP_PLATFORM::Windows) return text;
    if (IsBlank(text)) return {};
    std::string kept;
    kept.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i past the character and sets c below zero for malformed bytes, so start
        // has to be saved first to know which bytes to copy.
        U8_NEXT(bytes, i, length, c);
        // broken bytes are kept as they came; the name check refuses them
        if (c >= 0 && IsKoreanChineseOrJapanese(c)) continue;
        kept.append(text, static_cast<size_t>(start), static_cast<size_t>(i - start));
    }
    return kept;
}

// A missing resource is parsed as empty text and that result is cached as well, so later calls
// neither load nor warn again while the cache stands.
const std::vector<std::string>& OutgameController::FilterList() {
    if (!filterLlist) {
        const std::optional<std::string> text = engine::Resources::LoadText(kFilterTextResource);
        if (!text) Debug::LogWarning(std::string("OutgameController: no word list ") + kFilterTextResource);
        filterLlist = nickname::ParseWordList(text ? *text : std::string());
    }
    return *filterLlist;
}

bool OutgameController::CheckText(const std::string& text) {
    return nickname::PassesWordRules(text, FilterList(), nickname::SpecialCaseData());
}

void OutgameController::CreateNickName(const std::string& newNickName, std::function<void()> onSuccess) {
    if (!CheckText(newNickName)) {
        ShowToastInOverFade(UiText("message_nickname_change_failed"), true);
        return;
    }
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    // Raised only after the early exits, because it is the reply handlers below that take it down.
    ShowLoading();
    engine::Ref<OutgameController> self(this);
    SetPlayerName(
        *live, newNickName, true,
        [self, onSuccess] {
            OutgameController* c = self.get();
            if (!c) return;
            c->HideLoading();
            c->RefreshMainScreen();
            if (UIPopupNicknameCreate* popup = c->uiPopupNicknameCreate.get();
                popup && popup->gameObject().activeInHierarchy())
                popup->Close();
            // Runs last, with the cover down and the popup closed; a refused name never gets here.
            if (onSuccess) onSuccess();
        },
        [self](bool isDuplicated) {
            OutgameController* c = self.get();
            if (!c) return;
            c->HideLoading();
            c->ShowToastInOverFade(UiText(isDuplicated ? "message_nickname_duplicated" : "message_nickname_change_failed"),
                                   true);
        });
}

// Joins the milliseconds since 14 December 2020 and the random number, both in hexadecimal: one
// second after that date with 0x100000 gives 3E8100000. An earlier clock counts as 0.
std::string OutgameController::AutoNickName(UtcTime now, int32_t random) {
    using namespace std::chrono;
    const auto from = sys_days{year{2020} / 12 / 14};
    const int64_t ms = std::max<int64_t>(0, duration_cast<milliseconds>(now - from).count());
    return Format("{0:X}{1:X}", ms, random);
}

void OutgameController::CreateAutoNickName() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    // from the system's random source, not the shared seeded one: seeded runs on one server must not all
    // draw the same name, and the battle's draws stay as they were
    std::random_device device;
    // Both ends are included and have six hexadecimal digits, so the last six characters of the
    // name are the random part.
    const auto random = std::uniform_int_distribution<int32_t>(0x100000, 0xFFFFFE)(device);
    const std::string name = AutoNickName(Timer::NowUTC(), random);
    engine::Ref<OutgameController> self(this);
    SetPlayerName(
        *live, name, true,
        [self] {
            if (OutgameController* c = self.get()) {
                c->RefreshMainScreen();
                c->StartBattle();
            }
        },
        [self](bool isDuplicated) {
            OutgameController* c = self.get();
            if (!c) return;
            // Starts over with a fresh time and a fresh random number instead of sending the
            // refused name again.
            if (isDuplicated) return c->CreateAutoNickName();
            if (UIManager* ui = UIManager::Instance())
                ui->ShowAlertLocalized("message_nickname_change_failed", [self] {
                    if (OutgameController* c = self.get()) c->OnQuit();
                });
        });
}

} // namespace game
