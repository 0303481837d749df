/*
 * Loads balance documents from JSON text into typed tables and answers lookups on them. A static
 * list of bindings ties a document, or one member of it, to a reader that parses into a separate
 * object and returns an install step. The entry points gather texts from different sources and end
 * in Load, which runs the readers first and the install steps last, so a failed load leaves the
 * tables as they were. Stage and reward gold rows are, depending on the settings, kept as given or
 * spread into more rows while they are installed.
 */
#include "game/model/BalanceInfoManager.h"

#include <array>
#include <memory>
#include <utility>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/RowRanges.h"
#include "game/shell/Debug.h"

namespace game {

namespace {

using Binding = BalanceInfoManager::Binding;
using Install = BalanceInfoManager::Install;

// Decides what Load does when a table is absent or unreadable: a required one ends the whole load,
// an optional one becomes an empty table.
constexpr bool kRequired = true;
constexpr bool kOptional = false;

/// A list member read as rows, each value outside its range marked (the row falls back for it).
template <class T>
std::shared_ptr<BalanceTable<T>> ReadTable(const char* document, const char* member, const Json& value) {
    auto table = std::make_shared<BalanceTable<T>>();
    record::Codec<BalanceTable<T>>::Read(value, *table, record::EnumForm::Number);
    rowranges::Check(std::string(document) + "." + member, *table);
    return table;
}

/// A list member into a table field, replaced as a whole.
template <class T>
Binding Rows(const char* document, const char* member, BalanceTable<T> BalanceInfoManager::*field,
             bool required = kOptional) {
    // The outer lambda only reads and may throw; the inner one only moves the finished table into
    // the manager. Work that can fail on bad data belongs in the outer one, since earlier install
    // steps cannot be undone. The table is moved out, so an install step is good for one run.
    return {document, member, required, [document, member, field](const Json& value) -> Install {
                auto table = ReadTable<T>(document, member, value);
                return [field, table](BalanceInfoManager& m) { m.*field = std::move(*table); };
            }};
}

/// A list member handed to a step of the manager that builds the table from it.
template <class T>
Binding Taken(const char* document, const char* member, void (BalanceInfoManager::*take)(BalanceTable<T>),
              bool required = kOptional) {
    return {document, member, required, [document, member, take](const Json& value) -> Install {
                auto table = ReadTable<T>(document, member, value);
                // The taking method runs at install time, so it sees the settings in force during
                // the load and can still choose how to build its table.
                return [take, table](BalanceInfoManager& m) { (m.*take)(std::move(*table)); };
            }};
}

/// The whole document into one record field, read into a fresh record first.
template <class M> Binding Whole(const char* document, M BalanceInfoManager::*field) {
    // The null member makes Load pass the entire document object to the reader instead of looking
    // up a member. Such a binding is optional: if its read fails, the record already in the
    // manager stays.
    return {document, nullptr, kOptional, [field](const Json& value) -> Install {
                auto model = std::make_shared<M>();
                record::Codec<M>::Read(value, *model, record::EnumForm::Number);
                return [field, model](BalanceInfoManager& m) { m.*field = std::move(*model); };
            }};
}

/// "balance_costume" as a whole, with its derived values once installed.
Binding Costume(const char* document) {
    return {document, nullptr, false, [](const Json& value) -> Install {
                auto model = std::make_shared<CostumeDataModel>();
                record::Codec<CostumeDataModel>::Read(value, *model, record::EnumForm::Number);
                return [model](BalanceInfoManager& m) {
                    m.CostumeData = std::move(*model);
                    // Refresh has to follow the move, because it works on the costume data now
                    // held by the manager and not on the temporary record.
                    m.CostumeData.Refresh();
                };
            }};
}

/// Every member of the accessory document whose name holds "Accessory_": one accessory's options.
Binding AccessoryOptions(const char* document) {
    // Accessory names are not known in advance, so this binding walks the members itself. The name
    // test skips the document's other members, such as "Config" and "Enhance", which have their
    // own bindings.
    return {document, nullptr, false, [](const Json& value) -> Install {
                auto options = std::make_shared<std::map<std::string, std::vector<AccessoryOptionModel>>>();
                for (auto it = value.begin(); it != value.end(); ++it) {
                    if (it.key().find("Accessory_") == std::string::npos) continue;
                    try {
                        record::Codec<std::vector<AccessoryOptionModel>>::Read(
                            it.value(), (*options)[it.key()], record::EnumForm::Number);
                    } catch (RecordError& e) {
                        // Adds the member's name to the error path here, as Load knows only the
                        // document's name for this binding and puts that in front afterwards.
                        e.Prefix("." + it.key());
                        throw;
                    }
                }
                // The whole map is replaced, so options of an accessory that is absent from the
                // new document do not linger.
                return [options](BalanceInfoManager& m) { m.AccessoryOptionInfo = std::move(*options); };
            }};
}

constexpr const char* kMainGrowth = "balance_main_growth";
constexpr const char* kInventoryGrowth = "balance_inventory_growth";
constexpr const char* kMonster = "balance_monster";
constexpr const char* kAchievement = "balance_achievement";
constexpr const char* kRune = "balance_rune";
constexpr const char* kAura = "banlance_aura";
constexpr const char* kPurgatory = "balance_purgatory";
constexpr const char* kEchoEtc = "balance_echo_etc";
constexpr const char* kMercenarySkill = "balance_mercenary_skill";
constexpr const char* kCostume = "balance_costume";
constexpr const char* kGuideMission = "balance_guide_mission";
constexpr const char* kAccessory = "balance_accessory";
constexpr const char* kKnightRoad = "balance_knightroad";
constexpr const char* kOrb = "balance_orb";

// The documents of the balance sheets: without the first five the login reads no balance at all.
constexpr std::array<std::string_view, 7> kSheets = {
    kMainGrowth, kInventoryGrowth, kMonster, kAchievement, kRune, kAura, kPurgatory};
// A document listed here must be present and parse to an object. That is separate from the flag on
// a binding: "balance_monster" must exist, yet a missing "MonsterInfo" inside it just gives an
// empty table.
constexpr std::array<std::string_view, 5> kRequiredDocuments = {kMainGrowth, kInventoryGrowth, kMonster,
                                                                kAchievement, kRune};

using M = BalanceInfoManager;

// Built on the first call and then shared. Load reads and installs in this order, so when several
// required parts are damaged the earliest entry is the one reported. A new table needs an entry
// here to be loaded at all.
const std::vector<Binding>& AllBindings() {
    static const std::vector<Binding> bindings = {
        Taken(kMainGrowth, "StageInfo", &M::TakeStageInfo, kRequired),
        Taken(kMainGrowth, "RewardGoldInfo", &M::TakeRewardGoldInfo, kRequired),
        Rows(kMainGrowth, "RequiredGoldInfo", &M::RequiredGoldInfoList, kRequired),
        Rows(kMainGrowth, "UpgradeInfo", &M::UpgradeInfoList, kRequired),
        Rows(kMainGrowth, "AdditionalUpgradeInfo", &M::AdditionalUpgradeInfoList, kRequired),
        Rows(kMainGrowth, "BasicAttackUpgradeValueInfo", &M::BasicAttackUpgradeValueInfo, kRequired),
        Rows(kInventoryGrowth, "ClassInfo", &M::ClassInfoList),
        Rows(kInventoryGrowth, "WeaponInfo", &M::WeaponInfoList),
        Rows(kInventoryGrowth, "MercenaryInfo", &M::MercenaryInfoList),
        Rows(kInventoryGrowth, "RelicInfo", &M::RelicInfoList),
        Rows(kInventoryGrowth, "LegendaryRelicInfo", &M::LegendaryRelicInfoList),
        Rows(kInventoryGrowth, "GuildRelicInfo", &M::GuildRelicInfoList),
        Rows(kInventoryGrowth, "SkillInfo", &M::SkillInfoList),
        Rows(kInventoryGrowth, "SkillExInfo", &M::SkillExInfoList),
        Rows(kInventoryGrowth, "SkillExCost", &M::SkillExCostList),
        Rows(kInventoryGrowth, "EnchantSkillInfo", &M::EnchantSkillInfoList),
        Rows(kInventoryGrowth, "WingInfo", &M::WingInfoList),
        Rows(kInventoryGrowth, "PetInfo", &M::PetInfoList),
        Rows(kInventoryGrowth, "TrophyInfo", &M::TrophyInfoList),
        Rows(kInventoryGrowth, "SummonInfo", &M::SummonInfoList),
        Rows(kInventoryGrowth, "EchoInfo", &M::EchoInfoList),
        Rows(kMonster, "MonsterInfo", &M::MonsterInfoList),
        Rows(kAchievement, "AchievementInfo", &M::AchievementInfoList),
        Rows(kEchoEtc, "RewardEchoStone", &M::RewardEchoStone),
        Rows(kEchoEtc, "EchoLevelUpCostBase", &M::EchoLevelUpCostBase),
        Whole(kMercenarySkill, &M::MercenarySkillInfo),
        Rows(kRune, "RuneBalanceInfo", &M::RuneBalanceInfo),
        Rows(kRune, "RuneRankInfo", &M::RuneRankInfo),
        Rows(kRune, "RuneFloorInfo", &M::RuneFloorInfo),
        Rows(kAura, "AuraBalanceInfo", &M::AuraBalanceInfo),
        Rows(kAura, "AuraReinforceRate", &M::AuraReinforceRate),
        Rows(kPurgatory, "PurgatoryConfig", &M::PurgatoryConfig),
        Rows(kPurgatory, "PurgatoryStageInfo", &M::PurgatoryStageInfo),
        Costume(kCostume),
        Whole(kGuideMission, &M::guideMissionModelData),
        Rows(kAccessory, "Config", &M::AccessoryConfig),
        Rows(kAccessory, "Enhance", &M::AccessoryEnhance),
        AccessoryOptions(kAccessory),
        Whole(kKnightRoad, &M::KnightRoadInfo),
        Rows(kOrb, "OrbConfig", &M::OrbConfig),
        Rows(kOrb, "OrbInfo", &M::OrbInfo),
    };
    return bindings;
}

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    for (auto n : names)
        if (n == name) return true;
    return false;
}

// Writes the path into the caller's string and returns a view of it, valid until that string
// changes. It gives "balance_rune.RuneRankInfo" for a member binding and just "balance_costume"
// for a whole document.
std::string_view BindingPath(const Binding& b, std::string& out) {
    out = b.document;
    if (b.member) out += std::string(".") + b.member;
    return out;
}

} // namespace

