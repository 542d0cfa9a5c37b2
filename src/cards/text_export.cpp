#include "cards/text_export.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "base/file.h"
#include "base/ui_string.h"
#include "cards/exchange_strings.h"
#include "cards/field_display.h"
#include "store/card_record.h"
#include "store/wallet.h"
#include "store/wallet_tree.h"

namespace ql {
namespace {

constexpr std::size_t kMaxAncestors = 8;
constexpr std::u16string_view kMaskedPin = u"********";
constexpr std::size_t kFlushBytes = 64 * 1024;

// A UTF-16 little-endian text file with a byte-order mark and CR LF line ends, written in
// large pieces. A file that did not reach the disk whole is removed again, also when the export
// ends early: a part of an export must not pass for one.
class TextFileWriter {
  public:
    TextFileWriter() = default;
    ~TextFileWriter() { Discard(); }
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    bool Create(const std::u16string& path) {
        if (file_.Open(path, FileAccess::ReadWrite, FileShare::ShareRead,
                       FileCreate::CreateAlways) != FileOpenError::None)
            return false;
        path_ = path;
        buffer_ = {0xFF, 0xFE};
        return true;
    }

    void Line(std::u16string_view text = {}) {
        for (const char16_t c : text) Put(c);
        Put(u'\r');
        Put(u'\n');
        if (buffer_.size() >= kFlushBytes) Flush();
    }

    // Writes what is left; whether the whole text reached the file, which is removed if not.
    bool Close() {
        Flush();
        if (!ok_) {
            Discard();
            return false;
        }
        file_.Close();
        path_.clear();
        return true;
    }

  private:
    void Put(char16_t c) {
        buffer_.push_back(static_cast<uint8_t>(c));
        buffer_.push_back(static_cast<uint8_t>(c >> 8));
    }
    void Flush() {
        if (ok_ && !buffer_.empty()) ok_ = file_.Write(buffer_.data(), buffer_.size()) == RECORD_OK;
        buffer_.clear();
    }
    void Discard() {
        file_.Close();
        if (!path_.empty()) (void)RemoveFile(path_);
        path_.clear();
    }

    File file_;
    std::u16string path_;  // the file while it is not yet written whole
    std::vector<uint8_t> buffer_;
    bool ok_ = true;
};

// Writes a whole file; an incomplete file is removed again.
bool SaveFile(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    File file;
    if (file.Open(path, FileAccess::ReadWrite, FileShare::ShareRead, FileCreate::CreateAlways) !=
        FileOpenError::None)
        return false;
    const bool whole = file.Write(bytes.data(), bytes.size()) == RECORD_OK;
    file.Close();
    if (!whole) (void)RemoveFile(path);
    return whole;
}

std::u16string Numbered(int number, std::u16string_view fileName) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d_", number);
    std::u16string name;
    for (const char* c = digits; *c; ++c) name += static_cast<char16_t>(*c);
    // The stored name comes from a file: keep it inside the export folder.
    name += SafeFileName(FileNameOf(fileName));
    return name;
}

class TextExporter {
  public:
    TextExporter(Wallet& wallet, const ExportOptions& options, const Locale& locale)
        : wallet_(wallet), options_(options), locale_(locale), now_(wallet.ClockRef().Now()) {}

    TextExportResult Run() {
        std::u16string baseName;
        if (!Prepare(baseName)) return {};
        folder_ = JoinPath(options_.folder, wallet_.WalletTitle());
        // Existing folders are fine, and a failure here is none: creating the file decides.
        (void)CreateFolder(options_.folder);
        (void)CreateFolder(folder_);
        const std::u16string path = JoinPath(folder_, DatedFileName(baseName, now_, u".txt"));
        if (!out_.Create(path)) return {};
        WriteFileHeader();
        if (options_.items == EXPORT_CARD) {
            attachmentNumber_ = 0;
            WriteCard(options_.selected);
        } else {
            attachmentNumber_ = 1;
            WriteWalk();
        }
        if (!out_.Close()) return {};
        result_.path = path;
        return result_;
    }

  private:
    // Checks the selection against the items and finds the base name of the text file.
    bool Prepare(std::u16string& baseName) {
        const ItemHeader* selected = wallet_.ItemAt(options_.selected);
        switch (options_.items) {
            case EXPORT_ALL:
                baseName = wallet_.WalletTitle();
                tree_ = WalletTreeOrder(wallet_, locale_);
                walkBegin_ = 0;
                walkEnd_ = tree_.size();
                return true;
            case EXPORT_FOLDER:
                if (!selected || selected->Kind() == ITEM_CARD) return false;
                baseName = selected->GetName();
                tree_ = WalletTreeOrder(wallet_, locale_);
                return FindSubtree(options_.selected);
            case EXPORT_CARD:
                if (!selected || selected->Kind() != ITEM_CARD) return false;
                baseName = selected->GetName();
                return true;
            default:
                return false;
        }
    }

    // The entries of item `index` and everything below it: they follow it in the walk until
    // the depth is back at its own.
    bool FindSubtree(int index) {
        for (walkBegin_ = 0; walkBegin_ < tree_.size(); ++walkBegin_)
            if (tree_[walkBegin_].index == index) break;
        if (walkBegin_ == tree_.size()) return false;
        walkEnd_ = walkBegin_ + 1;
        while (walkEnd_ < tree_.size() && tree_[walkEnd_].depth > tree_[walkBegin_].depth)
            ++walkEnd_;
        return true;
    }

