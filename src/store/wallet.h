// Wallet: one open wallet file with its three sections, its keys and the index of its items.
// Item changes reach the file at once; section changes when the wallet is flushed or closed.
//
// Operations that hand out an object (a new folder, a new or loaded card) give it to the
// caller; saving copies the header into the index and leaves the caller's object alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/file.h"
#include "base/locale.h"
#include "base/time.h"
#include "store/card_record.h"
#include "store/file_header.h"
#include "store/item_header.h"
#include "store/journal.h"
#include "store/record_table.h"
#include "store/wallet_info.h"
#include "store/wallet_settings.h"

namespace ql {

// Results of OpenSections and OpenWallet.
enum OpenCode : int {
    OPEN_OK = 0,
    OPEN_BAD_PATH = 1,       // no path, or shorter than 8 characters
    OPEN_CANNOT_OPEN = 2,    // missing, locked by a writer, no access
    OPEN_DAMAGED_ITEM = 3,   // open, with the items before the damaged record
    OPEN_BAD_INFO = 4,       // the information section is short or has a wrong magic
    OPEN_BAD_SETTINGS = 5,   // the settings section is short or has a wrong magic
    OPEN_NOT_A_WALLET = 7,   // shorter than 76 bytes or a wrong signature
    OPEN_OTHER_VERSION = 8,  // the version text lacks "5."
    OPEN_WRONG_PASSWORD = 10,
    OPEN_OUT_OF_MEMORY = 12,  // open, with the items loaded so far
};

// Results of CreateWallet.
enum CreateCode : int {
    CREATE_OK = 0,
    CREATE_BAD_PATH = 1,
    CREATE_NO_PASSWORD = 2,
    CREATE_BAD_PASSWORD_LENGTH = 3,  // outside 3 to 23 characters
    CREATE_EXISTS = 4,
    CREATE_CANNOT_CREATE = 5,
    CREATE_HEADER_FAILED = 6,
    CREATE_INFO_FAILED = 7,
    CREATE_SETTINGS_FAILED = 8,
    CREATE_INFO_INIT_FAILED = 9,
};

// Results of FlushWallet and CloseWallet.
enum CloseCode : int {
    CLOSE_OK = 0,
    CLOSE_NOTHING_OPEN = 1,
    CLOSE_HEADER_FAILED = 2,
    CLOSE_INFO_FAILED = 3,
    CLOSE_SETTINGS_FAILED = 4,
    CLOSE_READ_ONLY = 6,
};

// Tree node kinds of the special folders, and the list codes that stand for them.
enum NodeKind : int {
    NODE_FAVOURITES = 100,
    NODE_SEARCH_RESULTS = 200,
    NODE_HIDDEN_LIST = 300,
};
inline constexpr int LIST_FAVOURITES = 0x10000000;
inline constexpr int LIST_SEARCH_RESULTS = 0x20000000;
inline constexpr int LIST_HIDDEN = 0x40000000;

inline constexpr int kMaxSearchResults = 48;
inline constexpr std::size_t kMaxSearchText = 127;

// Where a record lies in the file.
struct RecordLocation {
    int64_t offset = 0;
    uint32_t headerBytes = 0;  // item header and custom icon bytes
    uint32_t contentsSize = 0;
};

class Wallet {
  public:
    // `clock` gives every time stamp the wallet writes.
    explicit Wallet(const Clock& clock = LocalClock());
    ~Wallet();
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    // ---------------- Lifecycle ----------------

    // Creates a wallet file with its sections, the forms folder and, if asked, the sample
    // folder, and closes it again. A CreateCode.
    [[nodiscard]] int CreateWallet(const std::u16string& path, bool usePassword,
                                   std::optional<std::u16string_view> password,
                                   std::optional<std::u16string_view> hint, bool withSampleFolder);
    // Opens the file and reads the three sections but no items. An OpenCode.
    [[nodiscard]] int OpenSections(const std::u16string& path,
                                   std::optional<std::u16string_view> password, bool readOnly);
    // OpenSections, then loads the item index. An OpenCode.
    [[nodiscard]] int OpenWallet(const std::u16string& path,
                                 std::optional<std::u16string_view> password, bool readOnly);
    // Writes the sections that changed. A CloseCode; a failure releases the wallet.
    [[nodiscard]] int FlushWallet();
    // Releases the wallet, first flushing it when `save` is set. A CloseCode.
    int CloseWallet(bool save);
    // Closes the file and empties the object. Always 1.
    int ReleaseWallet();

