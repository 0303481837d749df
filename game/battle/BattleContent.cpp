/*
 * Builds the battle's figures, gear, maps, effects and sounds in code, from simple shapes and
 * small tables of sizes, colours and clip lengths. RegisterBattleContent hands the engine a
 * builder for each template path and map scene; nothing is built until a path is instantiated or a
 * map loaded, and most families ask the balance tables at that moment whether an id exists. The
 * SetUp functions then fit a hero, mob or raid boss object with the agent, effects and audio
 * sources its animation component points to. Registration has to come before the first
 * instantiation, including the one in SetUpRaidBossVisuals.
 */
#include "game/battle/BattleContent.h"

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Camera.h"
#include "game/battle/GroundLayer.h"
#include "engine/WorldShape.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/RaidBossAnimation.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/SpawnPositions.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/Format.h"

namespace game {

namespace {

using engine::Color;
using engine::Resources;
using engine::SceneObject;
using engine::Vector3;
using engine::WorldShape;

// --- model looks: one row per kind of animated model

struct ModelLook {
    WorldShape::Kind shape;
    Color colour;
    float size;   // world units
    float height; // of the body's centre ("fx_center") above the feet
    // True makes BuildModel add the "weapon_r" hand with a weapon mesh carrying a WeaponVisual;
    // figures with false have neither node.
    bool holdsWeapon;
    // clip lengths in seconds at speed 1
    float idle, run, attack, die, skill1, skill2, skill3;
};

//                                  shape                   colour                     size   height weapon
//                                  idle  run   attack die   sk1   sk2   sk3
constexpr ModelLook kHeroLook{
    WorldShape::Kind::Box, {0.25f, 0.45f, 0.95f}, 0.5f, 1.0f, true, 1.0f, 0.6f, 0.5f, 1.2f, 1.0f, 0.7f, 1.6f};
// Size, height and clip lengths equal the hero's, so changing into a costume alters the colour but
// not the timing of attacks and skills. Keep the two rows in step.
constexpr ModelLook kCostumeLook{
    WorldShape::Kind::Box, {0.6f, 0.4f, 0.95f}, 0.5f, 1.0f, true, 1.0f, 0.6f, 0.5f, 1.2f, 1.0f, 0.7f, 1.6f};
constexpr ModelLook kMonsterLook{
    WorldShape::Kind::Disc, {0.9f, 0.25f, 0.2f}, 0.6f, 0.8f, false, 1.2f, 0.7f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f};
// The rune-dungeon monster is a slightly larger monster in orange with the same clip lengths;
// RegisterModels chooses this row by the id alone.
constexpr ModelLook kRuneMobLook{WorldShape::Kind::Disc,
                                 {0.95f, 0.55f, 0.15f},
                                 0.7f,
                                 0.9f,
                                 false,
                                 1.2f,
                                 0.7f,
                                 0.9f,
                                 1.0f,
                                 1.0f,
                                 1.0f,
                                 1.0f};
constexpr ModelLook kMercenaryLook{WorldShape::Kind::Diamond,
                                   {0.3f, 0.8f, 0.35f},
                                   0.45f,
                                   1.0f,
                                   false,
                                   1.0f,
                                   0.6f,
                                   0.6f,
                                   1.0f,
                                   1.0f,
                                   1.0f,
                                   1.0f};
// The echo is a clone of the hero: the hero's shape and clips, in a ghostly shade.
constexpr ModelLook kEchoLook{
    WorldShape::Kind::Box, {0.55f, 0.85f, 1.0f, 0.6f}, 0.5f, 1.0f, true, 1.0f, 0.6f, 0.5f, 1.2f, 1.0f, 0.7f, 1.6f};
constexpr ModelLook kPetLook{
    WorldShape::Kind::Disc, {0.3f, 0.8f, 0.8f}, 0.3f, 0.6f, false, 1.0f, 0.5f, 0.5f, 0.8f, 0.8f, 0.8f, 0.8f};

// The bosses of the fallen-angel arena and the raids: larger figures of their own colour.
constexpr ModelLook kMichaelLook{
    WorldShape::Kind::Diamond, {0.95f, 0.9f, 0.6f}, 1.6f, 2.2f, false, 1.5f, 0.8f, 1.2f, 1.5f, 1.0f, 1.0f, 1.0f};
constexpr ModelLook kUrielLook{
    WorldShape::Kind::Diamond, {0.85f, 0.35f, 0.3f}, 1.8f, 2.4f, false, 1.5f, 0.8f, 1.2f, 1.5f, 1.0f, 1.0f, 1.0f};
constexpr ModelLook kSoldierLook{
    WorldShape::Kind::Box, {0.6f, 0.25f, 0.25f}, 0.55f, 1.0f, false, 1.0f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f};
// The death clip lasts 2.5 seconds, as long as the death sound registered in SetUpRaidBossVisuals;
// change them together.
constexpr ModelLook kRaidBossLook{
    WorldShape::Kind::Disc, {0.45f, 0.2f, 0.55f}, 3.0f, 3.0f, false, 2.0f, 1.0f, 1.6f, 2.5f, 1.0f, 1.0f, 1.0f};

// Used as it stands for the weapon in the hand, while the costume weapon, orb and aura colours
// below pass through Shade and so vary with the id.
const Color kWeaponColour{0.75f, 0.75f, 0.8f};
const Color kCostumeWeaponColour{0.95f, 0.8f, 0.3f};
const Color kOrbColour{0.4f, 0.9f, 1.0f};
const Color kAuraColour{1.0f, 0.85f, 0.3f, 0.45f};

// The number an id ends with ("monster_03" is 3); 0 without one.
int TrailingNumber(std::string_view id) {
    // Walks back from the end over the digits, so "monster_03" stops at the underscore and numbers
    // earlier in the id are ignored.
    size_t start = id.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(id[start - 1])))
        --start;
    // At most six digits are read, counted from the first of the trailing run, which keeps the
    // result at 999999 or less and so inside an int.
    int n = 0;
    for (size_t i = start; i < id.size() && i < start + 6; ++i)
        n = n * 10 + (id[i] - '0');
    return n;
}

