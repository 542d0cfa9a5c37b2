/*
 * Builds, reads, checks and writes the fixed wallet header record held in record_, moving its
 * bytes through the RecordFile member file. Init fills a new header and marks it valid and
 * changed. Read loads the bytes and sets validity from the signature alone. Write refuses an
 * invalid header and resets the platform field before writing. Clear detaches the file and drops
 * all state.
 */
#include "store/file_header.h"

#include <cstring>

namespace ql {

using namespace header_layout;

std::string_view WalletSignature() {
    static constexpr char kText[] =
        "Kestrelwright\xAE Quiverleaf\xAE File\r\n"
        "http://kestrelwright.com/ql\r\n";
    // Guards the length the signature field expects before its two terminating zero bytes.
    static_assert(sizeof kText - 1 == 62);
    return std::string_view(kText, sizeof kText - 1);
}

void FileHeader::Init() {
    // Zero fill first, so every byte after each text, including the signature's terminating zeros,
    // is zero.
    record_.fill(0);
    const std::string_view signature = WalletSignature();
    std::memcpy(record_.data() + kSignature, signature.data(), signature.size());
    std::memcpy(record_.data() + kVersion, kWalletVersion.data(), kWalletVersion.size());
    std::memcpy(record_.data() + kPlatform, kWalletPlatform.data(), kWalletPlatform.size());
    file.valid = true;
    changed = true;
}

int FileHeader::Read() {
    // Cleared before the read, so a failed read leaves the header invalid.
    file.valid = false;
    const int result = file.Read(record_.data(), record_.size());
    if (result != RECORD_OK) return result;
    // The field is compared as a zero-terminated string: bytes after its first zero don't count.
    const auto* text = reinterpret_cast<const char*>(record_.data() + kSignature);
    const std::size_t length = strnlen(text, kSignatureSize);
    file.valid = std::string_view(text, length) == WalletSignature();
    changed = false;
    return RECORD_OK;
}

int FileHeader::Write() {
    if (!file.valid) return RECORD_NO_BUFFER;
    // The field is zeroed first, so no bytes of a longer platform text read from the file remain
    // after "PC".
    std::memset(record_.data() + kPlatform, 0, kPlatformSize);
    std::memcpy(record_.data() + kPlatform, kWalletPlatform.data(), kWalletPlatform.size());
    const int result = file.Write(record_.data(), record_.size());
    if (result == RECORD_OK) changed = false;
    return result;
}

bool FileHeader::VersionOk() const {
    const auto* text = reinterpret_cast<const char*>(record_.data() + kVersion);
    // The text only has to contain "5." somewhere: "(5.00a)" passes, and so would "(15.2)".
    return std::string_view(text, strnlen(text, kVersionSize)).find("5.") != std::string_view::npos;
}

void FileHeader::Clear() {
    record_.fill(0);
    file.Attach(nullptr);
    file.valid = false;
    changed = false;
}

}  // namespace ql
