// Feeds arbitrary bytes to the forms file readers as a file: they must refuse or read, never
// read outside the bytes. A form that reads is written again and must read back the same, and
// its description texts are built.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/locale.h"
#include "cards/forms_exchange.h"
#include "cards/forms_file.h"
#include "store/wallet.h"

namespace {

// Appends the process id so that parallel fuzzing processes sharing the temp folder do not write
// over each other's files.
std::u16string TempPath(const char* name) {
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string(name) + "_" + std::to_string(::getpid()));
    return path.u16string();
}

// True only when an existing file opened for reading; other readers may still share it.
bool OpenRead(ql::File& file, const std::u16string& path) {
    return file.Open(path, ql::FileAccess::Read, ql::FileShare::ShareRead,
                     ql::FileCreate::OpenExisting) == ql::FileOpenError::None;
}

// A wallet to read forms into; nothing is ever saved into it.
ql::Wallet& TargetWallet() {
    static ql::Wallet wallet;
    // Runs once per process: it removes any wallet left by an earlier run with the same process
    // id, then creates and opens a fresh one.
    static const bool opened = [] {
        const std::u16string path = TempPath("forms_file_fuzz_wallet.ql5");
        std::filesystem::remove(std::filesystem::path(path));
        return wallet.CreateWallet(path, false, std::nullopt, std::nullopt, false) ==
                   ql::CREATE_OK &&
               wallet.OpenWallet(path, std::nullopt, true) == ql::OPEN_OK;
    }();
    // Without a wallet the target cannot run, so the process stops rather than test nothing.
    if (!opened) std::abort();
    return wallet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace ql;
    static const std::u16string input = TempPath("forms_file_fuzz_input.qlx");
    static const std::u16string again = TempPath("forms_file_fuzz_again.qlx");
    static const FixedLocale locale;
    {
        // The input goes to a file, closed at the brace, because the readers take a path or a File
        // rather than bytes.
        std::ofstream out(std::filesystem::path(input), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    File file;
    CardRecord card;
    FormsFileHeader header;
    // The result is ignored: for this call only staying inside the bytes matters, whether the file
    // is refused or read.
    if (OpenRead(file, input)) {
        CardRecord imported;
        (void)ReadFormsFile(imported, file, header, TargetWallet());
    }
    (void)FormsFilePreview(input, locale);

    std::u16string name;
    File peek;
    // A file that does not peek is a normal outcome, not a failure; only a form that peeked goes
    // on to the round trip.
    if (!OpenRead(peek, input) || !PeekFormsFile(card, peek, header, name)) return 0;
    (void)FormDescriptionText(name, header, true, locale);

    File out;
    // CreateAlways empties the copy left by the previous input.
    if (out.Open(again, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::CreateAlways) !=
        FileOpenError::None)
        std::abort();
    // Writing back what was just peeked must succeed, so a failure aborts.
    if (WriteFormsFile(card, out, false, header.Author(), header.Description(), LocalClock()) !=
        FORMS_WRITE_OK)
        std::abort();
    // Closed first, so the reread works on a finished file through a handle of its own.
    out.Close();
    File reread;
    CardRecord back;
    FormsFileHeader backHeader;
    std::u16string backName;
    // The round trip must keep the name, the field and attachment counts, the description and the
    // author; any difference aborts.
    if (!OpenRead(reread, again) || !PeekFormsFile(back, reread, backHeader, backName) ||
        backName != name || back.FieldCount() != card.FieldCount() ||
        back.AttachmentCount() != card.AttachmentCount() ||
        backHeader.Description() != header.Description() || backHeader.Author() != header.Author())
        std::abort();
    return 0;
}