// Members of one family told apart: a lighter or darker shade per id.
Color Shade(Color base, std::string_view id) {
    // Four shades repeat: remainders 0 to 3 give 0.7, 0.85, 1.0 and 1.15. "monster_03" gets 1.15,
    // which would lift a red of 0.9 to 1.035 and is capped at 1. Ids 1 and 5 look alike, and an id
    // without a number gets the darkest shade. Alpha is left alone, so the echo and the auras stay
    // translucent.
    const float f = 0.7f + 0.15f * static_cast<float>(TrailingNumber(id) % 4);
    auto c = [f](float v) { return std::min(1.0f, v * f); };
    return {c(base.r), c(base.g), c(base.b), base.a};
}

// Builds one controller per look on first use and shares it among all models of that look. The key
// is the address of the look, so callers must pass the constants above; a temporary copy would get
// an entry of its own and leave a dangling key behind.
std::shared_ptr<const engine::AnimatorController> ControllerFor(const ModelLook& look) {
    static std::map<const ModelLook*, std::shared_ptr<const engine::AnimatorController>> controllers;
    auto& controller = controllers[&look];
    if (!controller) {
        using engine::AnimatorState;
        // Every look gets the same seven states, whatever the figure can do, so code may fire
        // these triggers on any model. Attack and the skills fall back to Idle by themselves; Die
        // names no next state. The trigger names, including the space in "Skill 1", must match
        // what the animation components fire.
        controller = std::make_shared<engine::AnimatorController>(
            "Idle", std::vector<AnimatorState>{
                        AnimatorState::Clip("Idle", look.idle).Looping().OnTrigger("Idle"),
                        AnimatorState::Clip("Run", look.run).Looping().OnTrigger("Run"),
                        AnimatorState::Clip("Attack", look.attack).OnTrigger("Attack").Then("Idle"),
                        AnimatorState::Clip("Die", look.die).OnTrigger("Die"),
                        AnimatorState::Clip("Skill 1", look.skill1).OnTrigger("Skill 1").Then("Idle"),
                        AnimatorState::Clip("Skill 2", look.skill2).OnTrigger("Skill 2").Then("Idle"),
                        AnimatorState::Clip("Skill 3", look.skill3).OnTrigger("Skill 3").Then("Idle"),
                    });
    }
    return controller;
}

