// The wallet information section (3148 bytes at offset 76): creation time, the password check
// and key material, the hint, the special folders and the last synchronisation. It holds the
// wallet's two keys: the information key (from the creation time) and the data key.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/random.h"
#include "base/time.h"
#include "store/cipher.h"
#include "store/md5.h"
#include "store/record_file.h"
#include "store/wallet_layout.h"

namespace ql {

// Special folders: favourites, search results and one the tree never shows.
inline constexpr int kSpecialFolderCount = 3;
inline constexpr std::size_t kMaxSpecialFolderName = 63;
inline constexpr std::size_t kMaxHintLength = 255;
// Passing this icon number to SetSpecialFolder keeps the stored icon.
inline constexpr uint32_t kKeepIcon = 0xFFFFFFFF;

class WalletInfo {
  public:
    using Record = std::array<uint8_t, info_layout::kSize>;

    WalletInfo();

    // A new section created at `now`: both magics, times, the password check and key material
    // from the password (none: the default password and an all-zero check), word 36 = 1.
    void InitNew(const SystemTime& now, std::optional<std::u16string_view> password);
    // Reads 3148 bytes; RECORD_BAD_FORMAT on a wrong magic. Rebuilds both keys.
    [[nodiscard]] int Read();
    // Puts fresh random numbers at offsets 72 and 108 and writes 3148 bytes.
    [[nodiscard]] int Write(Random& random);
    // Detaches and zeroes the section; both keys become unkeyed.
    void Clear();

    const CipherKey& InfoKey() const { return infoKey_; }
    // Shared with every item header of the wallet, which encrypts its name with it.
    std::shared_ptr<const CipherKey> DataKey() const { return dataKey_; }

    SystemTime Created() const;
    SystemTime ChangeTime() const;
    uint32_t ChangeBits() const;
    bool HasPassword() const;
    bool PasswordPasses(std::u16string_view candidate) const;
    // Stores the check of a new password of 3 to 24 characters (the data key stays).
    bool SetPassword(std::u16string_view password, const SystemTime& now);

    std::optional<std::u16string> Hint() const;  // none when the hint area is all zero
    void SetHint(std::optional<std::u16string_view> hint, const SystemTime& now);

    // n from 1 to 3.
    bool GetSpecialFolder(int n, std::u16string& name, uint32_t& icon) const;
    bool SetSpecialFolder(int n, std::optional<std::u16string_view> name, uint32_t icon,
                          const SystemTime& now);

    SystemTime LastSyncTime() const;
    void StampSyncTime(const SystemTime& now);

    const Record& Bytes() const { return record_; }

    RecordFile file{info_layout::kSize};
    bool changed = false;

  private:
    void Stamp(uint32_t bit, const SystemTime& now);
    void RebuildKeys();
    uint8_t* At(uint32_t offset) { return record_.data() + offset; }
    const uint8_t* At(uint32_t offset) const { return record_.data() + offset; }

    Record record_{};
    CipherKey infoKey_;
    std::shared_ptr<CipherKey> dataKey_;
};

}  // namespace ql
