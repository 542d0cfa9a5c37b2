// Legacy wallet files from untrusted bytes: the header, the records, the password check and
// the data block lookups must refuse damage without reading outside a buffer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/text.h"
#include "legacy/code_page.h"
#include "legacy/legacy_wallet.h"

namespace {

void LookUpTags(const ql::LegacyDataBlock& block) {
    for (const std::int64_t tag : {0LL, 1LL, 400LL, 450LL, 451LL, 460LL, 501LL, 4294967295LL}) {
        (void)block.Text(tag);
        (void)block.Number(tag);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/legacy_wallet_fuzz_" + std::to_string(getpid()) + ".wal";
    LookUpTags(ql::LegacyDataBlock(std::vector<std::uint8_t>(data, data + size)));

    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    ql::LegacyWallet wallet;
    if (wallet.Open(ql::Utf8ToUtf16(path)) != ql::LegacyOpenResult::Ok) return 0;
    (void)wallet.CheckPassword(u"password", ql::Windows1252());
    for (const ql::LegacyFolder& folder : wallet.Folders()) {
        for (const ql::LegacyCard& card : wallet.CardsOfFolder(folder.number)) {
            if (const auto block = wallet.ReadDataBlock(card)) LookUpTags(*block);
        }
    }
    return 0;
}
