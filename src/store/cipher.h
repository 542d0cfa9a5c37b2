// CipherKey: a 16-byte RC4 key whose every use restarts the keystream, so each encrypted block
// of a wallet can be decrypted alone, in any order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "store/md5.h"
#include "store/rc4.h"

namespace ql {

class CipherKey {
  public:
    CipherKey();
    ~CipherKey();  // wipes the key
    CipherKey(const CipherKey&) = default;
    CipherKey& operator=(const CipherKey&) = default;

    // Keys from a 16-byte digest; with none, clears. Returns whether a digest was given.
    bool SetKey(const uint8_t* digest);
    bool SetKey(const Md5Bytes& digest) { return SetKey(digest.data()); }

    // Keys from the MD5 of the first 8 characters (16 bytes, UTF-16LE) of a text; a text of
    // fewer than 8 characters sets nothing and returns false.
    bool SetKeyFromText(std::u16string_view text);

    bool IsKeyed() const { return keyed_; }
    const Md5Bytes& Key() const { return key_; }

    // XORs `count` bytes with a fresh keystream (from its first byte) into `destination`,
    // which may be `source`. Encrypt and Decrypt are the same; false (nothing done) if unkeyed.
    [[nodiscard]] bool Encrypt(const void* source, std::size_t count, void* destination) const;
    [[nodiscard]] bool Decrypt(const void* source, std::size_t count, void* destination) const {
        return Encrypt(source, count, destination);
    }

    // The keystream from its first byte, for a reader that decrypts a block piece by piece and
    // may stop early. Unkeyed: check IsKeyed first.
    Rc4 Stream() const { return schedule_; }

    void CopyTo(CipherKey& other) const { other = *this; }
    void Clear();

  private:
    bool keyed_ = false;
    Md5Bytes key_{};
    Rc4 schedule_;  // the key schedule, copied at the start of every block
};

}  // namespace ql