    void WriteFileHeader() {
        out_.Line(UiString(IDS_EXPORT_HEADING));
        out_.Line(FormatWithText(UiString(IDS_EXPORT_WALLET_NAME), wallet_.WalletTitle()));
        out_.Line(FormatWithText(UiString(IDS_EXPORT_WALLET_PATH), wallet_.WalletPath()));
        const std::u16string when = locale_.Format(now_, locale_.ShortDatePattern()) + u"  " +
                                    locale_.Format(now_, TimePattern(locale_));
        out_.Line(FormatWithText(UiString(IDS_EXPORT_DATE), when));
        out_.Line();
        out_.Line();
    }

    // The folder walk covers the selected folder's subtree, the whole-wallet walk every entry;
    // there a card counts only inside a folder or the forms folder.
    void WriteWalk() {
        const bool whole = options_.items == EXPORT_ALL;
        for (std::size_t e = walkBegin_; e < walkEnd_; ++e) {
            const TreeEntry& entry = tree_[e];
            const ItemHeader* item = wallet_.ItemAt(entry.index);
            if (item->Kind() != ITEM_CARD)
                WriteFolder(e);
            else if (!whole || entry.parent >= 0)
                WriteCard(entry.index);
        }
    }

    std::u16string NameOf(const TreeEntry& entry) const {
        return wallet_.ItemAt(entry.index)->GetName();
    }

    // The names of up to eight nearest ancestors, the outermost first, then the folder's own.
    void WriteFolder(std::size_t e) {
        std::vector<std::u16string> ancestors;
        for (int p = tree_[e].parent; p >= 0 && ancestors.size() < kMaxAncestors;
             p = tree_[p].parent)
            ancestors.push_back(NameOf(tree_[p]));
        std::u16string path;
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) path += *it + u" > ";
        path += NameOf(tree_[e]);
        out_.Line();
        out_.Line(UiString(IDS_EXPORT_SEPARATOR));
        out_.Line(std::u16string(UiString(IDS_FOLDER_LABEL)) + u": " + path);
        out_.Line(UiString(IDS_EXPORT_SEPARATOR));
    }

    void WriteCard(int index) {
        std::unique_ptr<CardRecord> card;
        try {
            card = wallet_.LoadCardAt(index);
        } catch (const std::bad_alloc&) {
        }
        if (!card) return;  // a card that cannot be loaded is left out
        out_.Line(UiString(IDS_EXPORT_SEPARATOR));
        out_.Line(card->Header().GetName());
        out_.Line(UiString(IDS_EXPORT_SEPARATOR));
        bool anyField = false;
        for (int i = 0; i < card->FieldCount(); ++i) {
            const CardField& field = *card->FieldAt(i);
            std::u16string value = DisplayValue(field, locale_);
            if (value.empty()) continue;
            if (field.Type() == QLF_PIN && !options_.includePasswords) value = kMaskedPin;
            out_.Line(field.Name() + u": " + value);
            anyField = true;
        }
        out_.Line(anyField ? std::u16string_view() : UiString(IDS_EXPORT_NO_FIELDS));
        if (options_.includeAttachments) WriteAttachments(*card);
        ++result_.cards;
    }

    void WriteAttachments(const CardRecord& card) {
        bool anySaved = false;
        for (int slot = 0; slot < CardRecord::kAttachmentSlots; ++slot) {
            const CardAttachment* attachment = card.AttachmentAt(slot);
            if (!attachment || attachment->data.empty()) continue;
            const std::u16string name = Numbered(attachmentNumber_, attachment->fileName);
            if (!SaveFile(JoinPath(folder_, name), attachment->data)) continue;
            out_.Line(FormatWithText(UiString(IDS_EXPORT_ATTACHMENT), name));
            ++attachmentNumber_;
            ++result_.attachments;
            anySaved = true;
        }
        if (!anySaved) out_.Line();
    }

    Wallet& wallet_;
    const ExportOptions& options_;
    const Locale& locale_;
    const SystemTime now_;
    std::vector<TreeEntry> tree_;
    std::size_t walkBegin_ = 0;
    std::size_t walkEnd_ = 0;
    TextFileWriter out_;
    std::u16string folder_;
    int attachmentNumber_ = 0;
    TextExportResult result_;
};

}  // namespace

TextExportResult WriteTextExport(Wallet& wallet, const ExportOptions& options,
                                 const Locale& locale) {
    try {
        return TextExporter(wallet, options, locale).Run();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::u16string ExportText(Wallet& wallet, const ExportOptions& options,
                          ExchangeQuestions& questions, const Locale& locale) {
    const TextExportResult result = WriteTextExport(wallet, options, locale);
    if (result.path.empty()) return {};
    const std::u16string text = std::u16string(UiString(IDS_EXPORT_DONE)) + u"\n\n" +
                                std::u16string(UiString(IDS_EXPORT_OPEN_QUESTION));
    if (questions.Ask(text, CAPTION_INFORMATION, BUTTONS_YES_NO, ICON_INFORMATION) == ANSWER_YES)
        questions.OpenDocument(result.path);
    return result.path;
}

}  // namespace ql
