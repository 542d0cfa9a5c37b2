// Creating, opening, flushing and closing a wallet; its password, hint, special folders and
// settings words.
#include <new>

#include "base/random.h"
#include "base/ui_string.h"
#include "store/item_io.h"
#include "store/record_scan.h"
#include "store/wallet.h"
#include "store/wallet_keys.h"

namespace ql {

namespace {

constexpr std::size_t kMinPathLength = 8;
constexpr std::size_t kMaxCreatePasswordLength = 23;

// Names and icons of the special folders and folders a new wallet gets.
constexpr int kSpecialFolderNameIds[kSpecialFolderCount] = {20200, 20201, 20202};
constexpr uint32_t kSpecialFolderIcons[kSpecialFolderCount] = {88, 128, 78};
constexpr int kFormsFolderNameId = 20203;
constexpr uint32_t kFormsFolderIcon = 55;
constexpr int kSampleFolderNameId = 20510;
constexpr uint32_t kSampleFolderIcon = 72;

}  // namespace

Wallet::Wallet(const Clock& clock)
    : clock_(&clock),
      idTaken_(std::make_shared<ItemIdTaken>([this](const ItemId& id) { return IsIdTaken(id); })) {
    index_.reserve(4096);
}

Wallet::~Wallet() {
    *idTaken_ = nullptr;
    ReleaseWallet();
}

void Wallet::AttachSections() {
    header_.file.Attach(&file_);
    info_.file.Attach(&file_);
    settings_.file.Attach(&file_);
}

int Wallet::ReleaseWallet() {
    journal_.Detach();  // a change still open is rolled back first
    file_.Close();
    index_.clear();
    index_.reserve(4096);
    indexById_.clear();
    formsFolderIndex_ = -1;
    records_.Clear();
    recordsKnown_ = false;
    batchDepth_ = 0;
    itemsDamaged_ = false;
    path_.clear();
    open_ = false;
    readOnly_ = false;
    header_.Clear();
    info_.Clear();
    settings_.Clear();
    searchResults_.clear();
    searchText_.clear();
    ForgetReadAhead();
    readLarge_ = {};
    return 1;
}

int Wallet::CreateWallet(const std::u16string& path, bool usePassword,
                         std::optional<std::u16string_view> password,
                         std::optional<std::u16string_view> hint, bool withSampleFolder) {
    ReleaseWallet();
    if (path.size() < kMinPathLength) return CREATE_BAD_PATH;
    if (usePassword && !password) return CREATE_NO_PASSWORD;
    if (usePassword &&
        (password->size() < kMinPasswordLength || password->size() > kMaxCreatePasswordLength))
        return CREATE_BAD_PASSWORD_LENGTH;
    {
        File probe;
        if (probe.Open(path, FileAccess::Read, FileShare::ShareReadWrite,
                       FileCreate::OpenExisting) == FileOpenError::None)
            return CREATE_EXISTS;
    }
    if (file_.Open(path, FileAccess::ReadWrite, FileShare::ShareNone, FileCreate::CreateNew) !=
        FileOpenError::None)
        return CREATE_CANNOT_CREATE;
    // A journal here outlived a wallet deleted since; applied to the new one it would ruin it.
    if (FileExists(JournalPath(path)) && !RemoveFile(JournalPath(path))) {
        ReleaseWallet();
        RemoveFile(path);
        return CREATE_CANNOT_CREATE;
    }

    // From here on the file is ours: any failure removes it again.
    const auto fail = [&](int code) {
        ReleaseWallet();
        RemoveFile(path);
        return code;
    };
    AttachSections();
    path_ = path;
    header_.Init();

    const SystemTime now = clock_->Now();
    if (usePassword &&
        (password->size() < kMinPasswordLength || password->size() > kMaxPasswordLength))
        return fail(CREATE_INFO_INIT_FAILED);
    info_.InitNew(now, usePassword ? password : std::nullopt);
    for (int n = 1; n <= kSpecialFolderCount; ++n)
        info_.SetSpecialFolder(n, UiString(kSpecialFolderNameIds[n - 1]),
                               kSpecialFolderIcons[n - 1], now);
    info_.SetHint(hint, now);
    settings_.InitDefaults(now);

    if (!file_.Seek(file_layout::kHeaderOffset) || header_.Write() != RECORD_OK)
        return fail(CREATE_HEADER_FAILED);
    if (info_.Write(SharedRandom()) != RECORD_OK) return fail(CREATE_INFO_FAILED);
    if (settings_.Write() != RECORD_OK) return fail(CREATE_SETTINGS_FAILED);
    open_ = true;
    recordsKnown_ = true;  // no records yet

    const auto addFolder = [&](bool formsFolder, int nameId, uint32_t icon) {
        auto folder = NewFolder({}, formsFolder);
        if (!folder) return false;
        folder->SetName(UiString(nameId));
        folder->SetIcon(icon);
        return SaveFolder(*folder) >= 0;
    };
    if (withSampleFolder && !addFolder(false, kSampleFolderNameId, kSampleFolderIcon))
        return fail(CREATE_CANNOT_CREATE);
    if (!addFolder(true, kFormsFolderNameId, kFormsFolderIcon)) return fail(CREATE_CANNOT_CREATE);
    if (!file_.Flush()) return fail(CREATE_CANNOT_CREATE);
    ReleaseWallet();
    return CREATE_OK;
}

int Wallet::OpenFailure(int code) {
    ReleaseWallet();
    return code;
}

int Wallet::OpenSections(const std::u16string& path, std::optional<std::u16string_view> password,
                         bool readOnly) {
    ReleaseWallet();
    if (path.size() < kMinPathLength) return OPEN_BAD_PATH;
    // A change that a crash interrupted is undone before anything is read: by a reader when no
    // one has the wallet open, by a writer always, through its own handle. A wallet that needs
    // this and cannot be written (read-only media) cannot be read soundly either. Readers share
    // the file with the one writer, so they are never kept out by it.
    if (readOnly && RecoverJournal(path) == Recovery::Failed) return OPEN_CANNOT_OPEN;
    if (file_.Open(path, readOnly ? FileAccess::Read : FileAccess::ReadWrite,
                   readOnly ? FileShare::ShareReadWrite : FileShare::ShareRead,
                   FileCreate::OpenExisting) != FileOpenError::None)
        return OPEN_CANNOT_OPEN;
    if (!readOnly && !journal_.Attach(&file_)) return OpenFailure(OPEN_CANNOT_OPEN);
    AttachSections();
    path_ = path;

    if (file_.Size() < header_layout::kSize || !file_.Seek(file_layout::kHeaderOffset) ||
        header_.Read() != RECORD_OK || !header_.IsValid())
        return OpenFailure(OPEN_NOT_A_WALLET);
    if (!header_.VersionOk()) return OpenFailure(OPEN_OTHER_VERSION);
    if (info_.Read() != RECORD_OK) return OpenFailure(OPEN_BAD_INFO);
    if (!syncMode_ && info_.HasPassword() && (!password || !info_.PasswordPasses(*password)))
        return OpenFailure(OPEN_WRONG_PASSWORD);
    if (settings_.Read() != RECORD_OK) return OpenFailure(OPEN_BAD_SETTINGS);
    open_ = true;
    readOnly_ = readOnly;
    return OPEN_OK;
}

int Wallet::OpenWallet(const std::u16string& path, std::optional<std::u16string_view> password,
                       bool readOnly) {
    const int opened = OpenSections(path, password, readOnly);
    return opened == OPEN_OK ? LoadIndex() : opened;
}

int Wallet::LoadIndex() {
    index_.clear();
    indexById_.clear();
    formsFolderIndex_ = -1;
    records_.Clear();
    searchResults_.clear();
    itemsDamaged_ = false;
    RecordFile items;
    items.Attach(&file_);
    ItemHeader scratch;
    Bind(scratch);
    int result = RECORD_OK;
    try {
        result = ScanItemRecords(items, scratch, [&](ItemHeader& header, const RecordSlot& slot) {
            records_.Append(slot);
            if (!header.IsDeleted() || syncMode_) {
                AppendToIndex(header);
                NoteCustomIcon(header);
            }
            return true;
        });
    } catch (const std::bad_alloc&) {
        itemsDamaged_ = true;  // records after this point are unknown
        return OPEN_OUT_OF_MEMORY;
    }
    recordsKnown_ = true;
    if (result == RECORD_END || result == RECORD_OK) return OPEN_OK;
    itemsDamaged_ = true;
    return OPEN_DAMAGED_ITEM;
}

bool Wallet::BeginBatch() {
    if (!CanWrite()) return false;
    if (journal_.Begin()) {
        ++batchDepth_;
        return true;
    }
    (void)journal_.RollBack();
    return false;
}

bool Wallet::EndBatch() {
    if (!journal_.InChange() || batchDepth_ == 0) return false;
    const bool outermost = --batchDepth_ == 0;
    if (outermost && records_.HasHidden() && !CutHiddenRecords()) {
        (void)journal_.RollBack();
    } else if (journal_.Commit()) {
        return true;
    }
    // The file is as it was before the batch: so must the index be.
    ForgetRecords();
    (void)LoadIndex();
    return false;
}

int Wallet::FlushWallet() {
    if (!open_) return CLOSE_NOTHING_OPEN;
    // The three sections change together or not at all. A failure releases the wallet, which
    // rolls back what was written.
    JournalChange change(ActiveJournal());
    if (!change.Started() || !file_.Seek(file_layout::kHeaderOffset))
        return OpenFailure(CLOSE_HEADER_FAILED);
    const bool headerChanged = header_.changed, infoChanged = info_.changed;
    if (header_.changed ? header_.Write() != RECORD_OK : !header_.file.Skip())
        return OpenFailure(CLOSE_HEADER_FAILED);
    if (info_.changed ? info_.Write(SharedRandom()) != RECORD_OK : !info_.file.Skip())
        return OpenFailure(CLOSE_INFO_FAILED);
    if (settings_.changed && settings_.Write() != RECORD_OK)
        return OpenFailure(CLOSE_SETTINGS_FAILED);
    if (change.Commit()) return CLOSE_OK;
    // Nothing reached the disk: report the first section that was to be written.
    return OpenFailure(headerChanged ? CLOSE_HEADER_FAILED
                       : infoChanged ? CLOSE_INFO_FAILED
                                     : CLOSE_SETTINGS_FAILED);
}

int Wallet::CloseWallet(bool save) {
    if (!save) {
        ReleaseWallet();
        return CLOSE_OK;
    }
    if (!open_) return CLOSE_NOTHING_OPEN;
    const int result = readOnly_ ? CLOSE_READ_ONLY : FlushWallet();
    ReleaseWallet();
    return result;
}

std::u16string Wallet::WalletTitle() const {
    std::u16string_view name = FileNameOf(path_);
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string_view::npos) name = name.substr(0, dot);
    return std::u16string(name);
}

