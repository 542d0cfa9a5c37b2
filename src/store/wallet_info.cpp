/*
 * Keeps the wallet information section as one fixed-size byte record and reads and writes its
 * fields at the offsets of info_layout. Read checks both magics and InitNew fills a fresh record;
 * both then rebuild the keys, deriving the information key from the creation time and decrypting
 * the key material with it into the data key. Each setter writes into the record and calls Stamp,
 * which ORs in a change bit, sets the change time and marks the section changed, so that a later
 * Write saves it.
 */
#include "store/wallet_info.h"

#include <cstring>

#include "store/byte_order.h"
#include "store/text_block.h"
#include "store/wallet_keys.h"

namespace ql {

using namespace info_layout;

namespace {

// Where the name and the icon number of special folder n (1..3) are kept.
uint32_t NameOffset(int n) { return kSpecialNames + (n - 1) * kSpecialNameSize; }
// Any n other than 1 or 2 gives the third icon word; both callers check n first.
uint32_t IconOffset(int n) {
    return n == 1 ? kSpecialIcon1 : n == 2 ? kSpecialIcon2 : kSpecialIcon3;
}

}  // namespace

// dataKey_ is never null, because every path that replaces it makes a new one.
WalletInfo::WalletInfo() : dataKey_(std::make_shared<CipherKey>()) {}

void WalletInfo::Clear() {
    // A zeroed record makes HasPassword and Hint report none until the next Read or InitNew.
    record_.fill(0);
    file.Attach(nullptr);
    file.valid = false;
    changed = false;
    infoKey_.Clear();
    // Item headers handed out earlier keep the key they had; the next wallet gets a new one.
    dataKey_ = std::make_shared<CipherKey>();
}

void WalletInfo::InitNew(const SystemTime& now, std::optional<std::u16string_view> password) {
    record_.fill(0);
    // A fresh data key, so headers bound to the previous wallet keep theirs.
    dataKey_ = std::make_shared<CipherKey>();
    std::memcpy(At(kHeadMagic), kHead.data(), 16);
    std::memcpy(At(kTailMagic), kTail.data(), 16);
    PutTime(At(kChangeTime), now);
    PutTime(At(kCreationTime), now);
    // The information key is needed for the password check below. RebuildKeys derives it again and
    // decrypts the key material just stored.
    infoKey_ = MakeInfoKey(now);

    // keyMaterial = Encrypt(info, dataKey) = MD5(password): the data key comes back from it
    // without the password.
    const Md5Bytes digest = PasswordDigest(password ? *password : kDefaultPassword);
    std::memcpy(At(kKeyMaterial), digest.data(), 16);
    // Without a password the check stays all zero, which HasPassword reads as no password.
    if (password) {
        const Md5Bytes check = MakePasswordCheck(infoKey_, *password);
        std::memcpy(At(kPasswordCheck), check.data(), 16);
    }
    PutU32(At(kCreatedFlag), 1);
    RebuildKeys();
    file.valid = true;
    changed = true;
}

// When decryption fails the data key is cleared rather than left holding old bytes. The local copy
// is zeroed either way.
void WalletInfo::RebuildKeys() {
    infoKey_ = MakeInfoKey(Created());
    Md5Bytes key;
    if (infoKey_.Decrypt(At(kKeyMaterial), 16, key.data()))
        dataKey_->SetKey(key);
    else
        dataKey_->Clear();
    key.fill(0);
}

int WalletInfo::Read() {
    // valid stays false until the read succeeds and both magics match. A read error code is passed
    // back unchanged.
    file.valid = false;
    const int result = file.Read(record_.data(), record_.size());
    if (result != RECORD_OK) return result;
    if (std::memcmp(At(kHeadMagic), kHead.data(), 16) != 0 ||
        std::memcmp(At(kTailMagic), kTail.data(), 16) != 0)
        return RECORD_BAD_FORMAT;
    RebuildKeys();
    file.valid = true;
    changed = false;
    return RECORD_OK;
}

// changed is cleared only on success.
int WalletInfo::Write(Random& random) {
    PutU32(At(kRandom1), static_cast<uint32_t>(random.Next()));
    PutU32(At(kRandom2), static_cast<uint32_t>(random.Next()));
    const int result = file.Write(record_.data(), record_.size());
    if (result == RECORD_OK) changed = false;
    return result;
}

void WalletInfo::Stamp(uint32_t bit, const SystemTime& now) {
    PutU32(At(kChangeBits), ChangeBits() | bit);
    PutTime(At(kChangeTime), now);
    changed = true;
}

SystemTime WalletInfo::Created() const { return GetTime(At(kCreationTime)); }
SystemTime WalletInfo::ChangeTime() const { return GetTime(At(kChangeTime)); }
uint32_t WalletInfo::ChangeBits() const { return GetU32(At(kChangeBits)); }

bool WalletInfo::HasPassword() const { return !AllZero(At(kPasswordCheck), 16); }

bool WalletInfo::PasswordPasses(std::u16string_view candidate) const {
    Md5Bytes check;
    std::memcpy(check.data(), At(kPasswordCheck), 16);
    return ql::PasswordPasses(infoKey_, check, candidate);
}

// Needs 3 to 24 characters and a keyed information key. The key material is left as it is, so the
// data key stays unchanged.
bool WalletInfo::SetPassword(std::u16string_view password, const SystemTime& now) {
    if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength ||
        !infoKey_.IsKeyed())
        return false;
    const Md5Bytes check = MakePasswordCheck(infoKey_, password);
    std::memcpy(At(kPasswordCheck), check.data(), 16);
    Stamp(kChangedPassword, now);
    return true;
}

