// MD5 digests (RFC 1321), for showing a device identifier without showing
// the identifier itself. Not for security.
//
// The input is taken as bytes, so a UTF-8 string is digested as its UTF-8
// bytes. If the crypto library refuses MD5 (a FIPS-only configuration), one
// error is logged and the empty answers below are returned.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace afus {

using Md5Digest = std::array<std::uint8_t, 16>;

std::optional<Md5Digest> md5_digest(std::string_view bytes);

// 32 upper-case hexadecimal digits, byte by byte in order
// ("abc" -> "900150983CD24FB0D6963F7D28E17F72"); empty when MD5 is unavailable.
std::string md5_hex_upper(std::string_view bytes);

// Two upper-case hexadecimal digits per byte, in order.
std::string hex_upper(std::span<const std::uint8_t> bytes);

}  // namespace afus
