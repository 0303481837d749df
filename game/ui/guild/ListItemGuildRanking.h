// The guild screen's rows of guilds: a place in the guild ranking (a medal for the first three), the
// player's own guild's place above the ranking, and a guild to join among the recommended, which a tap
// selects.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemGuildRanking : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> rankText, guildNameText, guildMasterNameText, statValueText;
    Ref<engine::ui::Image> rankIcon;

    /// Rank -1 reads "-", 1 to 3 show their medal, any other its number.
    void UpdateEntity(int32_t rank, int32_t statValue, const std::string& guildName, const std::string& guildMasterName);
    /// The medal colour of places 1 to 3.
    static engine::Color MedalColor(int32_t rank);

    static ListItemGuildRanking& Create(engine::ui::RectTransform& list);
    /// The guild raid tab's row of a member, `width` wide: the place (or medal), the name and the raid
    /// score; it has one name cell, which the guild's and the master's name both write.
    static ListItemGuildRanking& CreateMember(engine::SceneObject& list, float width);

protected:
    /// The row's cells on an object of the list's width.
    static void Build(ListItemGuildRanking& row, engine::SceneObject& o, float width);
};

class ListItemMyGuildRanking : public ListItemGuildRanking {
public:
    Ref<engine::SceneObject> noGuildPanel;

    /// Without a guild only the no-guild panel shows.
    void UpdateEntity(int32_t rank, int32_t statValue, const std::string& guildName, const std::string& guildMasterName,
                      bool isJoinedGuild);

    /// The row at `position` under `parent`.
    static ListItemMyGuildRanking& CreateAt(engine::SceneObject& parent, float width, float y);
};

class ListItemRecommendedGuild : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Image> guildFlagIcon;
    Ref<engine::ui::Text> guildRankingText, guildNameText, needStageProgressText, guildMemberInfoText;
    Ref<engine::SceneObject> privateGuildBadge, publicGuildBadge, appliedPanel;
    std::string guildId;

    /// The ranking counts from 0 here; the level is not shown.
    void UpdateEntity(const std::string& id, int32_t guildRanking, int32_t guildLevel, int32_t guildFlagIndex,
                      const std::string& guildName, const std::string& guildNotice, int32_t needStageProgress,
                      int32_t currentGuildMemberCount, int32_t maxGuildMemberCount, bool isPrivate, bool isAvailable);
    /// Selects the guild on the open guild screen.
    void OnListItemClicked();

    static ListItemRecommendedGuild& Create(engine::ui::RectTransform& list);
};

} // namespace game
