/*
 * Turns the game language into page links, a brand key and a support request. GetLang works the
 * language out on every call and nothing is cached here, so a changed option counts from the next
 * call. GetLinkByEnum builds a settings field name from the type and the language, HasLink judges
 * the text found there, and ShowWhereLinked passes that verdict to a button.
 */
#include "game/shell/UrlList.h"

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/SupportLinkSender.h"

namespace game {

using LanguageModeType = OptionManager::LanguageModeType;

LanguageModeType UrlList::GetLang() {
    if (engine::Prefs::HasKey(OptionManager::kLanguageKey)) {
        auto stored = EnumFromName<LanguageModeType>(engine::Prefs::GetString(OptionManager::kLanguageKey));
        // A stored name that matches no language gives English; the device language is used when
        // the key is missing, not when its value is unreadable.
        return stored.value_or(LanguageModeType::en);
    }
    return OptionManager::LanguageFromSystem(engine::Application::systemLanguage());
}

bool UrlList::IsKorean() { return GetLang() == LanguageModeType::ko; }

std::optional<std::string> UrlList::GetLinkByEnum(ProbabilityType type) {
    // Checked before the name is taken: a cast number such as 16, one past the last type, gives
    // none instead of a lookup under a bad field name.
    if (!EnumDefines<ProbabilityType>(static_cast<long long>(type))) return std::nullopt;
    std::string field = EnumName(type);
    // Refund reads "Refund" in Korean and "RefundEN" in every other language, Japanese and Chinese
    // included.
    return DeploymentSettings::Text(IsKorean() ? field : field + "EN");
}

bool UrlList::HasLink(ProbabilityType type) {
    const std::optional<std::string> url = GetLinkByEnum(type);
    // The prefix test is case-sensitive, and an empty text or one without a web scheme counts as
    // no page.
    return url && (url->starts_with("https://") || url->starts_with("http://"));
}

void UrlList::ShowWhereLinked(engine::SceneObject* button, ProbabilityType type) {
    if (button) button->SetActive(HasLink(type));
}

std::string UrlList::GetBrandKey() {
    switch (GetLang()) {
    case LanguageModeType::ko:
        return DeploymentSettings::Text("BrandKeyKo");
    case LanguageModeType::zh_chs:
        return DeploymentSettings::Text("BrandKeyZhChs");
    case LanguageModeType::zh_cht:
        return DeploymentSettings::Text("BrandKeyZhCht");
    case LanguageModeType::ja:
        return DeploymentSettings::Text("BrandKeyJa");
    // English lands here, as does every other language without a case above.
    default:
        return DeploymentSettings::Text("BrandKeyDefault");
    }
}

std::string UrlList::RuntimePlatformName() {
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
        return "Android";
    case engine::RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
    case engine::RuntimePlatform::WindowsPlayer:
        return "WindowsPlayer";
    case engine::RuntimePlatform::LinuxPlayer:
        return "LinuxPlayer";
    }
    return "Unknown";
}

void UrlList::OpenCustomerCenter(std::function<void()> then) {
    SupportRequestData request;
    request.appLanguage = EnumName(GetLang());
    request.server = RuntimePlatformName() + ", " + EnumName(ApplicationEx::EditorControllerData().PlatformType);
    SupportLinkSender::OpenSupportPortal(request, std::move(then));
}

} // namespace game
