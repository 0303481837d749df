/*
 * Turns a typed chat line into a developer command, asks the server for it and applies the answer
 * on the device. The chat first tests the line for the command word, then parses it and runs the
 * result. The loading overlay goes up before the request, so every way out of the reply, refusal
 * included, has to take it down. Heart, gold, raid tickets and buffs are changed locally; gem and
 * feather fall through to a fresh read of the inventory.
 */
#include "game/ui/chat/ChatCommands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

#include "game/backend/DeveloperRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/SocialRequest.h"
#include "game/model/BuffManager.h"
#include "game/model/InventoryModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/Debug.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of non-ASCII text can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Runs of blanks give no empty words: "  /qa   gem " yields "/qa" and "gem". The clear after the
// move is needed because a moved-from string has no specified content.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char ch : text) {
        if (std::isspace(static_cast<unsigned char>(ch))) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kGrantWords{{
    {"heart", "heart"}, {"he", "heart"},  {"gold", "gold"}, {"go", "gold"},       {"raid", "raid"}, {"ra", "raid"},
    {"gem", "gem"},     {"ge", "gem"},    {"feather", "feather"}, {"fe", "feather"}, {"wing", "feather"}, {"buff", "buff"},
}};

void HideLoading() {
    if (OutgameController* controller = OutgameController::Instance()) controller->HideLoading();
}

void RefreshMenu() {
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

// What the device keeps, once the server agreed.
void Apply(const DeveloperCommand& command, const Json& reply) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!live || !inventory) return HideLoading();
    if (command.grant == "heart" || command.grant == "gold") {
        // A missing or unreadable factor counts as 1 and leaves the balance as it was.
        const std::optional<BigInteger> factor = BigInteger::Parse(social::Text(reply, "factor").value_or("1"));
        if (command.grant == "heart") {
            // Zero times any factor stays zero, so the balance is lifted to 1 first: 0 hearts with
            // factor 100 become 100.
            if (inventory->Heart < BigInteger(1)) inventory->Heart = BigInteger(1);
            inventory->Heart *= factor.value_or(BigInteger(1));
        } else {
            inventory->Gold *= factor.value_or(BigInteger(1));
        }
        RefreshMenu();
        return HideLoading();
    }
    if (command.grant == "buff") {
        if (OutgameRewards* rewards = OutgameRewards::Instance())
            for (BuffType buff : {BuffType::ATK, BuffType::GOLD, BuffType::SPEED}) rewards->ShowBuffAds_Finish(buff);
        return HideLoading();
    }
    if (command.grant == "raid") {
        const int64_t granted = social::Int(reply, "granted").value_or(0);
        // Added in 64 bits and capped, since a 32-bit sum could overflow: 2147483000 + 1000 is
        // stored as 2147483647.
        inventory->TicketRaid = static_cast<int32_t>(std::min<int64_t>(int64_t{inventory->TicketRaid} + granted, INT32_MAX));
        RefreshMenu();
        return HideLoading();
    }
    // the server's balances: read again
    live->GetInventory([] { HideLoading(); }, [] { HideLoading(); });
}

} // namespace

// Matches anywhere in the line, not just at its start.
bool HoldsDeveloperCommandWord(std::string_view text) { return Lower(text).find(kDeveloperCommandWord) != std::string::npos; }

// The first word is not compared, so callers test HoldsDeveloperCommandWord beforehand. Only the
// grant ignores case: "/qa GO max" gives gold with max, "/qa go MAX" gives none.
std::optional<DeveloperCommand> ParseDeveloperCommand(std::string_view text) {
    const std::vector<std::string> words = Words(text);
    if (words.size() < 2 || words.size() > 3) return std::nullopt;
    if (words.size() == 3 && words[2] != "max") return std::nullopt;
    const std::string grant = Lower(words[1]);
    for (const auto& [word, name] : kGrantWords)
        if (grant == word) return DeveloperCommand{std::string(name), words.size() == 3};
    return std::nullopt;
}

void RunDeveloperCommand(const DeveloperCommand& command) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    if (!live || !controller) return;
    controller->ShowLoading();
    // The reply comes after the caller's command may be gone, so the callback keeps its own copy.
    DeveloperRequests::DeveloperGrant(
        *live, command.grant, command.max, [command](const Json& reply) { Apply(command, reply); },
        [](const std::string& reason) {
            Debug::LogWarning("developer command refused: " + reason);
            HideLoading();
        });
}

} // namespace game