// Returns the new shape so that a caller can set more on it, as BuildMap does to mark the ground.
WorldShape& AddShape(SceneObject& object, WorldShape::Kind kind, Color colour, float size, float height) {
    auto& shape = object.AddComponent<WorldShape>();
    shape.kind = kind;
    shape.colour = colour;
    shape.size = size;
    shape.height = height;
    return shape;
}

// An animated model: the body, its "fx_center" and, for characters, the weapon in the "weapon_r" hand.
SceneObject& BuildModel(const ModelLook& look, std::string_view id) {
    // The object is named after the id, and the same id decides its shade below.
    auto& root = SceneObject::Create(std::string(id));
    root.AddComponent<engine::Animator>().SetController(ControllerFor(look));
    AddShape(root, look.shape, Shade(look.colour, id), look.size, look.height);
    SceneObject::Create("fx_center", &root).transform().SetLocalPosition({0, look.height, 0});
    if (look.holdsWeapon) {
        auto& hand = SceneObject::Create("weapon_r", &root);
        // The hand hangs at nine tenths of the body centre's height, to one side and a little
        // forward: 0.9 for a hero whose centre is at 1.0.
        hand.transform().SetLocalPosition({0.45f, look.height * 0.9f, 0.2f});
        auto& mesh = SceneObject::Create("weapon", &hand);
        mesh.AddComponent<WeaponVisual>();
        AddShape(mesh, WorldShape::Kind::Mark, kWeaponColour, 0.25f, 0);
    }
    return root;
}

// A single-shape model for gear without animation, shaded by id like the bodies.
SceneObject& BuildMark(std::string_view id, Color colour, float size, Vector3 localPosition) {
    auto& root = SceneObject::Create(std::string(id));
    root.transform().SetLocalPosition(localPosition);
    AddShape(root, WorldShape::Kind::Mark, Shade(colour, id), size, 0);
    return root;
}

// --- which ids the loaded tables know

const BalanceInfoManager* Balance() {
    return BalanceInfoManager::Instance();
}

// "Class_01" names the row "class_01": the folders write ids with a capital first letter.
std::string LowerFirst(std::string_view id) {
    // Only the first letter changes, so "Class_01" becomes "class_01" and capitals further on
    // survive. An empty id stays empty.
    std::string lowered(id);
    if (!lowered.empty())
        lowered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[0])));
    return lowered;
}

// The id is tried as written first and with a lowered first letter second, so either spelling
// finds the row.
template <class T> bool HasId(const BalanceTable<T>& table, std::string_view id) {
    return table.FindById(id) != nullptr || table.FindById(LowerFirst(id)) != nullptr;
}

// Compares the item id exactly as written; unlike HasId there is no second try with a lowered
// first letter.
template <class T> bool HasItemId(const BalanceTable<T>& table, std::string_view id) {
    return table.FindFirst([id](const T& row) { return row.ItemId == id; }) != nullptr;
}

// Ids that stand in the code rather than in a table: the rune-dungeon monster and the purgatory fallback.
constexpr std::string_view kRuneMobId = "RuneMob_01";
constexpr std::string_view kFallbackPetId = "Pet_03";

bool IsMonsterId(std::string_view id) {
    // Answered before the tables are consulted, so the rune-dungeon monster exists even while no
    // balance data is loaded.
    if (id == kRuneMobId) return true;
    const auto* b = Balance();
    // Purgatory bosses share the monsters' folder but are listed by stage, hence the second
    // search, which matches the id exactly.
    return b && (HasId(b->MonsterInfoList, id) || b->PurgatoryStageInfo.FindFirst([id](const auto& row) {
               return row.BossId == id;
           }) != nullptr);
}

