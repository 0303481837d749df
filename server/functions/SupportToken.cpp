/*
 * Signs and checks the support link's HS256 tokens and loads the keys they are signed with.
 * Signing prints header and claims as JSON, encodes each part and appends the MAC of the joined
 * text; verifying runs the other way and compares the MAC before it parses any JSON from the
 * token. Both directions share one alphabet and one MAC helper, so a change to either decides
 * which tokens still verify. Keys read from a file are handed out only once every field has passed
 * its form check.
 */
#include "server/functions/SupportToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "server/Crypto.h"

namespace server {

using nlohmann::ordered_json;

namespace {

// A character's position is its six-bit value, so the order is part of the format: 'A' is 0, 'a'
// 26, '0' 52, '-' 62 and '_' 63.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// The refusal text in ReadSupportPortalSettings spells this number out; change both together.
constexpr size_t kMaxBrandKeyBytes = 128;
// what a token can grow to with the claims' limits, with room to spare; longer texts are not looked at
constexpr size_t kMaxTokenBytes = 8 * 1024;

int Sextet(char ch) {
    const size_t at = kAlphabet.find(ch);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Returns the 32 raw bytes of the MAC, not hexadecimal. The key's characters are used as they
// stand: a key of 32 hexadecimal characters counts as 32 bytes, not 16.
std::string Mac(std::string_view key, std::string_view signingInput) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size(), mac, &size))
        throw std::runtime_error("HMAC-SHA-256 failed");
    return std::string(reinterpret_cast<const char*>(mac), size);
}

const ordered_json& Header() {
    static const ordered_json header{{"alg", "HS256"}, {"typ", "JWT"}};
    return header;
}

bool LowerHex(const std::string& text, size_t size) {
    return text.size() == size &&
           std::all_of(text.begin(), text.end(), [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

} // namespace

// The match is exact and case-sensitive, so "en", "KO" and an empty code all get the default
// brand. The reference points into these settings and lives no longer than they do.
const std::string& SupportPortalSettings::BrandKey(std::string_view language) const {
    if (language == "ko") return brandKeyKo;
    if (language == "zh_chs") return brandKeyZhChs;
    if (language == "zh_cht") return brandKeyZhCht;
    if (language == "ja") return brandKeyJa;
    return brandKeyDefault;
}

std::optional<SupportPortalSettings> ReadSupportPortalSettings(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions turns malformed or empty text into a discarded value, which the
    // object check below refuses.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) {
        error = file.string() + " is not a JSON object";
        return std::nullopt;
    }
    // False only for a member of the wrong type. An absent or null one counts as read and leaves
    // `out` empty: fine for a brand key, while LowerHex's length check then refuses the access and
    // secret keys.
    auto member = [&](const char* key, std::string& out) {
        auto it = doc.find(key);
        if (it == doc.end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // The link lifetime is not read from the file and keeps its default.
    SupportPortalSettings settings;
    if (!member("AccessKey", settings.accessKey) || !LowerHex(settings.accessKey, 16)) {
        error = file.string() + ": AccessKey must be 16 lower-case hexadecimal characters";
        return std::nullopt;
    }
    // the message never quotes the key
    if (!member("SecretKey", settings.secretKey) || !LowerHex(settings.secretKey, 32)) {
        error = file.string() + ": SecretKey must be 32 lower-case hexadecimal characters";
        return std::nullopt;
    }
    const std::pair<const char*, std::string*> brands[] = {{"BrandKeyKo", &settings.brandKeyKo},
                                                           {"BrandKeyZhChs", &settings.brandKeyZhChs},
                                                           {"BrandKeyZhCht", &settings.brandKeyZhCht},
                                                           {"BrandKeyJa", &settings.brandKeyJa},
                                                           {"BrandKeyDefault", &settings.brandKeyDefault}};
    for (const auto& [key, out] : brands) {
        // `member` must run first, since it fills the text that the two later checks look at.
        const bool printable = member(key, *out) && out->size() <= kMaxBrandKeyBytes &&
                               std::none_of(out->begin(), out->end(), [](unsigned char ch) { return ch < 0x20 || ch == 0x7F; });
        if (!printable) {
            error = file.string() + ": " + key + " must be a text of at most 128 bytes without control characters";
            return std::nullopt;
        }
    }
    return settings;
}

SupportPortalSettings RandomSupportPortalKeys() {
    SupportPortalSettings settings;
    settings.accessKey = Lower(RandomHex(8));
    settings.secretKey = Lower(RandomHex(16));
    return settings;
}

std::string Base64Url(std::string_view bytes) {
    std::string out;
    // The unpadded length, rounded up: 1 byte takes 2 characters, 2 take 3 and 3 take 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Without the unsigned casts a byte from 0x80 up could be sign-extended and overwrite its
        // neighbours' bits. "Man" gives 0x4D616E, sextets 19, 22, 5 and 46, so "TWFu".
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(v >> shift) & 0x3F]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 0x3F]);
        out.push_back(kAlphabet[(v >> 12) & 0x3F]);
        if (rest == 2) out.push_back(kAlphabet[(v >> 6) & 0x3F]);
    }
    return out;
}

