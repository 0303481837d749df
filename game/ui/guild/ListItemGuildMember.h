// A member's row of the guild screen: role, name, stage, contribution, raid score and how long ago the
// member was last active beside the viewer; the master sees a cog on the other members' rows that opens
// KICK and TRANSFER, each asked in an alert first.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/Component.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemGuildMember : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> memberRoleText, lastLoginInfoText, stageProgressText, nameText, totalContributionText, raidScoreText;
    Ref<engine::SceneObject> buttonBackground, cogButton, kickButton, transferButton;
    std::string memberId, memeberName;
    bool isGuildMaster = false;
    bool isCogButtonOpened = false;

    const std::string& MemberId() const { return memberId; }
    void UpdateEntity(const std::string& id, const std::string& name, int32_t stageProgress, int32_t totalContribution,
                      int32_t raidScore, int32_t lastTimeStamp, bool isMaster);
    /// The last-active text and its colour index (0 to 3), against the viewer's own entry in the member
    /// list; member time stamps count hours.
    static std::pair<std::string, int> TimeConverter(int32_t lastTimeStamp, const int32_t* ownTimeStamp);
    void OnCogButtonClicked();
    /// Closes the cog menu when it is open.
    void OffCogButton();
    void OnKickButtonClicked();
    void OnTransferButtonClicked();

    /// A row under the member list, built and empty.
    static ListItemGuildMember& Create(engine::ui::RectTransform& list);
};

} // namespace game
