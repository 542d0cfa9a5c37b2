// How a wallet derives its keys and tests a password. All text is hashed as UTF-16LE without
// its terminating zero.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/time.h"
#include "store/cipher.h"
#include "store/md5.h"

namespace ql {

// Stands in for the password of a wallet created without one.
inline constexpr std::u16string_view kDefaultPassword = u"MarbleFinch42";

// Passwords that can ever match have this many characters.
inline constexpr std::size_t kMinPasswordLength = 3;
inline constexpr std::size_t kMaxPasswordLength = 24;

// The 8-byte seed of the information key, a fixed mapping of the wallet's creation time.
std::array<uint8_t, 8> InfoKeySeed(const SystemTime& created);

// The information key: MD5 of the seed of the creation time.
CipherKey MakeInfoKey(const SystemTime& created);

// MD5 of the password's UTF-16LE bytes.
Md5Bytes PasswordDigest(std::u16string_view password);

// Encrypt(infoKey, MD5(password)): the stored password check, and the data key of a new wallet.
Md5Bytes MakePasswordCheck(const CipherKey& infoKey, std::u16string_view password);

// Whether a candidate of 3 to 24 characters reproduces the stored password check.
bool PasswordPasses(const CipherKey& infoKey, const Md5Bytes& passwordCheck,
                    std::u16string_view candidate);

}  // namespace ql