BalanceInfoManager::BalanceInfoManager() = default;

// Searches the scene again whenever the remembered reference no longer yields an object. The
// result is null when the scene holds no manager, so callers have to check it.
BalanceInfoManager* BalanceInfoManager::Instance() {
    if (auto* live = instance.get()) return live;
    instance = engine::Ref<BalanceInfoManager>(engine::FindObjectOfType<BalanceInfoManager>());
    return instance.get();
}

std::span<const Binding> BalanceInfoManager::Bindings() {
    return AllBindings();
}

bool BalanceInfoManager::IsRequiredDocument(std::string_view name) {
    return Contains(kRequiredDocuments, name);
}

// The settings lent by LoadLoginTitleData come first, then the live ones of the server manager,
// then built-in defaults. The result is therefore usable even before any settings have arrived.
const SettingModel& BalanceInfoManager::Settings() const {
    static const SettingModel defaults;
    if (Setting) return *Setting;
    if (const SettingModel* live = ServerNetworkManager::LiveSetting()) return *live;
    return defaults;
}

// Returns the entry that ended the last load, passing over optional damage recorded before it. The
// pointer refers into LastLoadDamage and must not be kept across another load, which clears that
// list.
const BalanceInfoManager::Damage* BalanceInfoManager::LoadFailure() const {
    for (const Damage& damage : LastLoadDamage)
        if (damage.required) return &damage;
    return nullptr;
}

