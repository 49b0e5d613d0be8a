/*
 * Digests bytes through OpenSSL's one-shot EVP call and writes the result as hexadecimal text.
 * md5_hex_upper() chains the other two functions and turns a refused digest into an empty string,
 * which no successful digest can give, since that has 32 digits.
 */
#include "platform/device/md5.h"

#include <openssl/evp.h>

#include "platform/core/log.h"

namespace afus {

std::optional<Md5Digest> md5_digest(std::string_view bytes) {
    Md5Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
        size != digest.size()) {
        // Once: a provider without MD5 refuses every call alike.
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_error("md5: the crypto library refused MD5 (FIPS-only configuration?); digests left empty");
        }
        return std::nullopt;
    }
    return digest;
}

std::string md5_hex_upper(std::string_view bytes) {
    const std::optional<Md5Digest> digest = md5_digest(bytes);
    return digest ? hex_upper(*digest) : std::string();
}

std::string hex_upper(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first: 0x9C gives 9 from the shift and C from the mask.
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

}  // namespace afus
