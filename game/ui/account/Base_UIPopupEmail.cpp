/*
 * Address checking works on the text alone, while refusals go from a numeric code to a text key
 * and then to an alert through UIManager.
 */
#include "game/ui/account/Base_UIPopupEmail.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "game/shell/Debug.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "services/backend/BackendErrors.h"

namespace game {

namespace {

// The pieces are views into `text`, which must outlive them. Empty pieces are kept: "a..b" split
// at dots gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// True for an empty text too, so this one test rejects both missing and all-space parts.
bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

bool Base_UIPopupEmail::CheckEmail(std::string_view email) {
    const auto parts = Split(email, '@');
    // Exactly two pieces means exactly one "@": "a@b@c" gives three and fails.
    if (parts.size() != 2 || Blank(parts[0]) || Blank(parts[1])) return false;
    const auto domain = Split(parts[1], '.');
    return domain.size() >= 2 && !domain[0].empty() && !domain[1].empty();
}

std::string Base_UIPopupEmail::ErrorTextKey(int32_t code) {
    switch (code) {
    case 1000:
    case 1142: return "BackendErrorCode.InvalidEmailOrPassword";
    case 1001: return "BackendErrorCode.AccountNotFound";
    case 1005: return "BackendErrorCode.InvalidEmailAddress";
    case 1006: return "BackendErrorCode.EmailAddressNotAvailable";
    default: return {};
    }
}

void Base_UIPopupEmail::NetErrorPopUp(int32_t code) {
    const std::string name(services::BackendErrorName(static_cast<services::BackendErrorCode>(code)));
    // Logged before the key is looked up, so codes that show no alert still leave a trace.
    Debug::LogError(ClassName() + ".NetErrorPopUp Fail : " + name);
    const std::string key = ErrorTextKey(code);
    if (key.empty()) return;
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(NetErrorText(key));
}

} // namespace game
