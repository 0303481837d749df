// The only data that travels from one scene to the next: the opponent of an arena or tower battle, one
// flag and result set per battle mode, and the berserk gauge of the stage battle. It lives on the
// persistent "Managers" object, so the mode scene and the main scene find the same instance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/model/EnchantScrollRank.h"

namespace game {

class InventoryModel;
class UserModel;

class InterSceneManager : public engine::Behaviour {
public:
    /// Cached, else the first in the loaded scenes.
    static InterSceneManager* Instance();

    bool IsMoreGameShown = false;

    std::string OpponentName;
    std::string OpponentTitleNaming;
    int OpponentRank = 0;
    /// The opponent's records, read by the arena battle and the hero that plays the opponent.
    std::shared_ptr<UserModel> OpponentUserData;
    std::shared_ptr<InventoryModel> OpponentInventoryData;
    int OpponentBonusStat = 0;

    bool DidArenaBattle = false;
    bool DidArenaWin = false;

    bool DidRaidBattle = false;
    bool DidRaidWin = false;
    bool DidRaidDodge = false;
    bool DidRaidDodgeBecauseOfHost = false;
    int MyRaidRank = 0;
    int TotalRaidPlayMemberCount = 0;
    int RaidSkillUseCount = 0;

    bool DidGuildRaidBattle = false;
    int GuildRaidScore = 0;
    std::vector<std::string> GuildRaidParticipants;
    std::vector<int> GuildRaidParticipantScores;

    bool DidTowerBattle = false;
    bool DidTowerWin = false;

    bool DidRuneDungeonBattle = false;
    bool DidRuneDungeonWin = false;
    int PlayedRuneDungeonFloor = -1;

    bool DidPurgatoryBattle = false;
    bool DidPurgatoryWin = false;

    bool DidArenaOfFallenAngelBattle = false;
    bool DidQuitArenaOfFallenAngelBattle = false;
    int ArenaOfFallenAngelScore = 0;
    int ArenaOfFallenAngelScoreRank = 0;
    std::string ArenaOfFallenAngelDamage;

    // Rank colours of the ranking lists, from gold for the first down to grey for the rest.
    engine::Color To1RankColor{1.0f, 0.843f, 0.0f, 1};
    engine::Color To2RankColor{0.753f, 0.753f, 0.753f, 1};
    engine::Color To3RankColor{0.804f, 0.498f, 0.196f, 1};
    engine::Color To10RankColor{1.0f, 0.392f, 0.392f, 1};
    engine::Color To50RankColor{1.0f, 0.584f, 0.0f, 1};
    engine::Color To100RankColor{0.902f, 0.4f, 1.0f, 1};
    engine::Color To500RankColor{0.4f, 0.6f, 1.0f, 1};
    engine::Color To1000RankColor{0.0f, 0.8f, 0.8f, 1};
    engine::Color To5000RankColor{0.4f, 0.8f, 0.4f, 1};
    engine::Color To10000RankColor{0.8f, 0.8f, 0.6f, 1};
    engine::Color OtherRankColor{0.8f, 0.8f, 0.8f, 1};

    float BerserkPoint = 0;
    int GoodSummonCount = 0;

    /// The opponent of an arena battle, whose result the main scene reports on its return.
    void SetDataForArena(std::string name, std::string titleNaming, int rank, std::shared_ptr<UserModel> userData,
                         std::shared_ptr<InventoryModel> inventoryData, int bonusStat);
    /// The defender of a tower battle (no rank), not won yet; the arena's marks stay as they were.
    void SetDataForTower(std::string name, std::string titleNaming, std::shared_ptr<UserModel> userData,
                         std::shared_ptr<InventoryModel> inventoryData, int bonusStat);
    /// The raid argument is not used.
    void SetDataForRaid(bool isFullRaid);
    void SetDataForGuildRaid(bool isFullRaid);
    void SetDataForRuneDungeon(int floor);
    void SetDataForPurgatory();
    void SetDataForArenaOfFallenAngel(bool didQuit);

    /// "#" and six upper-case hexadecimal digits of the rank's colour.
    std::string GetColorForRank(int rank) const;
    /// The colour of an enchant-scroll rank as GetColorForRank writes it; empty for an unlisted rank.
    std::string GetColorForEnchantScroll(EnchantScrollRank rank) const;

    /// "#RRGGBB" of a colour: each channel clamped to [0, 1] and rounded to 0..255.
    static std::string ToHtmlStringRGB(const engine::Color& color);

private:
    void SetOpponent(std::string name, std::string titleNaming, int rank, std::shared_ptr<UserModel> userData,
                     std::shared_ptr<InventoryModel> inventoryData, int bonusStat);
};

} // namespace game