// Scope limits both the check for missing documents and the bindings that run, so a load of one
// document neither demands nor touches the others. An out-of-scope text in the documents is
// ignored.
RecordStatus BalanceInfoManager::Load(const TitleDocuments& documents,
                                      std::span<const std::string_view> scope) {
    LastLoadDamage.clear();
    // Records the damage and builds the failed status, but does not leave Load by itself: the
    // caller must return its result. The error is copied into the list first because it is moved
    // into the status afterwards.
    auto fail = [this](std::string_view document, std::string error) {
        LastLoadDamage.push_back({std::string(document), error, true});
        return RecordStatus::Fail(std::move(error));
    };
    // An optional table or document that cannot be read is one that is not there.
    auto skip = [this](std::string_view document, std::string error) {
        Debug::LogError(error + "; read as missing");
        LastLoadDamage.push_back({std::string(document), std::move(error), false});
    };
    // Checked before any parsing, so an absent required document is reported ahead of damage in
    // another one.
    for (auto name : scope) {
        if (IsRequiredDocument(name) && !documents.contains(name))
            return fail(name, std::string(name) + ": the document is missing");
    }

    // Keyed by document, so a text with many tables, such as "balance_inventory_growth", is parsed
    // once and reused by its later bindings.
    std::map<std::string, Json, std::less<>> parsed;
    // Remembers optional documents that failed to parse, so that they are parsed and logged once
    // instead of once per binding.
    std::vector<std::string_view> damagedDocuments;
    std::vector<Install> installs;
    std::string path;
    for (const Binding& binding : AllBindings()) {
        if (!Contains(scope, binding.document) || Contains(damagedDocuments, binding.document)) continue;
        auto text = documents.find(binding.document);
        if (text == documents.end()) continue; // an optional document: its tables stay as they are
        const bool requiredDocument = IsRequiredDocument(binding.document);

        auto doc = parsed.find(binding.document);
        if (doc == parsed.end()) {
            std::string error;
            auto json = ParseJsonText(text->second, binding.document, &error);
            // Valid JSON of another kind, such as a bare array, is handled like a parse error,
            // because tables are looked up by member name.
            if (json && !json->is_object()) {
                error = std::string(binding.document) + ": expected an object, got " +
                        std::string(record::KindName(*json));
                json.reset();
            }
            if (!json) {
                // Returning here drops the collected install steps unrun, so tables read earlier
                // in this load do not reach the manager either.
                if (requiredDocument) return fail(binding.document, std::move(error));
                skip(binding.document, std::move(error));
                damagedDocuments.push_back(binding.document);
                continue;
            }
            doc = parsed.emplace(binding.document, std::move(*json)).first;
        }

        const Json* value = &doc->second;
        // Takes the place of an absent optional member. The difference from an absent document
        // matters: without the document the old rows stay, while a document without the member
        // empties the table.
        static const Json kNoRows = Json::array();
        if (binding.member) {
            auto it = doc->second.find(binding.member);
            if (it == doc->second.end()) {
                if (binding.required)
                    return fail(binding.document, std::string(BindingPath(binding, path)) + ": the table is missing");
                value = &kNoRows;
            } else {
                value = &*it;
            }
        }
        std::string error;
        try {
            // Only the read happens here; the returned step waits until all bindings have
            // succeeded or been skipped. On success the loop moves on, so the code after the
            // handlers deals with failures alone.
            installs.push_back(binding.read(*value));
            continue;
        } catch (RecordError& e) {
            e.Prefix(BindingPath(binding, path));
            error = e.Message();
        } catch (const Json::exception& e) {
            // Errors thrown by the JSON library carry no table path, so it is added by hand to
            // make the message match those of RecordError.
            error = std::string(BindingPath(binding, path)) + ": " + e.what();
        }
        if (binding.required) return fail(binding.document, std::move(error));
        skip(binding.document, std::move(error));
        // A damaged table reads as an absent member (no rows); a damaged whole document as an absent one.
        if (binding.member) installs.push_back(binding.read(kNoRows));
    }

    // Every table read: only now do the live tables change.
    for (auto& install : installs)
        install(*this);
    // Success does not mean that nothing was damaged: skipped optional parts remain in
    // LastLoadDamage with their required flag false.
    return RecordStatus::Ok();
}

