/*
 * Records which battle was started and against whom, so that another scene can read it later, and
 * picks the text colours for ranks. The SetDataFor methods raise their mode's battle flag and
 * reset or store what belongs to it, so they must run before a new result is written. Arena and
 * tower share one set of opponent fields, so the later call replaces the earlier opponent. Both
 * colour getters choose from the same rank palette and end in ToHtmlStringRGB.
 */
#include "game/shell/InterSceneManager.h"

#include <algorithm>
#include <cmath>

#include "game/shell/MonoSingleton.h"
#include "game/shell/Numbers.h"

namespace game {

InterSceneManager* InterSceneManager::Instance() {
    return SceneInstance<InterSceneManager>::Instance();
}

// Strings and pointers are moved into the fields; the models are shared with whoever else holds
// them and stay alive at least until the next opponent is set. No battle flag changes here.
void InterSceneManager::SetOpponent(std::string name, std::string titleNaming, int rank,
                                    std::shared_ptr<UserModel> userData, std::shared_ptr<InventoryModel> inventoryData,
                                    int bonusStat) {
    OpponentName = std::move(name);
    OpponentTitleNaming = std::move(titleNaming);
    OpponentRank = rank;
    OpponentUserData = std::move(userData);
    OpponentInventoryData = std::move(inventoryData);
    OpponentBonusStat = bonusStat;
}

void InterSceneManager::SetDataForArena(std::string name, std::string titleNaming, int rank,
                                        std::shared_ptr<UserModel> userData, std::shared_ptr<InventoryModel> inventoryData,
                                        int bonusStat) {
    SetOpponent(std::move(name), std::move(titleNaming), rank, std::move(userData), std::move(inventoryData), bonusStat);
    DidArenaBattle = true;
    // Clearing the win keeps an earlier victory from being read as the result of this battle.
    DidArenaWin = false;
}

void InterSceneManager::SetDataForTower(std::string name, std::string titleNaming, std::shared_ptr<UserModel> userData,
                                        std::shared_ptr<InventoryModel> inventoryData, int bonusStat) {
    // The -1 marks an opponent without a rank and overwrites the rank of an earlier arena
    // opponent.
    SetOpponent(std::move(name), std::move(titleNaming), -1, std::move(userData), std::move(inventoryData), bonusStat);
    DidTowerBattle = true;
    DidTowerWin = false;
}

// Raid and guild raid exclude each other: each of the two setters clears the other's battle flag
// and zeroes the counters they share.
void InterSceneManager::SetDataForRaid(bool) {
    DidRaidBattle = true;
    DidRaidWin = false;
    MyRaidRank = 0;
    TotalRaidPlayMemberCount = 0;
    RaidSkillUseCount = 0;
    GuildRaidScore = 0;
    DidGuildRaidBattle = false;
}

void InterSceneManager::SetDataForGuildRaid(bool) {
    DidRaidBattle = false;
    DidRaidWin = false;
    MyRaidRank = 0;
    TotalRaidPlayMemberCount = 0;
    RaidSkillUseCount = 0;
    GuildRaidScore = 0;
    DidGuildRaidBattle = true;
}

void InterSceneManager::SetDataForRuneDungeon(int floor) {
    PlayedRuneDungeonFloor = floor;
    DidRuneDungeonBattle = true;
    DidRuneDungeonWin = false;
}

void InterSceneManager::SetDataForPurgatory() {
    DidPurgatoryBattle = true;
    DidPurgatoryWin = false;
}

// This mode has no win flag, only whether the player quit; score, score rank and damage are left
// untouched here.
void InterSceneManager::SetDataForArenaOfFallenAngel(bool didQuit) {
    DidArenaOfFallenAngelBattle = true;
    DidQuitArenaOfFallenAngelBattle = didQuit;
}

std::string InterSceneManager::ToHtmlStringRGB(const engine::Color& color) {
    static const char* digits = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {color.r, color.g, color.b}) {
        // NaN is caught first because std::clamp would hand it through. After the clamp the byte
        // lies in 0..255, which keeps both digit indexes within 0..15.
        float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
        // A green of 0.843 gives 214.965, rounded to 215, which is 13 * 16 + 7 and so "D7"; the
        // first rank's colour becomes "#FFD700". Alpha is not written.
        int byte = TruncateToInt32(RoundHalfEven(static_cast<double>(clamped) * 255.0));
        out += digits[byte / 16];
        out += digits[byte % 16];
    }
    return out;
}

std::string InterSceneManager::GetColorForRank(int rank) const {
    const engine::Color* color = &OtherRankColor;
    // Zero must be tested before "rank < 2", which would otherwise give it the first rank's
    // colour. The bounds rise and include their upper end, so 10 takes To10RankColor and 11
    // To50RankColor; above 10000 the initial OtherRankColor stays.
    if (rank == 0)
        color = &OtherRankColor;
    else if (rank < 2)
        color = &To1RankColor;
    else if (rank == 2)
        color = &To2RankColor;
    else if (rank == 3)
        color = &To3RankColor;
    else if (rank <= 10)
        color = &To10RankColor;
    else if (rank <= 50)
        color = &To50RankColor;
    else if (rank <= 100)
        color = &To100RankColor;
    else if (rank <= 500)
        color = &To500RankColor;
    else if (rank <= 1000)
        color = &To1000RankColor;
    else if (rank <= 5000)
        color = &To5000RankColor;
    else if (rank <= 10000)
        color = &To10000RankColor;
    return ToHtmlStringRGB(*color);
}

// Scroll ranks borrow the ranking palette, from To10000RankColor for X up to To1RankColor for
// Myth25, so recolouring a ranking tier recolours its scroll as well. To10RankColor and
// To50RankColor are not used here.
std::string InterSceneManager::GetColorForEnchantScroll(EnchantScrollRank rank) const {
    switch (rank) {
    case EnchantScrollRank::X:
        return ToHtmlStringRGB(To10000RankColor);
    case EnchantScrollRank::Y:
        return ToHtmlStringRGB(To5000RankColor);
    case EnchantScrollRank::Z:
        return ToHtmlStringRGB(To1000RankColor);
    case EnchantScrollRank::Myth5:
        return ToHtmlStringRGB(To500RankColor);
    case EnchantScrollRank::Myth10:
        return ToHtmlStringRGB(To100RankColor);
    case EnchantScrollRank::Myth15:
        return ToHtmlStringRGB(To3RankColor);
    case EnchantScrollRank::Myth20:
        return ToHtmlStringRGB(To2RankColor);
    case EnchantScrollRank::Myth25:
        return ToHtmlStringRGB(To1RankColor);
    }
    return {};
}

} // namespace game
