// The help-portal pages (terms, privacy, refunds, published probabilities), one Korean and one English
// page each, chosen by the game language; the support portal's brand key; and the customer-support entry.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/shell/Enum.h"
#include "game/shell/OptionManager.h"

namespace engine {
class SceneObject;
}

namespace game {

class UrlList {
public:
    enum class ProbabilityType {
        TermsOfService = 0,
        PrivacyPolicy = 1,
        Refund = 2,
        CostumeEffectProbability = 3,
        MagicEnchantmentSuccessProbability = 4,
        MagicEnchantmentOptionProbability = 5,
        WeaponClassArtifactLegendaryArtifactLevelEnhanceProbability = 6,
        AuraLevelEnhanceProbability = 7,
        RaidRewardProbability = 8,
        RuneSynthesisEnhanceTransformProbability = 9,
        RuneDungeonProbability = 10,
        SkillPromotionEnhanceProbability = 11,
        MercenarySkillEnhanceProbability = 12,
        WingEngravingProbability = 13,
        StageDropProbability = 14,
        HotTimeRewardProbability = 15,
    };

    /// The stored option language when there is one, else the device language.
    static OptionManager::LanguageModeType GetLang();
    static bool IsKorean();
    /// The Korean page of the type when the language is Korean, else the English one (deployment
    /// settings named after the field: "TermsOfService", "TermsOfServiceEN", ...); none outside the table.
    static std::optional<std::string> GetLinkByEnum(ProbabilityType type);
    /// Whether the edition has a web page of that type: a screen without one hides the button to it.
    static bool HasLink(ProbabilityType type);
    /// Shows the button to that page only where the edition has it (a button to no page would do nothing).
    static void ShowWhereLinked(engine::SceneObject* button, ProbabilityType type);
    /// The support portal's brand key of the language (deployment settings "BrandKeyKo", "BrandKeyZhChs",
    /// "BrandKeyZhCht", "BrandKeyJa", else "BrandKeyDefault").
    static std::string GetBrandKey();
    /// The customer-support portal for the signed-in player (SupportLinkSender), with the game language
    /// and "<running platform>, <store edition>"; `then` runs once the page opened or the failure alert
    /// was confirmed.
    static void OpenCustomerCenter(std::function<void()> then = {});
    /// The engine's name of the running platform ("Android", "IPhonePlayer", ...).
    static std::string RuntimePlatformName();
};

HALBERD_ENUM_NAMES(UrlList::ProbabilityType, TermsOfService, PrivacyPolicy, Refund, CostumeEffectProbability,
                   MagicEnchantmentSuccessProbability, MagicEnchantmentOptionProbability,
                   WeaponClassArtifactLegendaryArtifactLevelEnhanceProbability, AuraLevelEnhanceProbability,
                   RaidRewardProbability, RuneSynthesisEnhanceTransformProbability, RuneDungeonProbability,
                   SkillPromotionEnhanceProbability, MercenarySkillEnhanceProbability, WingEngravingProbability,
                   StageDropProbability, HotTimeRewardProbability)

} // namespace game