    bool IsOpen() const { return open_; }
    bool IsReadOnly() const { return readOnly_; }
    // Whether the item list ends in a damaged record (open code 3). Until the file is repaired
    // no record is appended or cut, as either could lose the records that follow the damaged
    // one; renames and moves of the items before it still rewrite their headers in place.
    bool ItemsDamaged() const { return itemsDamaged_; }
    const std::u16string& WalletPath() const { return path_; }
    // The file name without folder and extension, for window titles.
    std::u16string WalletTitle() const;

    // Many item changes as one: inside a batch they reach the disk together when it ends, which
    // spares each its own flushes (imports, conversions, merges). The records that CutRecord,
    // ReplaceCard and ReplaceItem cut are only hidden from lookups until the batch ends, which
    // removes them all in one sweep through the file: cut one by one, each would move the rest
    // of the file. When one change fails, the whole batch is rolled back, later changes in it
    // fail too, and EndBatch reads the item index again from the file and answers false.
    [[nodiscard]] bool BeginBatch();
    [[nodiscard]] bool EndBatch();

    // Measuring only: with the journal off, changes are neither journaled nor flushed.
    void SetJournalEnabled(bool on) { journal_.SetEnabled(on); }

    // Sync mode keeps tombstones in the index and skips the password test when opening.
    void SetSyncMode(bool on) { syncMode_ = on; }
    bool SyncMode() const { return syncMode_; }

    // ---------------- Password, hint, special folders ----------------

    // Whether the wallet is open and the candidate is its password.
    bool CheckPassword(std::u16string_view candidate) const;
    bool HasPassword() const { return open_ && info_.HasPassword(); }
    // Sets a new password of 3 to 24 characters when `oldPassword` is right, or when the wallet
    // has no password yet (`oldPassword` is then not looked at); the data key stays, so every
    // item stays readable. Reaches the file at the next flush.
    bool ChangePassword(std::u16string_view oldPassword, std::u16string_view newPassword);
    std::optional<std::u16string> GetHint() const;  // none when there is no hint
    void SetHint(std::optional<std::u16string_view> hint);
    // n from 1 (favourites), 2 (search results), 3 (hidden list).
    bool GetSpecialFolder(int n, std::u16string& name, uint32_t& icon) const;
    // kKeepIcon keeps the stored icon; no name empties it.
    bool SetSpecialFolder(int n, std::optional<std::u16string_view> name, uint32_t icon);
    SystemTime LastSyncTime() const { return info_.LastSyncTime(); }
    void StampSyncTime();

    // ---------------- Wallet settings ----------------

    uint32_t AutoCloseMinutes() const { return settings_.Word(SETTING_AUTO_CLOSE_MINUTES); }
    void SetAutoCloseMinutes(uint32_t minutes);
    uint32_t SecondSecurityValue() const { return settings_.Word(SETTING_SECOND_SECURITY); }
    uint32_t FolderTreeColour() const { return settings_.Word(SETTING_FOLDER_TREE_COLOUR); }
    uint32_t CardTreeColour() const { return settings_.Word(SETTING_CARD_TREE_COLOUR); }
    // The settings section for in-place editing; call MarkSettingsChanged afterwards.
    WalletSettings& SettingsRecord() { return settings_; }
    void MarkSettingsChanged() { settings_.MarkChanged(); }

    const FileHeader& Header() const { return header_; }
    const WalletInfo& Info() const { return info_; }
    // Takes another copy's information section whole and marks it changed; for a copy of this
    // same wallet only (same creation time and key material). False when its magics are wrong.
    bool ReplaceInfoRecord(const WalletInfo::Record& record);
    const WalletSettings& Settings() const { return settings_; }
    // The key of item names and card contents; shared with every header of this wallet.
    std::shared_ptr<const CipherKey> DataKey() const { return info_.DataKey(); }
    const Clock& ClockRef() const { return *clock_; }

    // ---------------- The item index ----------------

