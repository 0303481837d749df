/*
 * Builds and fills the rows of the guild rankings and of the recommended guilds. Build lays out
 * the columns shared by the ranking list and the viewer's own guild row, while CreateMember makes
 * a narrower variant without a master column. Each row is created once and shows its data after
 * UpdateEntity. The own-guild row puts a panel in front of the ranking when the viewer has no
 * guild, and a recommended guild's row is one large button that hands its guild id to the guild
 * popup.
 */
#include "game/ui/guild/ListItemGuildRanking.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/Format.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/guild/UIPopupGuild.h"
#include "game/ui/guild/UIPopupGuildSetting.h"

namespace game {

namespace ui = engine::ui;
using engine::SceneObject;
using namespace layout;

// ---- layout: a ranking row reads the place (or its medal), the guild, its master and its score from
// the left; a recommended guild's row its flag, place, name, required stage, members, private or public
// and APPLIED once applied to
namespace {

constexpr float kRankingHeight = 64;
constexpr float kRecommendedHeight = 76;
constexpr engine::Color kRow{0.2f, 0.2f, 0.26f, 1};

ui::Text& Cell(SceneObject& o, const char* name, float x, float width, float height, int font = 26) {
    return Label(name, &o, {width, height - 8}, {x, 0}, font, ui::TextAnchor::MiddleLeft);
}

void Shown(const engine::Ref<SceneObject>& o, bool shown) {
    if (SceneObject* object = o.get()) object->SetActive(shown);
}

} // namespace

// Ranks 1 to 3 map to entries 0 to 2; any other rank falls back to the first colour, so the index
// stays within the table.
engine::Color ListItemGuildRanking::MedalColor(int32_t rank) {
    static constexpr engine::Color kMedals[3] = {{1, 0.8f, 0.2f, 1}, {0.78f, 0.8f, 0.85f, 1}, {0.8f, 0.5f, 0.25f, 1}};
    return kMedals[rank >= 1 && rank <= 3 ? rank - 1 : 0];
}

// Columns are placed from the left edge with fixed widths, the score ending 1160 from it, so a
// narrower row would not hold them. With width 1200, left is -600 and the guild name, centred at
// -270, covers -480 to -60. The medal and the place share one spot because UpdateEntity shows just
// one of them.
void ListItemGuildRanking::Build(ListItemGuildRanking& row, SceneObject& o, float width) {
    const float left = -width / 2;
    ui::RectTransform& icon = Box("Rank Icon", &o, {44, 44}, {left + 50, 0});
    row.rankIcon = RefTo(Fill(icon, MedalColor(1)));
    row.rankText = RefTo(Label("Rank Text", &o, {90, kRankingHeight - 8}, {left + 50, 0}, 28));
    row.guildNameText = RefTo(Cell(o, "Text", left + 330, 420, kRankingHeight));
    row.guildMasterNameText = RefTo(Cell(o, "Master Name Text", left + 750, 380, kRankingHeight));
    row.statValueText = RefTo(Cell(o, "Score Text", left + 1060, 200, kRankingHeight));
}

ListItemGuildRanking& ListItemGuildRanking::Create(ui::RectTransform& list) {
    ui::RectTransform& rect = Box("Row", &list.gameObject(), {list.sizeDelta.x, kRankingHeight});
    Fill(rect, kRow);
    auto& row = rect.gameObject().AddComponent<ListItemGuildRanking>();
    Build(row, rect.gameObject(), list.sizeDelta.x);
    return row;
}

ListItemGuildRanking& ListItemGuildRanking::CreateMember(SceneObject& list, float width) {
    ui::RectTransform& rect = Box("Member Ranking Row", &list, {width, kRankingHeight});
    Fill(rect, kRow);
    SceneObject& o = rect.gameObject();
    auto& row = o.AddComponent<ListItemGuildRanking>();
    const float left = -width / 2;
    row.rankIcon = RefTo(Fill(Box("Rank Icon", &o, {44, 44}, {left + 50, 0}), MedalColor(1)));
    row.rankText = RefTo(Label("Rank Text", &o, {90, kRankingHeight - 8}, {left + 50, 0}, 28));
    // The name takes what the place column, the score and two gaps of 15 leave. For width 600 that
    // is 300: the name covers -200 to 100 and the score 115 to 285. The width must stay above 300
    // for the name to have any room.
    const float scoreWidth = 170, nameWidth = width - 100 - scoreWidth - 30;
    row.guildNameText = RefTo(Cell(o, "Name Text", left + 100 + nameWidth / 2, nameWidth, kRankingHeight));
    row.statValueText = RefTo(Cell(o, "Score Text", width / 2 - 15 - scoreWidth / 2, scoreWidth, kRankingHeight));
    row.statValueText->alignment = ui::TextAnchor::MiddleRight;
    return row;
}

// rank counts from 1 here. Places 1 to 3 show the medal and hide the number, -1 reads as a dash,
// and other values are printed as they are.
void ListItemGuildRanking::UpdateEntity(int32_t rank, int32_t statValue, const std::string& guildName,
                                        const std::string& guildMasterName) {
    const bool medal = rank >= 1 && rank <= 3;
    if (ui::Image* icon = rankIcon.get()) {
        icon->gameObject().SetActive(medal);
        if (medal) icon->color = MedalColor(rank);
    }
    if (ui::Text* text = rankText.get()) {
        text->gameObject().SetActive(!medal);
        text->SetText(rank == -1 ? "-" : std::to_string(rank));
    }
    SetLabel(guildNameText, guildName);
    SetLabel(guildMasterNameText, guildMasterName);
    SetLabel(statValueText, std::to_string(statValue));
}

ListItemMyGuildRanking& ListItemMyGuildRanking::CreateAt(SceneObject& parent, float width, float y) {
    ui::RectTransform& rect = Box("My Guild Ranking", &parent, {width, kRankingHeight}, {0, y});
    Fill(rect, kRow);
    auto& row = rect.gameObject().AddComponent<ListItemMyGuildRanking>();
    Build(row, rect.gameObject(), width);
    // Has the row's size and colour so that it can cover the whole ranking while the viewer has no
    // guild.
    ui::RectTransform& panel = Box("No Guild Panel", &rect.gameObject(), {width, kRankingHeight});
    Fill(panel, kRow);
    Label("Text", &panel.gameObject(), {width - 40, kRankingHeight - 8}, {}, 28).SetText(UiText("guild_no_guild"));
    row.noGuildPanel = RefTo(panel.gameObject());
    return row;
}

void ListItemMyGuildRanking::UpdateEntity(int32_t rank, int32_t statValue, const std::string& guildName,
                                          const std::string& guildMasterName, bool isJoinedGuild) {
    Shown(noGuildPanel, !isJoinedGuild);
    // Without a guild the labels keep their earlier texts behind the panel. The class name is
    // needed in the call: this five-argument overload hides the base one.
    if (isJoinedGuild) ListItemGuildRanking::UpdateEntity(rank, statValue, guildName, guildMasterName);
}

ListItemRecommendedGuild& ListItemRecommendedGuild::Create(ui::RectTransform& list) {
    const float width = list.sizeDelta.x, left = -width / 2;
    ui::RectTransform& rect = Box("Row", &list.gameObject(), {width, kRecommendedHeight});
    ui::Image& back = Fill(rect, kRow);
    SceneObject& o = rect.gameObject();
    auto& button = o.AddComponent<ui::Button>();
    // The background is the button's graphic, which makes the full row clickable; the flag and
    // labels below give up their raycasts so that they do not catch the pointer in its place.
    button.targetGraphic = engine::Ref<ui::Graphic>(back);
    auto& row = o.AddComponent<ListItemRecommendedGuild>();
    button.onClick.AddListener(row, [&row] { row.OnListItemClicked(); });
    row.guildFlagIcon = RefTo(Fill(Box("Flag Icon", &o, {56, 56}, {left + 35, 0}), GuildFlagColor(0)));
    row.guildFlagIcon->raycastTarget = false;
    row.guildRankingText = RefTo(Cell(o, "Ranking Text", left + 115, 70, kRecommendedHeight, 24));
    row.guildNameText = RefTo(Cell(o, "Text", left + 245, 180, kRecommendedHeight));
    row.needStageProgressText = RefTo(Cell(o, "Need Stage Text", left + 420, 170, kRecommendedHeight, 22));
    row.guildMemberInfoText = RefTo(Cell(o, "Member Info Text", left + 540, 64, kRecommendedHeight, 22));
    // Returns the label's object rather than its text, since UpdateEntity only switches the badges
    // on and off. PRIVATE and PUBLIC sit at the same x because exactly one of them is shown after
    // an update.
    auto badge = [&o, left](const char* name, float x, const std::string& text) {
        ui::Text& label = Cell(o, name, left + x, 90, kRecommendedHeight, 20);
        label.SetText(text);
        return RefTo(label.gameObject());
    };
    row.privateGuildBadge = badge("Private Badge", 620, "PRIVATE");
    row.publicGuildBadge = badge("Public Badge", 620, "PUBLIC");
    row.appliedPanel = badge("Applied Panel", 712, "APPLIED");
    // These names must match the ones given to the labels above: each lookup is used without a
    // check, so a label renamed in one place has to be renamed here too.
    for (const char* name : {"Ranking Text", "Text", "Need Stage Text", "Member Info Text", "Private Badge", "Public Badge",
                             "Applied Panel"})
        o.FindChild(name)->GetComponent<ui::Text>()->raycastTarget = false;
    return row;
}

// Unlike the ranking rows, guildRanking counts from 0: 0 reads "#1", 4 reads "#5", and -1 reads as
// a dash. The two unnamed parameters are not shown in the row. APPLIED appears when isAvailable is
// false.
void ListItemRecommendedGuild::UpdateEntity(const std::string& id, int32_t guildRanking, int32_t, int32_t guildFlagIndex,
                                            const std::string& guildName, const std::string&, int32_t needStageProgress,
                                            int32_t currentGuildMemberCount, int32_t maxGuildMemberCount, bool isPrivate,
                                            bool isAvailable) {
    guildId = id;
    if (ui::Image* flag = guildFlagIcon.get()) flag->color = GuildFlagColor(guildFlagIndex);
    SetLabel(guildRankingText, guildRanking == -1 ? std::string("-") : Format("#{0}", guildRanking + 1));
    SetLabel(guildNameText, guildName);
    SetLabel(needStageProgressText, Format("{0}: {1}", UiText("guild_need_stage_progress"), needStageProgress));
    SetLabel(guildMemberInfoText, Format("{0}/{1}", currentGuildMemberCount, maxGuildMemberCount));
    Shown(privateGuildBadge, isPrivate);
    Shown(publicGuildBadge, !isPrivate);
    Shown(appliedPanel, !isAvailable);
}

void ListItemRecommendedGuild::OnListItemClicked() {
    // The popup is looked up among the parents at each click; a row outside a guild popup ignores
    // it.
    if (UIPopupGuild* guild = gameObject().GetComponentInParent<UIPopupGuild>()) guild->OnRecommendedGuildSelected(guildId);
}

} // namespace game