std::optional<std::u16string> WalletInfo::Hint() const {
    if (AllZero(At(kHint), kHintSize)) return std::nullopt;
    return DecryptTextBlock(infoKey_, At(kHint), kHintSize, kMaxHintLength);
}

void WalletInfo::SetHint(std::optional<std::u16string_view> hint, const SystemTime& now) {
    // With no hint, or with a hint that EncryptTextBlock refuses, the area is zeroed, which Hint
    // then reports as none. The change is stamped in every case.
    if (!hint || !EncryptTextBlock(infoKey_, *hint, kMaxHintLength, At(kHint), kHintSize))
        std::memset(At(kHint), 0, kHintSize);
    Stamp(kChangedHint, now);
}

bool WalletInfo::GetSpecialFolder(int n, std::u16string& name, uint32_t& icon) const {
    if (n < 1 || n > kSpecialFolderCount) return false;
    name = DecryptTextBlock(infoKey_, At(NameOffset(n)), kSpecialNameSize, kMaxSpecialFolderName);
    icon = GetU32(At(IconOffset(n)));
    return true;
}

bool WalletInfo::SetSpecialFolder(int n, std::optional<std::u16string_view> name, uint32_t icon,
                                  const SystemTime& now) {
    if (n < 1 || n > kSpecialFolderCount) return false;
    // kKeepIcon leaves the stored icon word as it is. No name, or a refused one, zeroes the name
    // area.
    if (icon != kKeepIcon) PutU32(At(IconOffset(n)), icon);
    uint8_t* area = At(NameOffset(n));
    if (!name || !EncryptTextBlock(infoKey_, *name, kMaxSpecialFolderName, area, kSpecialNameSize))
        std::memset(area, 0, kSpecialNameSize);
    Stamp(kChangedSpecialFolders, now);
    return true;
}

SystemTime WalletInfo::LastSyncTime() const { return GetTime(At(kLastSync)); }

// The sync time and the change time get the same now.
void WalletInfo::StampSyncTime(const SystemTime& now) {
    PutTime(At(kLastSync), now);
    Stamp(kChangedSyncTime, now);
}

}  // namespace ql