    int ItemCount() const { return static_cast<int>(index_.size()); }
    ItemHeader* ItemAt(int i);  // none outside 0..count-1
    const ItemHeader* ItemAt(int i) const;
    int IndexOfId(const ItemId& id) const;  // -1 when absent
    ItemHeader* ItemById(const ItemId& id);
    // The folder or forms folder that holds item i (never i itself); -1 at the top level.
    int ParentIndexOf(int i) const;
    ItemHeader* ParentOf(int i);
    ItemHeader* FormsFolder();  // the first entry of kind 3
    int FormsFolderIndex() const { return formsFolderIndex_; }
    // 100, 200 or 300 for the list codes; otherwise the kind of entry i; 0 when none.
    int NodeKindOf(int indexOrListCode) const;

    // Binds a header read from another copy of this wallet (which shares the data key) to this
    // wallet's key and clock, so that it can be saved here.
    void BindItem(ItemHeader& header) const { Bind(header); }

    // New, unsaved items bound to this wallet's key and clock.
    std::unique_ptr<ItemHeader> NewFolder(const ItemId& parent, bool formsFolder);
    // A new card whose display block is a copy of the wallet's default.
    std::unique_ptr<CardRecord> NewCardRecord(const ItemId& folder);

    // First save of a new item (appended to the file); its index, or -1.
    int SaveFolder(ItemHeader& folder) { return AppendItem(folder); }
    int SaveCard(CardRecord& card) { return AppendCard(card); }
    // Save of a changed item (old record cut, new one appended); its index, or -1.
    int UpdateFolder(ItemHeader& folder) { return ReplaceItem(folder); }
    int UpdateCard(CardRecord& card) { return ReplaceCard(card); }

    bool RenameItem(int i, std::u16string_view name);
    // Moves item i into the folder at `folderIndex` (-1: top level, plain folders only); never
    // into itself or a folder below it.
    bool MoveItem(int i, int folderIndex);
    // Drops the item from favourites and search results and leaves a tombstone in the file;
    // the entry stays in the index, flagged deleted.
    bool DeleteItem(int i);

    // The contents of a live card; none when there is no such card or its record is damaged.
    std::unique_ptr<CardRecord> LoadCardAt(int i);
    std::unique_ptr<CardRecord> LoadCard(const ItemId& id);
    // A copy of a folder's or the forms folder's header; none for cards.
    std::unique_ptr<ItemHeader> CopyFolderHeader(const ItemId& id);
    // Saves a copy of a card (new id, name with "*") into a folder; its index, or -1.
    int CopyCardToFolder(int cardIndex, int folderIndex);
    // Cuts every card and folder tombstone out of the file; the number removed.
    int PurgeTombstones();

    // ---------------- Search results ----------------

    // Searches card names and, as asked, field names and values; at most 48 hits in file
    // order. Returns the number of hits.
    int SearchWallet(std::u16string_view text, bool includeFieldNames, bool includeFieldValues,
                     const Locale& locale = UserLocale());
    void SetSearchResults(std::vector<int> indices);
    int SearchResultCount() const { return static_cast<int>(searchResults_.size()); }
    int SearchResultAt(int k) const;  // -1 outside the list
    void RemoveFromSearchResults(int index);
    const std::u16string& SearchText() const { return searchText_; }

    // ---------------- Favourites (kept in the settings section) ----------------

    int FavouriteCount() const { return settings_.FavouriteCount(); }
    ItemId FavouriteAt(int k) const { return settings_.FavouriteAt(k); }
    bool IsFavourite(const ItemId& id) const { return settings_.IsFavourite(id); }
    bool AddFavourite(const ItemId& id);
    bool RemoveFavourite(const ItemId& id);
    void ClearFavourites();

    // ---------------- Records in the file ----------------

    // Writes a folder's header at the end of the file and puts a copy into the index
    // (replacing the entry with the same id); its index, or -1.
    int AppendItem(ItemHeader& item);
    // Writes a card record at the end of the file and indexes its header; its index, or -1.
    int AppendCard(CardRecord& card);
    // Appends the new version and cuts the stored one; its index, or -1.
    int ReplaceCard(CardRecord& card);
    int ReplaceItem(ItemHeader& item);
    // Rewrites the header of the item's live record in place (rename, move); false when there
    // is none or the header's size would change.
    bool RewriteItemHeader(ItemHeader& item);
    // The first record with the id, tombstones included; the file is left at its start.
    std::optional<RecordLocation> FindRecord(const ItemId& id);
    // Removes the item's record (header, icon bytes, contents) from the file.
    bool CutRecord(const ItemId& id);
    // Turns the item's record into a tombstone in place and removes its contents.
    bool TombstoneRecord(const ItemId& id);
    // Every record of the file in file order, tombstones included.
    const RecordTable& Records();

