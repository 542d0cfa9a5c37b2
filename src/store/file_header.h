// The 76-byte file header that opens every wallet: signature, version text, platform text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "store/record_file.h"
#include "store/wallet_layout.h"

namespace ql {

// The 62 signature bytes (Windows-1252), without the two zero bytes that end the field.
std::string_view WalletSignature();

inline constexpr std::string_view kWalletVersion = "(5.00a)";
inline constexpr std::string_view kWalletPlatform = "PC";

class FileHeader {
  public:
    using Record = std::array<uint8_t, header_layout::kSize>;

    // Signature, version and platform of a new wallet; valid and changed.
    void Init();
    // Reads 76 bytes; the header is valid when its signature text matches. A RecordFile code.
    [[nodiscard]] int Read();
    // Writes "PC" into the platform field, then the 76 bytes; RECORD_NO_BUFFER unless valid.
    [[nodiscard]] int Write();
    // The version text holds "5." somewhere.
    bool VersionOk() const;
    bool IsValid() const { return file.valid; }
    void Clear();

    const Record& Bytes() const { return record_; }
    Record& MutableBytes() { return record_; }

    RecordFile file{header_layout::kSize};
    bool changed = false;

  private:
    Record record_{};
};

}  // namespace ql