RecordStatus BalanceInfoManager::LoadDataFromServer(std::optional<std::string_view> balanceMainGrowth,
                                                    std::optional<std::string_view> balanceInventoryGrowth,
                                                    std::optional<std::string_view> balanceMonster,
                                                    std::optional<std::string_view> balanceAchievement,
                                                    std::optional<std::string_view> balanceRune,
                                                    std::optional<std::string_view> balanceAura,
                                                    std::optional<std::string_view> balancePurgatory) {
    // The order must match kSheets, since a text is paired with its document name by position
    // alone.
    const std::array<std::optional<std::string_view>, kSheets.size()> texts = {
        balanceMainGrowth, balanceInventoryGrowth, balanceMonster, balanceAchievement, balanceRune,
        balanceAura,       balancePurgatory};
    TitleDocuments documents;
    // An unset text is left out of the documents. For the first five sheets that fails the load;
    // for the aura and purgatory sheets the present tables simply stay.
    for (size_t i = 0; i < kSheets.size(); ++i)
        if (texts[i]) documents.emplace(std::string(kSheets[i]), std::string(*texts[i]));
    return Load(documents, kSheets);
}

// Puts every bound document in scope, whether or not it was supplied, so that an absent required
// one is noticed.
RecordStatus BalanceInfoManager::LoadTitleData(const TitleDocuments& documents) {
    std::vector<std::string_view> scope;
    for (const Binding& binding : AllBindings())
        if (!Contains(scope, binding.document)) scope.push_back(binding.document);
    // The bindings already name all five required documents, so this adds nothing at present; it
    // keeps the missing check working for a required document that has no binding.
    for (auto name : kRequiredDocuments)
        if (!Contains(scope, name)) scope.push_back(name);
    return Load(documents, scope);
}

