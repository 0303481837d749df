/*
 * Fills the two kinds of mail rows and keeps their time labels running. UpdateEntity turns the
 * attachment's id into an icon, a count and, for player mail, a name that can be put into the
 * message; it also decides which buttons show. Start launches a coroutine that waits for the first
 * UpdateEntity, then rewrites the time label once a second until the mail expires, when the delete
 * button takes over. The click handlers send the mail's id on to OutgameMail. The text helpers at
 * the top do not depend on a row.
 */
#include "game/ui/mail/ListItemPost.h"


#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/EnchantScrollIds.h"
#include "game/model/EnchantScrollRankText.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerMail.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/UiText.h"
#include "game/ui/mail/UIPopupInbox2.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Skips the call when the object's own active flag already has the wanted value.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

std::string Entity(const std::string& key) { return TableText(LanguageDataType::ENTITY, key); }

// The id's last two characters as a number written with two digits; none when they are no number.
std::optional<std::string> LastTwo(const std::string& id) {
    // The digits stay text so that a leading zero survives: "weapon_07" gives "07", which the
    // resource paths and name keys need.
    if (id.size() < 2) return std::nullopt;
    const char a = id[id.size() - 2], b = id[id.size() - 1];
    if (!std::isdigit(static_cast<unsigned char>(a)) || !std::isdigit(static_cast<unsigned char>(b))) return std::nullopt;
    return std::string{a, b};
}

void SetSprite(const engine::Ref<engine::ui::Image>& image, const std::string& path) {
    if (image) image->sprite = engine::ui::Sprites::Load(path);
}

void SetAtlasSprite(const engine::Ref<engine::ui::Image>& image, const std::vector<std::string>& list, size_t index) {
    // An index past the end of the list keeps the old sprite, whereas a missing atlas clears it.
    if (!image || index >= list.size()) return;
    const auto* atlas = engine::ui::Sprites::FindAtlas("UI");
    image->sprite = atlas ? atlas->GetSprite(list[index]) : std::nullopt;
}

} // namespace

std::string EnchantScrollRankText(const std::string& itemId) {
    for (const ScrollEnchantModel& row : ServerNetworkManager::EnchantScrollList()) {
        if (row.Id != itemId) continue;
        const auto rank = EnchantScrollRankOfText(row.Rank);
        if (!rank) return {};
        const InterSceneManager* scenes = InterSceneManager::Instance();
        // The text entry is a format string whose argument is the rank's colour; without a scene
        // manager the colour is an empty string.
        return Format(UiText(Format("scroll_enchant_rank_{0:00}", EnchantScrollRankTextNumber(*rank))),
                      scenes ? scenes->GetColorForEnchantScroll(*rank) : std::string());
    }
    return {};
}

std::string RuneName(const RuneBalanceInfoModel& row) {
    const char* type = "rune_atk";
    switch (row.Type) {
    case RuneType::GOLD: type = "rune_gold"; break;
    case RuneType::CRITICAL: type = "rune_critical"; break;
    case RuneType::SUPER: type = "rune_super"; break;
    case RuneType::ULTIMATE: type = "rune_ultimate"; break;
    case RuneType::HYPER: type = "rune_hyper"; break;
    default: break;
    }
    // Each rune rank covers three steps of the rank names and takes the first of them: rank 1
    // gives "rank_name_01", rank 2 gives 2 * 3 - 2 = 4 and so "rank_name_04".
    return Entity(Format("rank_name_{0:00}", int64_t{row.Rank} * 3 - 2)) + " " + Entity(type);
}

std::string MailMessageText(const std::string& message, const std::string& itemName, bool fillItemName) {
    std::string text = UiText(message);
    if (!text.empty()) {
        // Texts without a placeholder are returned as they are, and a caller that passes
        // fillItemName as false gets the placeholder left in.
        if (fillItemName && Contains(text, "{")) text = Format(text, itemName);
        return text;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= message.size()) {
        size_t s = message.find("<s>", start), m = message.find("<m>", start);
        // npos is the largest size_t, so min picks whichever marker comes first, or npos when
        // neither is left.
        const size_t cut = std::min(s, m);
        const std::string part = message.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        if (!part.empty()) parts.push_back(part);
        if (cut == std::string::npos) break;
        // Both markers are three characters long. A marker at the very end puts start at
        // message.size(), which find and substr still accept, and the loop then ends with an empty
        // part.
        start = cut + 3;
    }
    // "Ann<s>Hello" becomes "Ann: Hello". With any other number of non-empty parts the raw message
    // is returned, markers included.
    if (parts.size() == 2) return parts[0] + ": " + parts[1];
    return message;
}