void RegisterModels() {
    using Members = engine::TemplateFamilyMembers;
    // Wraps a table check so that it fetches the balance data anew on every question. Registration
    // may therefore run before the tables are loaded; until then these families know no id.
    auto withBalance = [](auto has) -> Members {
        return [has](std::string_view id) {
            const auto* b = Balance();
            return b && has(*b, id);
        };
    };
    // A family is a path prefix, a test for the ids under it and a builder that receives the id:
    // "Heroes/Visuals/Class_01" is tested and built as "Class_01".
    Resources::RegisterTemplateFamily(
        "Heroes/Visuals/",
        withBalance([](const BalanceInfoManager& b, auto id) { return HasId(b.ClassInfoList, id); }),
        [](std::string_view id) -> SceneObject& { return BuildModel(kHeroLook, id); });
    Resources::RegisterTemplateFamily(
        "CostumeBody/Visuals/", withBalance([](const BalanceInfoManager& b, auto id) {
            return HasItemId(b.CostumeData.CostumeBody, id);
        }),
        [](std::string_view id) -> SceneObject& { return BuildModel(kCostumeLook, id); });
    // Goes in without withBalance because IsMonsterId copes with missing tables itself and must
    // accept the rune monster without them.
    Resources::RegisterTemplateFamily("Mobs/Visuals/", IsMonsterId, [](std::string_view id) -> SceneObject& {
        return BuildModel(id == kRuneMobId ? kRuneMobLook : kMonsterLook, id);
    });
    Resources::RegisterTemplateFamily(
        "Mercenaries/Visuals/",
        withBalance([](const BalanceInfoManager& b, auto id) { return HasId(b.MercenaryInfoList, id); }),
        [](std::string_view id) -> SceneObject& { return BuildModel(kMercenaryLook, id); });
    Resources::RegisterTemplateFamily(
        "Echo/Visuals/",
        withBalance([](const BalanceInfoManager& b, auto id) { return HasId(b.EchoInfoList, id); }),
        [](std::string_view id) -> SceneObject& { return BuildModel(kEchoLook, id); });
    Resources::RegisterTemplateFamily(
        "Pets/Visuals/",
        [](std::string_view id) {
            const auto* b = Balance();
            // The fallback pet is accepted even without tables, so there is a pet to show when no
            // row can be found.
            return id == kFallbackPetId || (b && HasId(b->PetInfoList, id));
        },
        [](std::string_view id) -> SceneObject& { return BuildModel(kPetLook, id); });

    // Gear. A weapon's look is a texture on the hand's mesh: its template only says that it exists.
    Resources::RegisterTemplateFamily(
        "Weapons/Visuals/",
        withBalance([](const BalanceInfoManager& b, auto id) { return HasId(b.WeaponInfoList, id); }),
        [](std::string_view id) -> SceneObject& { return SceneObject::Create(std::string(id)); });
    Resources::RegisterTemplateFamily("CostumeWeapon/Visuals/",
                                      withBalance([](const BalanceInfoManager& b, auto id) {
                                          return HasItemId(b.CostumeData.CostumeWeapon, id);
                                      }),
                                      [](std::string_view id) -> SceneObject& {
                                          return BuildMark(id, kCostumeWeaponColour, 0.35f, {0, 0.3f, 0});
                                      });
    Resources::RegisterTemplateFamily(
        "Orbs/Visuals/",
        withBalance([](const BalanceInfoManager& b, auto id) { return HasId(b.OrbInfo, id); }),
        [](std::string_view id) -> SceneObject& { return BuildMark(id, kOrbColour, 0.2f, Vector3::zero()); });
    Resources::RegisterTemplateFamily(
        "Auras/Model/",
        withBalance([](const BalanceInfoManager& b, auto id) { return HasItemId(b.AuraBalanceInfo, id); }),
        [](std::string_view id) -> SceneObject& {
            // Not a BuildMark: the aura is a flat ring just above the ground, drawn around the
            // feet.
            auto& aura = SceneObject::Create(std::string(id));
            AddShape(aura, WorldShape::Kind::Ring, Shade(kAuraColour, id), 1.1f, 0.05f);
            return aura;
        });

    // Bosses of the side modes, one figure each; the raid scenes show one raid boss per boss slot.
    for (const auto& [path, look] : {std::pair{"Bosses/Michael", &kMichaelLook}, std::pair{"Bosses/Uriel", &kUrielLook},
                                     std::pair{"Bosses/SoldierOfUriel", &kSoldierLook},
                                     std::pair{"Bosses/RaidBoss", &kRaidBossLook}}) {
        // Drops the folder, so "Bosses/Michael" builds an object called "Michael". These names end
        // in no digit, so Shade darkens each boss colour to 0.7 of its row.
        const std::string id = std::string(path).substr(std::string_view("Bosses/").size());
        // A named copy: structured bindings cannot be captured before clang 16.
        const auto* bossLook = look;
        // The builder runs long after the loop, so it holds its own copy of the id and a pointer
        // to a look that lives as long as the program.
        Resources::RegisterTemplate(path, [bossLook, id]() -> SceneObject& { return BuildModel(*bossLook, id); });
    }

    // Mounts: the costume weapon sits on the root's first child; the orb circles on its mount.
    Resources::RegisterTemplate("CostumeWeapon/costumeWeaponRoot", []() -> SceneObject& {
        // The "mount" has to stay the first child, because that is where the weapon is attached.
        auto& root = SceneObject::Create("costumeWeaponRoot");
        SceneObject::Create("mount", &root);
        return root;
    });
    Resources::RegisterTemplate("Orbs/OrbRoot", []() -> SceneObject& {
        auto& root = SceneObject::Create("OrbRoot");
        root.AddComponent<OrbVisual>();
        return root;
    });
}