// Filters the title data by the feature switches before loading it. The setting is also written
// to, so the caller sees the costume content closed when its document cannot be used.
RecordStatus BalanceInfoManager::LoadLoginTitleData(const TitleDocuments& titleData, SettingModel& setting,
                                                      bool qaPrefix) {
    const std::string prefix = qaPrefix ? "qa_" : "";
    // With the prefix on, "balance_orb" is sought as "qa_balance_orb" and then, if the fallback is
    // allowed, under its plain name. Without a fallback a missing prefixed document counts as
    // absent, even if the plain one exists.
    auto find = [&](std::string_view name, bool plainFallback) -> const std::string* {
        if (auto it = titleData.find(prefix + std::string(name)); it != titleData.end()) return &it->second;
        if (plainFallback)
            if (auto it = titleData.find(name); it != titleData.end()) return &it->second;
        return nullptr;
    };
    TitleDocuments documents;
    for (const Binding& binding : AllBindings()) {
        const std::string_view name = binding.document;
        // Several bindings share a document, so a name already gathered is passed over. The key is
        // the plain name even when the text came from a prefixed entry, because Load matches plain
        // names.
        if (documents.contains(name)) continue;
        const bool fallback = name == kCostume || name == kOrb;
        const std::string* text = find(name, fallback);
        // Either a closed costume switch or a missing text closes the costume content. This code
        // never sets the flag to true, so an open value has to come from the caller.
        if (name == kCostume && (!setting.IsCostumeItemOpen || !text)) {
            setting.IsCostumeContentOpen = false;
            continue;
        }
        // A document whose feature is closed is withheld even if present. Being optional, it
        // causes no error, and the tables it would fill keep their contents.
        if ((name == kOrb && !setting.IsOrbOpen) || (name == kAccessory && !setting.IsAccessoryOpen) ||
            (name == kKnightRoad && !setting.IsKnightRoadOpen))
            continue;
        if (text) documents.emplace(std::string(name), *text);
    }
    // The stage and gold steps ask Settings() during the load, and must see the settings of this
    // login and not older live ones. The former pointer is put back afterwards so that the manager
    // does not hold on to the caller's object.
    const SettingModel* before = Setting;
    Setting = &setting;
    RecordStatus status = LoadTitleData(documents);
    Setting = before;
    return status;
}