// Units are rounded down and the largest that fits is used: 90000 seconds show 1 day, 86399 show
// 23 hours, 3599 show 59 minutes. From 59 down to 0 the label says the end is near; only a
// negative value counts as expired.
std::string MailTimeText(int64_t r) {
    if (r < 0) return UiText("time_end");
    if (r >= 86400) return Format(UiText("time_days"), r / 3600 / 24);
    if (r >= 3600) return Format(UiText("time_hours"), r / 3600);
    if (r >= 60) return Format(UiText("time_mins"), r / 60);
    return UiText("time.end_soon");
}

// ---- player mail ----------------------------------------------------------------------------------

void ListItemPost::ItemResourceSetting(const std::string& itemId, const std::string& sprHeader,
                                       const std::string& nameHeader) {
    // An id that does not end in two digits leaves the icon untouched and the name as UpdateEntity
    // cleared it.
    const auto nn = LastTwo(itemId);
    if (!nn) return;
    SetSprite(itemIcon, sprHeader + *nn);
    itemName_ = Entity(nameHeader + *nn);
}

void ListItemPost::UpdateEntity(int32_t id, const std::string& message, double expiry, const PostRewardModel& attachedItem) {
    mailId = id;
    attachedItemInfo = attachedItem;
    itemName_.clear();
    const std::string& itemId = attachedItem.ItemId;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    struct Word {
        const char* id;
        size_t sprite;
        const char* nameKey;
    };
    static constexpr Word kWords[] = {{"gem", 0, nullptr},
                                      {"guild_token", 2, "item_guild_token"},
                                      {"latent_ability_stone", 6, "item_latent_ability_stone"},
                                      {"feather", 3, "item_feather"},
                                      {"rune_dust", 4, "item_rune_dust"},
                                      {"vip", 7, nullptr}};
    bool known = true;
    const Word* word = nullptr;
    for (const Word& w : kWords)
        if (itemId == w.id) word = &w;
    if (word) {
        SetAtlasSprite(itemIcon, itemList, word->sprite);
        if (word->nameKey) itemName_ = UiText(word->nameKey);
    } else if (Contains(itemId, "rune_") && itemId.size() > 8) {
        const RuneBalanceInfoModel* row = nullptr;
        if (balance)
            for (const auto& r : balance->RuneBalanceInfo)
                if (r && r->Id == itemId) row = r.get();
        if (row) {
            SetSprite(itemIcon, "Thumbnails/" + itemId);
            itemName_ = RuneName(*row);
        } else {
            // A rune missing from the balance table is treated like an unknown item: the row
            // offers delete in place of receive.
            itemName_ = "???";
            known = false;
        }
    } else if (Contains(itemId, "aura_")) {
        if (balance)
            for (const auto& r : balance->AuraBalanceInfo)
                if (r && r->ItemId == itemId) {
                    SetSprite(itemIcon, Format("Auras/Thumbnails/Aura_{0:00}", r->Index));
                    itemName_ = Entity(Format("aura_name_{0:00}", r->Index));
                }
    } else if (Contains(itemId, "Costume_")) {
        SetSprite(itemIcon, "Thumbnails/" + itemId);
        itemName_ = Entity(itemId);
    } else if (Contains(itemId, "Orb_")) {
        SetSprite(itemIcon, "Orbs/Thumbnails/" + itemId);
        itemName_ = Entity(itemId);
    } else if (Contains(itemId, "weapon_")) {
        ItemResourceSetting(itemId, "Thumbnails/Weapon_", "weapon_name_");
    } else if (Contains(itemId, "class_")) {
        ItemResourceSetting(itemId, "Thumbnails/Class_", "class_name_");
    } else if (Contains(itemId, "pet_")) {
        ItemResourceSetting(itemId, "Pets/Thumbnails/Pet_", "pet_name_");
    } else if (Contains(itemId, "mercenary_")) {
        ItemResourceSetting(itemId, "Thumbnails/Mercenary_", "mercenary_name_");
    } else if (Contains(itemId, "relic_") && itemId.size() <= 9) {
        // The length limit keeps this branch to ids such as "relic_01" (8 characters).
        // "legendary_relic_01" also contains "relic_" but has 18, so it falls through to the next
        // branch.
        ItemResourceSetting(itemId, "Thumbnails/Relic_", "relic_name_");
    } else if (Contains(itemId, "legendary_relic_")) {
        ItemResourceSetting(itemId, "Thumbnails/Legendary_Relic_", "legendary_relic_name_");
    } else if (itemId == "enhanceStone") {
        SetAtlasSprite(itemIcon, itemList, 5);
        itemName_ = UiText("item_enhanceStone");
    } else if (const auto scrollKind = EnchantScrollKindOfId(itemId)) {
        // Kind 0 is a weapon scroll and 1 a class scroll; any other kind is shown as a mercenary
        // scroll.
        const bool weapon = *scrollKind == 0, cls = *scrollKind == 1;
        if (itemIcon) {
            const auto* atlas = engine::ui::Sprites::FindAtlas("UI");
            itemIcon->sprite = atlas ? atlas->GetSprite(weapon ? "scrollWeapon" : cls ? "scrollClass" : "scrollMercenary")
                                     : std::nullopt;
        }
        itemName_ = Format(UiText(weapon ? "scroll_enchant_weapon_scroll" : cls ? "scroll_enchant_class_scroll"
                                                                            : "scroll_enchant_mercenary_scroll"),
                           EnchantScrollRankText(itemId));
    } else if (itemId == "celestial_gem") {
        SetAtlasSprite(itemIcon, itemList, 8);
        itemName_ = UiText("Accessory_EnhanceCurrency_Text");
    } else if (itemId == "sky_ember") {
        SetAtlasSprite(itemIcon, itemList, 9);
        itemName_ = UiText("Knightroad_GradeUp_SkyEmber");
    } else if (itemId == "echo_stone") {
        SetAtlasSprite(itemIcon, itemList, 10);
        itemName_ = UiText("Currency_18");
    } else {
        known = false;
    }

    // Receive and delete exclude each other here. The flag is kept so that UpdateTime knows
    // whether to swap them at expiry.
    takeable_ = known;
    SetShown(itemIconBackground, known);
    SetShown(emptyItemIcon, !known);
    SetShown(receiveButton, known);
    SetShown(deleteButton, !known);
    if (itemCountText) itemCountText->SetText(known ? Format("{0}", attachedItem.Count) : std::string());
    // Must follow the branches above, since the message may be filled with the name they found.
    if (messageText) messageText->SetText(MailMessageText(message, itemName_, true));
    expiredTime = expiry;
    if (timeText) timeText->SetText(MailTimeText(UIPopupInbox2::RemainingSeconds(expiredTime)));
    // Set last: it releases the waiting UpdateTime, which reads expiredTime.
    isInit = true;
}