// --- stage maps

struct MapLayout {
    Color floor;
    float radius; // of the ring of spawn points
    int points;   // spawn points on the ring
    float turn;   // degrees the ring is turned by
};

// One row per stage map, the row number being the map's index. A row too many does not compile,
// but a missing one would be filled with zeros and give a map without spawn points, so extend this
// together with kStageMapCount.
constexpr MapLayout kMaps[kStageMapCount]{
    {{0.2f, 0.32f, 0.2f}, 14, 8, 0},     // meadow
    {{0.42f, 0.37f, 0.24f}, 16, 9, 10},  // desert
    {{0.55f, 0.6f, 0.66f}, 18, 10, 20},  // snowfield
    {{0.38f, 0.17f, 0.12f}, 20, 11, 5},  // volcano
    {{0.18f, 0.28f, 0.26f}, 22, 12, 15}, // swamp
    {{0.17f, 0.17f, 0.28f}, 24, 10, 25}, // night realm
};

// Builds one map scene: a root, the ground and a ring of spawn points. The index must lie from 0
// to kStageMapCount - 1, as it is used on the table directly.
void BuildMap(int index) {
    const MapLayout& layout = kMaps[index];
    auto& map = SceneObject::Create(Format("Map_{0:00}", index));
    auto& ground = SceneObject::Create("Ground", &map);
    // The floor reaches 8 units beyond the spawn ring, so actors appearing on the ring have ground
    // on all sides: a ring of 14 gives a disc of 22 and a slab 44 wide.
    AddShape(ground, WorldShape::Kind::Disc, layout.floor, layout.radius + 8, 0).SetGround(true);
    // a thin slab over the floor's square takes the ground touches; the hero never walks off the disc
    auto& floor = ground.AddComponent<engine::BoxCollider>();
    floor.size = {2 * (layout.radius + 8), 0.02f, 2 * (layout.radius + 8)};
    floor.layer = kGroundLayer;
    auto& holder = SceneObject::Create("SpawnPositions", &map);
    auto& spawns = holder.AddComponent<SpawnPositions>();
    for (int i = 0; i < layout.points; ++i) {
        // Spreads the points evenly, starting at the row's turn: the desert's 9 points lie 40
        // degrees apart, at 10, 50, 90 and so on up to 330.
        const float degrees =
            layout.turn + 360.0f * static_cast<float>(i) / static_cast<float>(layout.points);
        const float a = degrees * std::numbers::pi_v<float> / 180;
        // Points are numbered from 1 while the maps count from 0.
        auto& point = SceneObject::Create(Format("SpawnPoint_{0:00}", i + 1), &holder);
        point.transform().SetPosition({layout.radius * std::cos(a), 0, layout.radius * std::sin(a)});
        spawns.SpawnPositionList.push_back(&point);
    }
}

// --- effects and sounds of the actors

