// The customer-support portal's signed link: a JSON web token (HS256, compact form: header, claims and
// signature, each base64url without padding, joined by "."), signed with the portal's secret key. Only
// the server holds the key; the game asks for a token ("getSupportPortalToken") and opens the portal
// with it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

/// The portal's keys, issued by the support portal and supplied with the server's deployment.
struct SupportPortalSettings {
    /// 16 lower-case hexadecimal characters; travels inside every token.
    std::string accessKey;
    /// 32 lower-case hexadecimal characters; signs the tokens. A secret: never logged. Empty: the
    /// support link is refused.
    std::string secretKey;
    /// The portal's brand of each game language ("ko", "zh_chs", "zh_cht", "ja", every other).
    std::string brandKeyKo;
    std::string brandKeyZhChs;
    std::string brandKeyZhCht;
    std::string brandKeyJa;
    std::string brandKeyDefault;
    /// How long a link stays good after it was signed.
    std::chrono::seconds linkLifetime{std::chrono::minutes(5)};

    /// The brand key of a game language code.
    const std::string& BrandKey(std::string_view language) const;
};

/// Reads the settings from a JSON file {"AccessKey", "SecretKey", "BrandKeyKo", "BrandKeyZhChs",
/// "BrandKeyZhCht", "BrandKeyJa", "BrandKeyDefault"}; the brand keys may be left out. None, with the
/// reason in `error`, when the file does not read or a key is not of its form.
std::optional<SupportPortalSettings> ReadSupportPortalSettings(const std::filesystem::path& file, std::string& error);
/// Fresh random keys of the portal's form and no brands: a server run with no portal of its own.
SupportPortalSettings RandomSupportPortalKeys();

/// base64url without padding.
std::string Base64Url(std::string_view bytes);
/// The bytes of a base64url text without padding; none for any other text.
std::optional<std::string> FromBase64Url(std::string_view text);

/// The compact HS256 token of the claims, signed with the key's bytes. Throws std::invalid_argument for
/// an empty key.
std::string SignSupportToken(std::string_view key, const nlohmann::ordered_json& claims);
/// The claims of a token signed with the key whose integer "exp" lies after `now`; none for a token
/// of another form, algorithm or key, a changed one and an expired one. An empty key accepts nothing.
std::optional<nlohmann::ordered_json> VerifySupportToken(std::string_view key, std::string_view token, std::int64_t now);

} // namespace server