void ListItemPost::Start() { StartCoroutine(UpdateTime()); }

engine::Routine ListItemPost::UpdateTime() {
    // Start may run before the row is filled; without this wait the routine would read the default
    // expiry of 0.
    co_await engine::WaitUntil([this] { return isInit; });
    while (true) {
        const int64_t r = UIPopupInbox2::RemainingSeconds(expiredTime);
        if (timeText) timeText->SetText(MailTimeText(r));
        if (r < 0) {
            // past its lifetime the mail can only be deleted
            if (takeable_) {
                SetShown(receiveButton, false);
                SetShown(deleteButton, true);
            }
            // The routine ends for good at expiry and is started only from Start, so filling the
            // row again does not restart the countdown.
            co_return;
        }
        co_await engine::WaitForSeconds(1);
    }
}

void ListItemPost::OnReceiveButtonClick() {
    // Receive and delete pass the same timestamp field, so the two buttons share one click guard.
    if (UIViewMain::BlockIfWithin500(lastClickTimeStampMilliseconds)) return;
    OutgameMail::RequestAttachedItem(mailId);
}

void ListItemPost::OnDeleteButtonClick() {
    if (UIViewMain::BlockIfWithin500(lastClickTimeStampMilliseconds)) return;
    OutgameMail::RequestDeleteMail(mailId);
}