    // Called for every header with a custom icon that is opened or saved (the image cache).
    void SetCustomIconListener(std::function<void(const ItemHeader&)> listener) {
        iconListener_ = std::move(listener);
    }

  private:
    bool CanWrite() const { return open_ && !readOnly_ && file_.IsOpen() && !journal_.Broken(); }
    // The journal that guards the open file; none while a new file is being written.
    Journal* ActiveJournal() { return journal_.Attached() ? &journal_ : nullptr; }
    // A change failed and was rolled back: the record table is read again from the file.
    void ForgetRecords() {
        recordsKnown_ = false;
        ForgetReadAhead();
    }
    // Whether records may be appended or cut: not after a damaged record.
    bool CanChangeRecords();
    void AttachSections();
    void Bind(ItemHeader& header) const;
    // Whether an item of this wallet, live or tombstone, has the id.
    bool IsIdTaken(const ItemId& id);
    int InsertIntoIndex(const ItemHeader& header);
    void AppendToIndex(const ItemHeader& header);
    void NoteCustomIcon(const ItemHeader& header) const;
    bool EnsureRecords();
    bool WriteAtEnd(const std::vector<uint8_t>& bytes, RecordSlot& slot);
    bool ProtectFrom(JournalChange& change, const RecordSlot* slot);
    bool WriteItemRecord(ItemHeader& item, RecordSlot& slot);
    bool WriteCardRecord(CardRecord& card, RecordSlot& slot);
    int IndexWrittenItem(ItemHeader& item);
    int IndexWrittenCard(CardRecord& card);
    // Writes a new record at the end as one journaled change, then indexes it; its index or -1.
    int AppendJournaled(const std::function<bool(RecordSlot&)>& write,
                        const std::function<int()>& index);
    bool RemoveRange(int64_t start, int64_t length);
    // Copies `length` bytes (all up to the end of the file when negative) from `from` down to
    // `to`, which moves past them.
    bool MoveBytesDown(int64_t from, int64_t& to, int64_t length);
    bool CutHiddenRecords();
    bool CutSlot(const RecordSlot* slot);
    std::unique_ptr<CardRecord> LoadSlot(const RecordSlot& slot);
    // The whole record's bytes, valid until the next read; empty when they cannot be read.
    std::span<const uint8_t> SlotBytes(const RecordSlot& slot);
    std::span<const uint8_t> ReadBytes(int64_t offset, std::size_t length);
    void ForgetReadAhead() { readAheadHeld_ = 0; }
    int OpenFailure(int code);
    int LoadIndex();

    const Clock* clock_;
    File file_;
    Journal journal_;  // guards file_ while it is open for writing
    std::u16string path_;
    FileHeader header_;
    WalletInfo info_;
    WalletSettings settings_;
    bool open_ = false;
    bool readOnly_ = false;
    bool syncMode_ = false;
    bool itemsDamaged_ = false;  // the item list ended in a damaged record
    bool recordsKnown_ = false;  // records_ mirrors the file
    int batchDepth_ = 0;         // inside a batch, cuts only hide records until it ends

    RecordTable records_;
    std::vector<std::unique_ptr<ItemHeader>> index_;
    std::unordered_map<ItemId, int, ItemIdHash> indexById_;  // first entry with the id
    int formsFolderIndex_ = -1;
    std::vector<int> searchResults_;
    std::u16string searchText_;
    std::function<void(const ItemHeader&)> iconListener_;
    // Handed to every header of this wallet, so that new identifiers avoid the wallet's own;
    // emptied when the wallet goes, for headers that outlive it.
    std::shared_ptr<ItemIdTaken> idTaken_;

    // Record bytes read ahead of the position asked for, so that loading cards one after the
    // other reads the file in large pieces. Forgotten on every write to the item records.
    // Both buffers only grow: filling fresh storage with zeros would cost as much as the read.
    std::vector<uint8_t> readAhead_;
    std::size_t readAheadHeld_ = 0;  // bytes of readAhead_ that hold the file
    int64_t readAheadStart_ = 0;
    std::vector<uint8_t> readLarge_;  // a record too large for the read-ahead
};

}  // namespace ql