// The one-name scope lets a single document be reloaded without the other required ones. A name
// that no binding uses loads nothing and still returns success, unlike a required document whose
// text is damaged.
RecordStatus BalanceInfoManager::LoadDocument(std::string_view name, std::string_view text) {
    TitleDocuments documents;
    documents.emplace(std::string(name), std::string(text));
    const std::array<std::string_view, 1> scope = {name};
    return Load(documents, scope);
}

RecordStatus BalanceInfoManager::LoadDummy() {
    // The packaged sheets name the aura document without the title data's misspelling.
    constexpr std::array<std::string_view, kSheets.size()> files = {
        "balance_main_growth", "balance_inventory_growth",
        "balance_monster",     "balance_achievement",
        "balance_rune",        "balance_aura",
        "balance_purgatory"};
    // Owns the loaded texts while LoadDataFromServer works with views of them, so it has to
    // outlive that call. A file that gives no text stays unset and is treated as a sheet that was
    // not supplied.
    std::array<std::optional<std::string>, kSheets.size()> texts;
    for (size_t i = 0; i < files.size(); ++i)
        texts[i] = engine::Resources::LoadText("Balance Sheets/" + std::string(files[i]));
    auto view = [](const std::optional<std::string>& t) -> std::optional<std::string_view> {
        if (t) return std::string_view(*t);
        return std::nullopt;
    };
    auto status = LoadDataFromServer(view(texts[0]), view(texts[1]), view(texts[2]), view(texts[3]),
                                     view(texts[4]), view(texts[5]), view(texts[6]));
    // Only a required sheet can make the status fail; damage to optional ones has already been
    // logged by Load.
    if (!status) Debug::LogError("Balance Sheets: " + status.error);
    return status;
}

// Body and Weapon have separate lists, so the same id may occur in both without a clash. Any other
// costume type gives null, and among duplicates within a list the first row wins.
std::shared_ptr<game::CostumeData> BalanceInfoManager::GetCostumeData(COSTUMETYPE costumeType,
                                                                      std::string_view id) const {
    const BalanceTable<game::CostumeData>* list = costumeType == COSTUMETYPE::Body ? &CostumeData.CostumeBody
                                                  : costumeType == COSTUMETYPE::Weapon
                                                      ? &CostumeData.CostumeWeapon
                                                      : nullptr;
    if (!list) return nullptr;
    return list->FindFirst([&](const game::CostumeData& c) { return c.ItemId == id; });
}

// Runs as an install step, so the choice between given and generated stages is made at each load.
// A later change of IsStageMulti has no effect on the list until the stages are loaded again.
void BalanceInfoManager::TakeStageInfo(BalanceTable<StageInfoModel> rows) {
    if (Settings().IsStageMulti) {
        // A fresh list: loading again must not leave a second set of generated stages behind.
        StageInfoList = {};
        StageInfoSetting(rows);
    } else {
        StageInfoList = std::move(rows);
    }
}