bool Wallet::CheckPassword(std::u16string_view candidate) const {
    return open_ && info_.PasswordPasses(candidate);
}

bool Wallet::ChangePassword(std::u16string_view oldPassword, std::u16string_view newPassword) {
    if (!open_) return false;
    // A wallet made without a password has no old one to prove: it is given its first.
    if (info_.HasPassword() && !CheckPassword(oldPassword)) return false;
    return info_.SetPassword(newPassword, clock_->Now());
}

std::optional<std::u16string> Wallet::GetHint() const {
    if (!open_) return std::nullopt;
    return info_.Hint();
}

void Wallet::SetHint(std::optional<std::u16string_view> hint) {
    if (open_) info_.SetHint(hint, clock_->Now());
}

bool Wallet::GetSpecialFolder(int n, std::u16string& name, uint32_t& icon) const {
    return open_ && info_.GetSpecialFolder(n, name, icon);
}

bool Wallet::SetSpecialFolder(int n, std::optional<std::u16string_view> name, uint32_t icon) {
    return open_ && info_.SetSpecialFolder(n, name, icon, clock_->Now());
}

bool Wallet::ReplaceInfoRecord(const WalletInfo::Record& record) {
    return open_ && info_.Assign(record);
}

void Wallet::StampSyncTime() {
    if (open_) info_.StampSyncTime(clock_->Now());
}

void Wallet::SetAutoCloseMinutes(uint32_t minutes) {
    if (open_) settings_.SetWord(SETTING_AUTO_CLOSE_MINUTES, minutes, clock_->Now());
}

}  // namespace ql