std::vector<std::shared_ptr<const engine::AudioClip>> Clips(std::string_view stem, int count, float seconds) {
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (int i = 1; i <= count; ++i)
        clips.push_back(engine::AudioClip::Register(Format("{0}_{1:00}", stem, i), seconds));
    return clips;
}

// Adds a child node with a particle system whose particles live half as long as the effect lasts.
// The position is relative to the parent, so the effect moves and turns with the actor.
engine::ParticleSystem& AddEffect(SceneObject& parent, std::string name, float seconds,
                                  Vector3 localPosition) {
    auto& node = SceneObject::Create(std::move(name), &parent);
    node.transform().SetLocalPosition(localPosition);
    auto& effect = node.AddComponent<engine::ParticleSystem>();
    effect.duration = seconds;
    effect.startLifetime = seconds * 0.5f;
    return effect;
}

// Reuses an agent the object already carries, so that an actor never ends up with two of them
// steering it.
engine::NavAgent& AgentOf(SceneObject& object) {
    if (auto* agent = object.GetComponent<engine::NavAgent>()) return *agent;
    return object.AddComponent<engine::NavAgent>();
}

// Enough normal-attack effects for every weapon number; higher numbers use the last.
constexpr int kWeaponEffectCount = 10;

struct SkillEffectRow {
    const char* name;
    float seconds;
    Vector3 at;
};
// The order is the index in the hero's skillAttackEffectList: 0 to 2 are skills 1 to 3, and 3 to 5
// their extra versions in the same order. Inserting a row in the middle would shift every effect
// after it.
constexpr SkillEffectRow kSkillEffects[]{
    {"Skill1_Effect", 1.0f, {0, 0, 0}},      {"Skill2_Effect", 0.8f, {0, 0.5f, 3}},
    {"Skill3_Effect", 1.5f, {0, 0, 4}},      {"SkillEx1_Effect", 1.2f, {0, 0, 0}},
    {"SkillEx2_Effect", 1.0f, {0, 0.5f, 3}}, {"SkillEx3_Effect", 1.8f, {0, 0, 4}},
};

// One wing is made per colour, in this order, so adding a colour adds a wing at the end of
// wingList.
const Color kWingColours[]{
    {0.9f, 0.9f, 0.9f}, {0.5f, 0.8f, 1.0f}, {0.8f, 0.5f, 1.0f}, {1.0f, 0.8f, 0.3f}, {1.0f, 0.4f, 0.4f}};

} // namespace

void RegisterBattleContent() {
    RegisterModels();
    // Each loader keeps its own copy of i; a reference would point at a loop variable that is gone
    // by the time a map loads.
    for (int i = 0; i < kStageMapCount; ++i)
        engine::SceneManager::Register(Format("Map_{0:00}", i), [i](engine::Scene&) { BuildMap(i); });
}