void BalanceInfoManager::TakeRewardGoldInfo(BalanceTable<GoldInfoModel> rows) {
    if (Settings().IsStageMulti) {
        // StageGoldSetting appends, so without this reset a reload would leave the old tiers in
        // front of the new ones.
        RewardGoldInfoList = {};
        StageGoldSetting(rows);
    } else {
        RewardGoldInfoList = std::move(rows);
    }
}

namespace {

// For each consecutive pair (a, b) of source rows and j = 0 .. m-1: make(k, a + (b - a) * j / m, row a),
// with k = c * m + j. The last row is an end point only.
template <class Row, class Value, class Make>
void Interpolate(const BalanceTable<Row>& rows, int32_t m, Value value, Make make) {
    // N source rows yield (N - 1) * m results, so an empty or one-row table yields none. Writing
    // the test as c + 1 < size avoids the unsigned wrap that size - 1 would cause on an empty
    // table.
    for (size_t c = 0; c + 1 < rows.size(); ++c) {
        const Row& from = *rows.At(static_cast<long long>(c));
        const BigInteger a = value(from);
        const BigInteger b = value(*rows.At(static_cast<long long>(c + 1)));
        // Multiplying before dividing keeps small differences from vanishing in whole-number
        // division: with a = 100, b = 105 and m = 10, j = 5 gives 100 + 25 / 10 = 102, whereas
        // dividing first would give 100. The index is widened to 64 bits before its
        // multiplication. If m is 0 or less the loop does not run, so there is no division by
        // zero.
        for (int32_t j = 0; j < m; ++j)
            make(static_cast<int64_t>(c) * m + j, a + (b - a) * BigInteger(j) / BigInteger(m), from);
    }
}

} // namespace

// Appends to StageInfoList without clearing it, which TakeStageInfo does beforehand. The world
// size is read once, so all stages of a run are divided alike.
void BalanceInfoManager::StageInfoSetting(const BalanceTable<StageInfoModel>& stageInfoModel) {
    const int32_t maxStageInWorld = Settings().MaxStageInWorld;
    Interpolate(
        stageInfoModel, StageMultiValue, [](const StageInfoModel& r) { return r.FinalHP(); },
        [&](int64_t k, BigInteger hp, const StageInfoModel& from) {
            auto row = std::make_shared<StageInfoModel>();
            // Ids count from 0, regions and tiers from 1. With a world size of 50, k = 49 gives id
            // 49, region 1 and tier 50, and k = 50 opens region 2.
            row->Id = std::to_string(k);
            // A world size of 0 or less would divide by zero: every stage is then in world 1.
            row->RegionId = std::to_string(maxStageInWorld > 0 ? k / maxStageInWorld + 1 : 1);
            row->SetFinalHP(std::move(hp));
            // Only the hit points are interpolated; the farm values are copied from the lower
            // source row and so stay the same for all stages made from one pair.
            row->FarmItem = from.FarmItem;
            row->FarmItemIndex = from.FarmItemIndex;
            row->FarmChance = from.FarmChance;
            // Equals the Tier that StageGoldSetting writes for the same k, so the numbering of the
            // two methods has to change together.
            row->RewardTier = std::to_string(k + 1);
            StageInfoList.Add(std::move(row));
        });
}

// Uses the same multiplier as the stages. Both generated lists cover the same tiers only if their
// source tables have equally many rows, as each drops its last row as an end point.
void BalanceInfoManager::StageGoldSetting(const BalanceTable<GoldInfoModel>& stageGoldInfo) {
    Interpolate(
        stageGoldInfo, StageMultiValue, [](const GoldInfoModel& r) { return r.FinalValue(); },
        [&](int64_t k, BigInteger value, const GoldInfoModel&) {
            auto row = std::make_shared<GoldInfoModel>();
            row->Tier = std::to_string(k + 1);
            row->SetFinalValue(std::move(value));
            RewardGoldInfoList.Add(std::move(row));
        });
}

} // namespace game
