/*
 * Checks that a list row does not keep its record alive: once the owning list drops the record,
 * the row reports no item but still knows the id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/SceneObject.h"
#include "game/model/ClassModel.h"
#include "game/ui/list/ListItemBase.h"
#include "support/TestWorld.h"

namespace {

using namespace game;

struct ClassRow : ListItemBase {
    // A null record is bound under an empty id.
    void UpdateEntity(const std::shared_ptr<ClassModel>& record) { BindItem(record ? record->Id : "", record); }
};

class ListItemBaseTest : public testsupport::TestWorld {};

TEST_F(ListItemBaseTest, ARowWhoseRecordTheInventoryDroppedReadsAsNotOwned) {
    std::vector<std::shared_ptr<ClassModel>> classList{std::make_shared<ClassModel>(), std::make_shared<ClassModel>()};
    classList[0]->Id = "class_01";
    classList[1]->Id = "class_02";
    auto& row = engine::SceneObject::Create("row").AddComponent<ClassRow>();
    row.UpdateEntity(classList[0]);
    ASSERT_EQ(row.GetItemModel().get(), classList[0].get());
    EXPECT_EQ(row.Id(), "class_01");

    // The list held the last owning pointer. The second record moves into slot 0, yet the row must
    // not pick it up.
    classList.erase(classList.begin()); // merged away
    EXPECT_EQ(row.GetItemModel(), nullptr);
    EXPECT_EQ(row.Id(), "class_01");

    row.UpdateEntity(nullptr);
    EXPECT_EQ(row.GetItemModel(), nullptr);
}

} // namespace