// ---- system mail ----------------------------------------------------------------------------------

void ListItemSystemPost::UpdateEntity(int32_t id, const std::string& message, double expiry,
                                      const SystemPostRewardModel& attachedItem) {
    mailId = id;
    attachedItemInfo = attachedItem;
    if (messageText) messageText->SetText(MailMessageText(message, {}, false));
    const std::string& itemId = attachedItem.ItemId;
    // Everything is hidden and emptied first, because the branches below only show what their own
    // kind needs and a row may be filled more than once.
    SetShown(currencyIconBackground, false);
    SetShown(itemIconBackground, false);
    SetShown(emptyItemIcon, false);
    if (itemCountText) itemCountText->SetText({});
    if (currencyCountText) currencyCountText->SetText({});
    auto currency = [&](size_t sprite, std::string count) {
        SetShown(currencyIconBackground, true);
        SetAtlasSprite(currencyIcon, itemList, sprite);
        if (currencyCountText) currencyCountText->SetText(std::move(count));
    };
    // Puts large amounts through the language's number format. A count that does not parse is
    // shown as received, and without a language manager the plain digits are used.
    auto bigCount = [&] {
        const LanguageManager* language = LanguageManager::Instance();
        const auto amount = BigInteger::Parse(attachedItem.Count);
        if (!amount) return attachedItem.Count;
        return language ? language->NumberToString(*amount) : amount->ToString();
    };
    static constexpr std::pair<const char*, const char*> kKinds[] = {{"weapon", "Thumbnails/Weapon_"},
                                                                     {"class", "Thumbnails/Class_"},
                                                                     {"pet", "Pets/Thumbnails/Pet_"},
                                                                     {"mercenary", "Thumbnails/Mercenary_"}};
    const char* thumbnail = nullptr;
    // System mail names the kind in ItemId and the item in ItemCode, so the kind is compared whole
    // and not by prefix.
    for (const auto& [kind, path] : kKinds)
        if (itemId == kind) thumbnail = path;
    if (itemId == "gem") {
        currency(0, attachedItem.Count);
    } else if (itemId == "gold") {
        currency(1, bigCount());
    } else if (itemId == "heart") {
        currency(2, bigCount());
    } else if (itemId == "ticket_raid") {
        currency(3, attachedItem.Count);
    } else if (thumbnail && attachedItem.ItemCode.size() >= 2) {
        SetShown(itemIconBackground, true);
        // The last two characters of the code pick the picture: kind "pet" with a code ending in
        // "03" loads "Pets/Thumbnails/Pet_03". Unlike LastTwo, this does not check that they are
        // digits.
        SetSprite(itemIcon, thumbnail + attachedItem.ItemCode.substr(attachedItem.ItemCode.size() - 2));
        if (itemCountText) itemCountText->SetText(Format("x {0}", attachedItem.Count));
    } else {
        SetShown(emptyItemIcon, true);
    }
    // Depends on the id alone, so an attachment of an unknown kind, shown with the empty icon,
    // still hides the delete button until the mail expires.
    hasAttachment_ = !itemId.empty();
    SetShown(deleteButton, !hasAttachment_);
    expiredTime = expiry;
    if (timeText) timeText->SetText(MailTimeText(UIPopupInbox2::RemainingSeconds(expiredTime)));
    isInit = true;
}

void ListItemSystemPost::Start() { StartCoroutine(UpdateTime()); }

engine::Routine ListItemSystemPost::UpdateTime() {
    co_await engine::WaitUntil([this] { return isInit; });
    while (true) {
        const int64_t r = UIPopupInbox2::RemainingSeconds(expiredTime);
        if (timeText) timeText->SetText(MailTimeText(r));
        if (r < 0) {
            // Mail without an attachment has had its delete button since UpdateEntity.
            if (hasAttachment_) SetShown(deleteButton, true);
            co_return;
        }
        co_await engine::WaitForSeconds(1);
    }
}

void ListItemSystemPost::OnDeleteButtonClick() {
    OutgameMail::RequestDeleteSystemMail(mailId);
}

} // namespace game
