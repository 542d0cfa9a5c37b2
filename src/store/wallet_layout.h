// Byte layout of a wallet file (".ql5"). All numbers are little-endian; times are 16-byte
// SYSTEMTIMEs in local time. Offsets are within their record.
//
//   0     76    file header (plain)
//   76    3148  wallet information section
//   3224  1756  wallet settings section
//   4980  ...   item records: 748-byte item header, custom icon bytes, card contents
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ql {

using Magic16 = std::array<uint8_t, 16>;

namespace file_layout {
inline constexpr uint32_t kHeaderOffset = 0;  // the file header
inline constexpr uint32_t kInfoOffset = 76;
inline constexpr uint32_t kSettingsOffset = 3224;
inline constexpr uint32_t kItemsOffset = 4980;
}  // namespace file_layout

namespace header_layout {
inline constexpr uint32_t kSize = 76;
inline constexpr uint32_t kSignature = 0;  // 64: 8-bit text, zero-padded
inline constexpr uint32_t kSignatureSize = 64;
inline constexpr uint32_t kVersion = 64;  // 8: "(5.00a)"
inline constexpr uint32_t kVersionSize = 8;
inline constexpr uint32_t kPlatform = 72;  // 4: "PC"
inline constexpr uint32_t kPlatformSize = 4;
}  // namespace header_layout

namespace info_layout {
inline constexpr uint32_t kSize = 3148;
inline constexpr uint32_t kHeadMagic = 0;
inline constexpr uint32_t kChangeTime = 16;
inline constexpr uint32_t kChangeBits = 32;
inline constexpr uint32_t kCreatedFlag = 36;    // u32 1 once created
inline constexpr uint32_t kPasswordCheck = 40;  // 16, info key
inline constexpr uint32_t kKeyMaterial = 56;    // 16, info key
inline constexpr uint32_t kRandom1 = 72;        // u32, new on every write
inline constexpr uint32_t kCreationTime = 76;   // the information key comes from it
inline constexpr uint32_t kRandom2 = 108;       // u32, new on every write
inline constexpr uint32_t kHint = 432;          // 512, info key, whole
inline constexpr uint32_t kHintSize = 512;
// 944: long text (1024 bytes), 1968: ten short texts (64 bytes each): kept zero.
inline constexpr uint32_t kSpecialNames = 2608;  // 3 x 128, info key, each whole
inline constexpr uint32_t kSpecialNameSize = 128;
inline constexpr uint32_t kSpecialIcon1 = 2992;
inline constexpr uint32_t kSpecialIcon3 = 2996;
inline constexpr uint32_t kSpecialIcon2 = 3000;
inline constexpr uint32_t kLastSync = 3004;
inline constexpr uint32_t kTailMagic = 3132;

// Change bits at kChangeBits.
inline constexpr uint32_t kChangedPassword = 1;
inline constexpr uint32_t kChangedHint = 2;
// 4 and 8 stand for the short and long texts, which the system never changes.
inline constexpr uint32_t kChangedSpecialFolders = 16;
inline constexpr uint32_t kChangedSyncTime = 32;

inline constexpr Magic16 kHead = {0x12, 0xA2, 0x42, 0x5D, 0x1B, 0x03, 0xD9, 0x44,
                                  0xA2, 0xCA, 0xDC, 0x16, 0xCA, 0xE4, 0xF9, 0x27};
inline constexpr Magic16 kTail = {0x41, 0xFB, 0x38, 0x90, 0x92, 0xB5, 0xFC, 0x47,
                                  0x82, 0x5D, 0xAF, 0x74, 0x93, 0xAC, 0x18, 0xAF};
}  // namespace info_layout

namespace settings_layout {
inline constexpr uint32_t kSize = 1756;
inline constexpr uint32_t kHeadMagic = 0;
inline constexpr uint32_t kChangeTime = 16;
inline constexpr uint32_t kChangeBits = 32;
inline constexpr uint32_t kDisplayBlock = 36;  // 64: sixteen u32, the default card display
inline constexpr uint32_t kSettingA = 100;
inline constexpr uint32_t kSettingB = 104;
inline constexpr uint32_t kSecondSecurity = 108;
inline constexpr uint32_t kAutoCloseMinutes = 112;
inline constexpr uint32_t kSettingC = 116;
inline constexpr uint32_t kSettingD = 120;
inline constexpr uint32_t kFolderTreeColour = 124;
inline constexpr uint32_t kCardTreeColour = 128;
inline constexpr uint32_t kFavouritesInUse = 288;
// 292 and 296: lists 3 and 2 in use.
inline constexpr uint32_t kFavourites = 300;  // 32 ItemId slots
// 812: list 2 (32 ItemId slots), 1324: list 3 (10 slots): kept as read, never filled.
inline constexpr uint32_t kTailMagic = 1740;

inline constexpr Magic16 kHead = {0xC8, 0xF7, 0x82, 0x4E, 0x69, 0x0D, 0x11, 0x44,
                                  0x99, 0x85, 0x9E, 0xDC, 0x14, 0x20, 0xE9, 0xAB};
inline constexpr Magic16 kTail = {0xAA, 0x01, 0xB0, 0x68, 0x0F, 0x55, 0xCE, 0x4E,
                                  0x9D, 0x3B, 0xEA, 0x38, 0x14, 0xC6, 0xE6, 0xEE};
}  // namespace settings_layout

namespace item_layout {
inline constexpr uint32_t kSize = 748;
inline constexpr uint32_t kKindTag = 0;
inline constexpr uint32_t kId = 16;
inline constexpr uint32_t kParentId = 32;
inline constexpr uint32_t kChangeBits = 48;
inline constexpr uint32_t kCreated = 52;
inline constexpr uint32_t kModified = 68;
inline constexpr uint32_t kDeletedAt = 84;
inline constexpr uint32_t kName = 100;  // 512, data key, whole
inline constexpr uint32_t kNameSize = 512;
inline constexpr uint32_t kDeleted = 612;
inline constexpr uint32_t kReserved = 624;  // i32, -1 when created
inline constexpr uint32_t kDefaultForm = 628;
inline constexpr uint32_t kIcon = 708;
inline constexpr uint32_t kIconSize = 712;     // custom icon bytes with padding
inline constexpr uint32_t kIconPadding = 716;  // 1..4
inline constexpr uint32_t kIconMd5 = 720;
inline constexpr uint32_t kIconZero = 736;
inline constexpr uint32_t kContentsSize = 740;
inline constexpr uint32_t kContentsZero = 744;

inline constexpr Magic16 kCardTag = {0xED, 0xBC, 0x16, 0x9C, 0x56, 0xC2, 0xB4, 0x40,
                                     0x8D, 0x46, 0xEF, 0xA4, 0xFD, 0x93, 0xFC, 0x3F};
inline constexpr Magic16 kFolderTag = {0x7B, 0x59, 0x5D, 0x8B, 0xE8, 0x58, 0xB9, 0x48,
                                       0xA9, 0x09, 0x9A, 0x2E, 0xF5, 0x84, 0x5A, 0x60};
inline constexpr Magic16 kFormsFolderTag = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x11, 0x11,
                                            0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x02, 0x03};
}  // namespace item_layout

// Card contents: the 64-byte display block, then chunks of a 12-byte header (u32 zero,
// u32 type, u32 payload length) and a payload.
namespace contents_layout {
inline constexpr uint32_t kDisplayBlockSize = 64;
inline constexpr uint32_t kChunkHeaderSize = 12;
inline constexpr uint32_t kChunkField = 1;
inline constexpr uint32_t kChunkImage = 3;
inline constexpr uint32_t kChunkSound = 4;
inline constexpr uint32_t kChunkAttachment = 6;

// The field header (72 bytes) is CardField::Header.
inline constexpr uint32_t kImageHeaderSize = 48;
inline constexpr uint32_t kSoundHeaderSize = 32;
inline constexpr uint32_t kAttachmentHeaderSize = 68;
}  // namespace contents_layout

// Padding after a variable block of n bytes: 1 to 4 zero bytes; a block of 0 bytes is absent.
inline constexpr uint32_t PaddingFor(uint32_t n) { return n == 0 ? 0 : 4 - (n % 4); }
inline constexpr uint32_t PaddedSize(uint32_t n) { return n + PaddingFor(n); }

}  // namespace ql
