#include "server/Crypto.h"

// SHA-256's own calls: the digest interface's provider lookups cost more than the hash of a short text
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace server {

namespace {

void HexInto(char* out, const unsigned char* data, size_t size, const char* digits) {
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 0xF];
    }
}

std::string Hex(const unsigned char* data, size_t size, const char* digits) {
    std::string out(size * 2, '\0');
    HexInto(out.data(), data, size, digits);
    return out;
}

} // namespace

std::string RandomHex(size_t bytes) {
    // straight from the kernel's generator at each call: no state of our own that a fork could share
    std::string out(bytes * 2, '\0');
    unsigned char chunk[256];
    for (size_t done = 0; done < bytes;) {
        const ssize_t got = getrandom(chunk, std::min(sizeof chunk, bytes - done), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw std::runtime_error("the secure random generator failed");
        HexInto(out.data() + 2 * done, chunk, static_cast<size_t>(got), "0123456789ABCDEF");
        done += static_cast<size_t>(got);
    }
    return out;
}

std::string Sha256Hex(std::string_view text) {
    // every ticket and sign-in id is hashed, straight into a buffer on the stack
    SHA256_CTX context;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    if (SHA256_Init(&context) != 1 || SHA256_Update(&context, text.data(), text.size()) != 1 ||
        SHA256_Final(digest, &context) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, sizeof digest, "0123456789abcdef");
}

std::string HmacSha256Hex(std::string_view key, std::string_view message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), mac, &size))
        throw std::runtime_error("HMAC-SHA-256 failed");
    return Hex(mac, size, "0123456789abcdef");
}

} // namespace server
