// The moderators' report screen: the players recently heard in chat, never the player, with the bans
// marked; and the bans in force.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/model/ChatBanInfoListModel.h"
#include "game/model/UserModel.h"
#include "game/ui/account/UIPopupReport.h"
#include "support/PopupWorld.h"

namespace {

using namespace game;

class ReportScreenTest : public testsupport::PopupWorld {
protected:
    // Collects the live rows in child order. Destroyed children may still be listed under the
    // parent, and children without a ListItemReport are no rows, so both are passed over; counting
    // raw children could give too many.
    static std::vector<ListItemReport*> Rows(const engine::Ref<engine::ui::RectTransform>& list) {
        std::vector<ListItemReport*> rows;
        for (auto& child : list->gameObject().children())
            if (child && !child->IsDestroyed())
                if (auto* row = child->GetComponent<ListItemReport>()) rows.push_back(row);
        return rows;
    }
};

TEST_F(ReportScreenTest, TheListsShowOtherPlayersWithTheirBansAndTheBansInForce) {
    auto& backend = engine::SceneObject::Create("Backend").AddComponent<ServerNetworkManager>();
    backend.user = std::make_shared<UserModel>();
    backend.user->PlayerId = "me";
    backend.chatBanInfo = std::make_shared<ChatBanInfoListModel>();
    // The banned id matches one of the chat players below, which is what marks that player's row
    // as banned.
    backend.chatBanInfo->BanList.push_back({});
    backend.chatBanInfo->BanList.back().Id = "rude";
    backend.chatBanInfo->BanList.back().BanTime = 1700000000;
    auto& chat = engine::SceneObject::Create("Managers").AddComponent<ChatManager>();
    // The player's own id is put among the recent players on purpose, so that two rows from three
    // entries prove it was left out.
    chat.RecentPlayers = {{"me", "Me"}, {"kind", "Kind One"}, {"rude", "Rude One"}};

    UIPopupReport& popup = BuildUIPopupReport(*popupCanvas);
    popup.OpenWithValues(0);
    Advance(0.3);
    auto users = Rows(popup.userListParentTransform);
    ASSERT_EQ(users.size(), 2u) << "the player's own id is never listed";
    EXPECT_EQ(users[0]->id, "kind");
    EXPECT_EQ(users[0]->nameText->text, "Kind One");
    EXPECT_FALSE(users[0]->isBanned);
    EXPECT_EQ(users[1]->id, "rude");
    EXPECT_TRUE(users[1]->isBanned);
    EXPECT_TRUE(popup.userListParentTransform->gameObject().activeInHierarchy());
    // Both lists are built under the same popup, and the chosen tab decides which of them is
    // active.
    EXPECT_FALSE(popup.banListParentTransform->gameObject().activeInHierarchy());

    popup.OnTabButtonClicked(1);
    Advance(0.1);
    auto bans = Rows(popup.banListParentTransform);
    ASSERT_EQ(bans.size(), 1u);
    EXPECT_EQ(bans[0]->id, "rude");
    // A ban row shows the ban's time as bare digits where a player row shows the name.
    EXPECT_EQ(bans[0]->nameText->text, "1700000000");
    EXPECT_EQ(popup.currentTabId, 1);

    // a refresh rebuilds rather than adds
    chat.RecentPlayers.erase("kind");
    // Selecting the tab fills its list again from the chat's current players. With "kind" erased
    // one row remains; adding to the old rows would have given three.
    popup.OnTabButtonClicked(0);
    Advance(0.1);
    EXPECT_EQ(Rows(popup.userListParentTransform).size(), 1u);
}

} // namespace