// Call this once per hero. The effect and wing lists are emptied and refilled, but the child
// objects behind them are created anew on each call and the earlier ones stay under the hero.
void SetUpHeroVisuals(SceneObject& hero, HeroAnimation& animation) {
    auto& agent = AgentOf(hero);
    agent.speed = 8;
    animation.navMeshAgent = &agent;
    // An identity that was assigned beforehand is kept; only an empty one is looked up on the
    // hero.
    if (!animation.heroIdentity) animation.heroIdentity = hero.GetComponent<HeroIdentity>();

    animation.skillAttackEffectList.clear();
    for (const auto& row : kSkillEffects)
        animation.skillAttackEffectList.push_back(&AddEffect(hero, row.name, row.seconds, row.at));
    animation.defaultAttackEffectList.clear();
    for (int i = 1; i <= kWeaponEffectCount; ++i)
        animation.defaultAttackEffectList.push_back(
            &AddEffect(hero, Format("Attack_Effect_{0:00}", i), 0.3f, {0, 1, 1.5f}));
    // Index and selected effect must agree, so both start at the first entry. The list just filled
    // cannot be empty as long as kWeaponEffectCount is at least 1.
    animation.defaultAttackEffectIndex = 0;
    animation.selectAttackEffect = animation.defaultAttackEffectList.front();

    auto& fever = SceneObject::Create("Fever", &hero);
    auto& burning = fever.AddComponent<engine::ParticleSystem>();
    burning.loop = true;
    burning.playOnAwake = true;
    AddShape(fever, WorldShape::Kind::Ring, {1.0f, 0.35f, 0.15f, 0.5f}, 0.9f, 0.1f);
    // Switched off last, once the flames and the ring are in place; both stay hidden until
    // feverVisual is activated.
    fever.SetActive(false);
    animation.feverVisual = &fever;

    // Swing and impact have a source each, so the two sounds of one blow can overlap.
    animation.audioSourceAttack =
        &SceneObject::Create("AttackAudio", &hero).AddComponent<engine::AudioSource>();
    animation.audioSourceImpact =
        &SceneObject::Create("ImpactAudio", &hero).AddComponent<engine::AudioSource>();
    animation.defaultAttackSoundList = Clips("Sound/Hero_Swing", 3, 0.3f);
    animation.impactSoundList = Clips("Sound/Hero_Impact", 3, 0.25f);
    // Listed in skill order, like the first three rows of kSkillEffects.
    animation.skillAttackSoundList = {engine::AudioClip::Register("Sound/Hero_Skill_01", 1.0f),
                                      engine::AudioClip::Register("Sound/Hero_Skill_02", 0.8f),
                                      engine::AudioClip::Register("Sound/Hero_Skill_03", 1.5f)};

    animation.wingList.clear();
    int rank = 0;
    for (const Color& colour : kWingColours) {
        // The rank is raised before use, so the first wing is "Wing_01" at list index 0. All wings
        // start hidden.
        auto& wing = SceneObject::Create(Format("Wing_{0:00}", ++rank), &hero);
        AddShape(wing, WorldShape::Kind::Diamond, colour, 0.35f, 0);
        wing.SetActive(false);
        animation.wingList.push_back(&wing);
    }

    animation.skill1ShakeData = {10, 0.2f, 0.02f, 0.0f, ShakeAxis::ALL};
    animation.skill2ShakeData = {6, 0.12f, 0.02f, 0.0f, ShakeAxis::HORIZONTAL};
    animation.skill3ShakeData = {20, 0.35f, 0.02f, 0.0f, ShakeAxis::ALL};
}

void SetUpRaidBossVisuals(SceneObject& boss, RaidBossAnimation& animation) {
    SceneObject* model = Resources::Instantiate("Bosses/RaidBoss", &boss);
    // If the model cannot be instantiated the animator is null, while the two audio sources are
    // still created, since they hang on the boss and not on the model.
    animation.animator = model ? model->GetComponent<engine::Animator>() : nullptr;
    auto& attack = SceneObject::Create("AttackAudio", &boss).AddComponent<engine::AudioSource>();
    attack.clip = engine::AudioClip::Register("Sound/RaidBoss_Attack", 1.2f);
    auto& die = SceneObject::Create("DieAudio", &boss).AddComponent<engine::AudioSource>();
    die.clip = engine::AudioClip::Register("Sound/RaidBoss_Die", 2.5f);
    animation.attackAudioSource = &attack;
    animation.dieAudioSource = &die;
}

// Fits a monster with its agent, sounds and boss aura. The body is not built here, and the agent's
// speed is left as it is, unlike the hero's.
void SetUpMobVisuals(SceneObject& mob, MobAnimation& animation) {
    animation.navMeshAgent = &AgentOf(mob);
    // Monsters close in to well inside their attack reach and stop there, ringing the hero instead of
    // piling onto its spot.
    animation.navMeshAgent->stoppingDistance = 2.5f;
    if (!animation.mobIdentity) animation.mobIdentity = mob.GetComponent<MobIdentity>();
    animation.audioSource = &SceneObject::Create("Audio", &mob).AddComponent<engine::AudioSource>();
    animation.defaultAttackSoundList = Clips("Sound/Mob_Attack", 2, 0.4f);
    animation.bossSoundList = {engine::AudioClip::Register("Sound/Mob_Boss_Appear", 2.0f)};
    // Each mob gets the aura node, boss or not; this function does not look at the boss flag, so
    // showing the aura is left to whoever uses bossParticle.
    auto& boss = AddEffect(mob, "BossAura", 1.0f, Vector3::zero());
    boss.loop = true;
    animation.bossParticle = &boss;
}

} // namespace game