std::optional<std::string> FromBase64Url(std::string_view text) {
    // A single left-over character carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    for (char ch : text) {
        const int sextet = Sextet(ch);
        if (sextet < 0) return std::nullopt;
        // Bits already written out stay in the buffer and shift off its top; only the lowest
        // `bits` count. For "TQ", 19 and 16 make 1232; shifted right by 4 that is 77, 'M', with
        // four zero bits left. "TR" would leave a 1 and is refused.
        buffer = (buffer << 6) | static_cast<unsigned>(sextet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // the unused low bits of the last character must be zero: one text per byte string
    if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::string SignSupportToken(std::string_view key, const ordered_json& claims) {
    if (key.empty()) throw std::invalid_argument("no support portal key");
    const auto dump = [](const ordered_json& value) {
        // Invalid UTF-8 in a claim is replaced rather than making dump throw, so odd device text
        // still yields a token.
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string token = Base64Url(dump(Header())) + "." + Base64Url(dump(claims));
    const std::string signature = Base64Url(Mac(key, token));
    return token + "." + signature;
}

std::optional<ordered_json> VerifySupportToken(std::string_view key, std::string_view token, std::int64_t now) {
    if (key.empty() || token.size() > kMaxTokenBytes) return std::nullopt;
    const size_t first = token.find('.');
    // With no first dot, npos is passed on; searching from npos + 1 would wrap round to the start.
    const size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) return std::nullopt;
    const auto signature = FromBase64Url(token.substr(second + 1));
    // The MAC is taken over the received text, never over JSON printed again, which could differ
    // in spacing or order.
    const std::string expected = Mac(key, token.substr(0, second));
    // The sizes must match first, because CRYPTO_memcmp reads that many bytes from both sides; its
    // running time does not depend on where they differ.
    if (!signature || signature->size() != expected.size() ||
        CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    const auto header = FromBase64Url(token.substr(0, first));
    const auto payload = FromBase64Url(token.substr(first + 1, second - first - 1));
    if (!header || !payload) return std::nullopt;
    const ordered_json head = ordered_json::parse(*header, nullptr, false);
    if (!head.is_object()) return std::nullopt;
    auto alg = head.find("alg");
    if (alg == head.end() || !alg->is_string() || alg->get<std::string>() != "HS256") return std::nullopt;
    ordered_json claims = ordered_json::parse(*payload, nullptr, false);
    if (!claims.is_object()) return std::nullopt;
    auto exp = claims.find("exp");
    // A token ends at its "exp" second: with 1000 it passes at 999 and is refused at 1000.
    if (exp == claims.end() || !exp->is_number_integer() || exp->get<std::int64_t>() <= now) return std::nullopt;
    return claims;
}

} // namespace server
