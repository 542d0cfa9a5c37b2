// The merge runs in three passes over the device copy's index: its tombstones are cut out of
// the desktop wallet, then items present on both sides are decided by their change times, then
// items new on the device are appended. The desktop wallet is closed and opened again between
// the passes, so that each pass sees an index read from the file.
#include "sync/merge.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/file.h"
#include "store/wallet.h"
#include "sync/merge_decision.h"

namespace ql {

namespace {

// The stages one kind of item reports while it is decided and replaced (-1: none).
struct DecisionStages {
    int conflict;
    int decided;
    int takeDevice, tookDevice;
    int newerRule;
    int takeNewer, tookNewer;
};

constexpr DecisionStages kCardStages = {
    MERGE_STAGE_CARD_CONFLICT,    -1,
    MERGE_STAGE_CARD_TAKE_DEVICE, MERGE_STAGE_CARD_TOOK_DEVICE,
    MERGE_STAGE_CARD_NEWER_RULE,  MERGE_STAGE_CARD_TAKE_NEWER,
    MERGE_STAGE_CARD_TOOK_NEWER,
};
constexpr DecisionStages kFolderStages = {
    -1,
    MERGE_STAGE_FOLDER_DECIDED,
    MERGE_STAGE_FOLDER_TAKE_DEVICE,
    MERGE_STAGE_FOLDER_TOOK_DEVICE,
    -1,
    MERGE_STAGE_FOLDER_TAKE_NEWER,
    MERGE_STAGE_FOLDER_TOOK_NEWER,
};

bool IsFolderKind(ItemKind kind) { return kind == ITEM_FOLDER || kind == ITEM_FORMS_FOLDER; }

// Both copies come from one wallet: same creation time, key material and password check. The
// last also fails when the password was changed on one side since the last synchronisation.
bool SameWallet(const WalletInfo& a, const WalletInfo& b) {
    const auto equal = [&](uint32_t offset, std::size_t size) {
        return std::equal(a.Bytes().begin() + offset, a.Bytes().begin() + offset + size,
                          b.Bytes().begin() + offset);
    };
    return equal(info_layout::kCreationTime, 16) && equal(info_layout::kKeyMaterial, 16) &&
           equal(info_layout::kPasswordCheck, 16);
}

class Merger {
  public:
    Merger(MergeRequest& request, const Clock& clock) : request_(request), clock_(clock) {}

    int Run();

  private:
    void Post(int stage) {
        if (stage < 0) return;
        if (request_.progress) request_.progress(sequence_, stage);
        ++sequence_;
    }
    void Report(MergeAction action, int32_t kind = 0, const std::u16string& name = {}) {
        if (request_.onAction) request_.onAction(action, kind, name);
    }
    std::unique_ptr<Wallet> NewWallet() const;
    int Fail(MergeFailure failure);
    // Opens the desktop wallet (again) into a new object.
    MergeFailure OpenDesktop();

    // Each step gives MERGE_NO_FAILURE or why the merge stops.
    MergeFailure OpenBoth();
    void MergeSections();
    MergeFailure ApplyDeviceTombstones();
    MergeFailure StampAndReopen();
    MergeFailure MergePresentItems();
    bool MergeCard(const ItemId& id);
    bool MergeFolder(const ItemId& id);
    // Decides one item and runs `replace` when the device version wins; false when that fails.
    template <typename Replace>
    bool Decide(const ItemTimes& times, const DecisionStages& stages, const ItemHeader& item,
                Replace replace);
    MergeFailure ReopenDesktop();
    MergeFailure AddNewItems();
    MergeFailure Finish();

    MergeRequest& request_;
    const Clock& clock_;
    int sequence_ = 0;
    int count_ = 0;
    int deviceCount_ = 0;  // entries of the device index, taken once
    SystemTime desktopSync_, deviceSync_;
    std::unique_ptr<Wallet> desktop_, device_;
};

std::unique_ptr<Wallet> Merger::NewWallet() const {
    try {
        auto wallet = std::make_unique<Wallet>(clock_);
        wallet->SetSyncMode(true);
        return wallet;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Closes what is open without writing: a batch still open is taken back, what earlier steps
// wrote stays in the desktop file.
int Merger::Fail(MergeFailure failure) {
    if (desktop_) desktop_->CloseWallet(false);
    if (device_) device_->CloseWallet(false);
    desktop_.reset();
    device_.reset();
    request_.failure = failure;
    return MERGE_FAILED;
}

MergeFailure Merger::OpenDesktop() {
    const int opened = desktop_->OpenWallet(request_.desktopPath, std::nullopt, false);
    if (opened == OPEN_OK) return MERGE_NO_FAILURE;
    request_.openCode = opened;
    return MERGE_DESKTOP_NOT_OPEN;
}

MergeFailure Merger::OpenBoth() {
    desktop_ = NewWallet();
    device_ = NewWallet();
    if (!desktop_ || !device_) return MERGE_NO_MEMORY;
    Post(MERGE_STAGE_OPEN_DESKTOP);
    if (const MergeFailure failure = OpenDesktop()) return failure;
    Post(MERGE_STAGE_OPEN_DEVICE);
    // Opened for writing like the desktop copy, which keeps writers out; nothing is written.
    const int opened = device_->OpenWallet(request_.devicePath, std::nullopt, false);
    if (opened != OPEN_OK) {
        request_.openCode = opened;
        return MERGE_DEVICE_NOT_OPEN;
    }
    Post(MERGE_STAGE_BOTH_OPEN);
    desktopSync_ = desktop_->LastSyncTime();
    deviceSync_ = device_->LastSyncTime();
    return SameWallet(desktop_->Info(), device_->Info()) ? MERGE_NO_FAILURE : MERGE_OTHER_WALLET;
}

// The information section counts 1 when equal (so that untouched copies still go back to the
// device) and when copied; the settings section only when copied.
void Merger::MergeSections() {
    Post(MERGE_STAGE_INFO_SECTIONS);
    const int info = CompareTimes(desktop_->Info().ChangeTime(), device_->Info().ChangeTime());
    if (info == 0) {
        ++count_;
        Report(MERGE_ACTION_EQUAL_INFO);
    } else if (info < 0 && desktop_->ReplaceInfoRecord(device_->Info().Bytes())) {
        ++count_;
        Report(MERGE_ACTION_TAKE_INFO);
    }
    Post(MERGE_STAGE_SETTINGS_SECTIONS);
    if (CompareTimes(desktop_->Settings().ChangeTime(), device_->Settings().ChangeTime()) < 0) {
        desktop_->SettingsRecord().MutableBytes() = device_->Settings().Bytes();
        desktop_->MarkSettingsChanged();
        ++count_;
        Report(MERGE_ACTION_TAKE_SETTINGS);
    }
}

// An item deleted on the device leaves the desktop wallet and its favourites; it counts whether
// or not the desktop held it. The cuts are one batch: one sweep through the file.
MergeFailure Merger::ApplyDeviceTombstones() {
    Post(MERGE_STAGE_DEVICE_TOMBSTONES);
    if (!desktop_->BeginBatch()) return MERGE_WRITE_FAILED;
    for (int p = 0; p < deviceCount_; ++p) {
        const ItemHeader* entry = device_->ItemAt(p);
        if (!entry || !entry->IsDeleted()) continue;
        const ItemId id = entry->Id();
        const int mine = desktop_->IndexOfId(id);
        Report(MERGE_ACTION_DELETE, entry->Kind(),
               mine >= 0 ? desktop_->ItemAt(mine)->GetName() : entry->GetName());
        desktop_->RemoveFavourite(id);
        (void)desktop_->CutRecord(id);  // false only when the desktop has no record of it
        ++count_;
    }
    return desktop_->EndBatch() ? MERGE_NO_FAILURE : MERGE_WRITE_FAILED;
}

// The new synchronisation time and the section changes so far reach the file here.
MergeFailure Merger::StampAndReopen() {
    Post(MERGE_STAGE_STAMP_SYNC);
    Post(MERGE_STAGE_STAMP_SYNC_NOW);
    desktop_->StampSyncTime();
    if (desktop_->FlushWallet() != CLOSE_OK) return MERGE_WRITE_FAILED;
    Post(MERGE_STAGE_CLOSE_AFTER_TOMBSTONES);
    desktop_->CloseWallet(false);
    desktop_ = NewWallet();
    if (!desktop_) return MERGE_NO_MEMORY;
    if (const MergeFailure failure = OpenDesktop()) return failure;
    Post(MERGE_STAGE_PRESENT_ITEMS);
    return MERGE_NO_FAILURE;
}

template <typename Replace>
bool Merger::Decide(const ItemTimes& times, const DecisionStages& stages, const ItemHeader& item,
                    Replace replace) {
    const ItemDecision decision = DecideItem(times, request_.policy);
    if (decision.Counts()) {
        Report(decision.TakesDevice() ? MERGE_ACTION_TAKE_DEVICE : MERGE_ACTION_KEEP_DESKTOP,
               item.Kind(), item.GetName());
    }
    if (decision.conflict) Post(stages.conflict);
    Post(stages.decided);
    switch (decision.outcome) {
        case ItemOutcome::ConflictKept:
            break;
        case ItemOutcome::ConflictTaken:
            Post(stages.takeDevice);
            if (!replace()) return false;
            Post(stages.tookDevice);
            break;
        case ItemOutcome::Keep:
            Post(stages.newerRule);
            break;
        case ItemOutcome::TakeNewer:
            Post(stages.newerRule);
            Post(stages.takeNewer);
            if (!replace()) return false;
            Post(stages.tookNewer);
            break;
    }
    if (decision.Counts()) ++count_;
    return true;
}

bool Merger::MergeCard(const ItemId& id) {
    Post(MERGE_STAGE_CARD_LOAD);
    auto mine = desktop_->LoadCard(id);
    auto theirs = device_->LoadCard(id);
    Post(MERGE_STAGE_CARD_LOADED);
    if (!mine || !theirs) {  // deleted on the desktop, or unreadable on one side
        Post(MERGE_STAGE_CARD_MISSING);
        Post(MERGE_STAGE_CARD_MISSING_RELEASED);
        return true;
    }
    const ItemTimes times{mine->Header().Modified(), theirs->Header().Modified(), desktopSync_,
                          deviceSync_};
    const bool ok = Decide(times, kCardStages, theirs->Header(), [&] {
        desktop_->BindItem(theirs->Header());
        return desktop_->UpdateCard(*theirs) >= 0;
    });
    if (!ok) return false;
    Post(MERGE_STAGE_CARD_RELEASE);
    Post(MERGE_STAGE_CARD_RELEASED);
    return true;
}

bool Merger::MergeFolder(const ItemId& id) {
    Post(MERGE_STAGE_FOLDER_LOAD);
    auto mine = desktop_->CopyFolderHeader(id);  // a tombstone too
    auto theirs = device_->CopyFolderHeader(id);
    Post(MERGE_STAGE_FOLDER_LOADED);
    if (!mine || !theirs) {
        Post(MERGE_STAGE_FOLDER_MISSING);
        Post(MERGE_STAGE_FOLDER_MISSING_RELEASED);
        return true;
    }
    Post(MERGE_STAGE_FOLDER_BOTH);
    const ItemTimes times{mine->Modified(), theirs->Modified(), desktopSync_, deviceSync_};
    Post(MERGE_STAGE_FOLDER_TIMES);
    const bool ok = Decide(times, kFolderStages, *theirs, [&] {
        desktop_->BindItem(*theirs);
        return desktop_->UpdateFolder(*theirs) >= 0;
    });
    if (!ok) return false;
    Post(MERGE_STAGE_FOLDER_RELEASE);
    Post(MERGE_STAGE_FOLDER_RELEASED);
    return true;
}

// The replacements are one batch: the desktop's old records go in one sweep at its end, and a
// failure takes back the whole pass.
MergeFailure Merger::MergePresentItems() {
    if (!desktop_->BeginBatch()) return MERGE_WRITE_FAILED;
    for (int p = 0; p < deviceCount_; ++p) {
        Post(MERGE_STAGE_PRESENT_ENTRY);
        const ItemHeader* entry = device_->ItemAt(p);
        if (!entry || entry->IsDeleted()) continue;
        const ItemId id = entry->Id();
        const ItemKind kind = entry->Kind();
        Post(MERGE_STAGE_PRESENT_LOOKUP);
        if (desktop_->IndexOfId(id) < 0) continue;
        Post(MERGE_STAGE_PRESENT_FOUND);
        const bool merged = kind == ITEM_CARD    ? MergeCard(id)
                            : IsFolderKind(kind) ? MergeFolder(id)
                                                 : true;
        if (!merged) return MERGE_WRITE_FAILED;
    }
    return desktop_->EndBatch() ? MERGE_NO_FAILURE : MERGE_WRITE_FAILED;
}

MergeFailure Merger::ReopenDesktop() {
    Post(MERGE_STAGE_PRESENT_DONE);
    Post(MERGE_STAGE_CLOSE_AFTER_PRESENT);
    desktop_->CloseWallet(false);
    Post(MERGE_STAGE_CLOSED_AFTER_PRESENT);
    desktop_.reset();
    Post(MERGE_STAGE_RELEASED_AFTER_PRESENT);
    desktop_ = NewWallet();
    if (!desktop_) {
        Post(MERGE_STAGE_RECREATE_FAILED);
        return MERGE_NO_MEMORY;
    }
    Post(MERGE_STAGE_RECREATED);
    Post(MERGE_STAGE_SET_SYNC_MODE);
    Post(MERGE_STAGE_REOPEN);
    const MergeFailure failure = OpenDesktop();
    Post(MERGE_STAGE_REOPENED);
    if (failure) {
        Post(MERGE_STAGE_REOPEN_FAILED);
        return failure;
    }
    Post(MERGE_STAGE_NEW_ITEMS);
    return MERGE_NO_FAILURE;
}

// Items the desktop wallet has never seen, in the order of the device index; one batch.
MergeFailure Merger::AddNewItems() {
    if (!desktop_->BeginBatch()) return MERGE_WRITE_FAILED;
    for (int p = 0; p < deviceCount_; ++p) {
        const ItemHeader* entry = device_->ItemAt(p);
        if (!entry || entry->IsDeleted()) continue;
        Post(MERGE_STAGE_NEW_ENTRY);
        const ItemId id = entry->Id();
        if (desktop_->IndexOfId(id) >= 0) continue;
        Post(MERGE_STAGE_NEW_ABSENT);
        if (entry->Kind() == ITEM_CARD) {
            Post(MERGE_STAGE_NEW_CARD_LOAD);
            auto card = device_->LoadCard(id);
            if (!card) continue;
            Post(MERGE_STAGE_NEW_CARD_LOADED);
            desktop_->BindItem(card->Header());
            if (desktop_->SaveCard(*card) < 0) return MERGE_WRITE_FAILED;
            ++count_;
            Report(MERGE_ACTION_COPY_IN, ITEM_CARD, card->Header().GetName());
            Post(MERGE_STAGE_NEW_CARD_ADDED);
        } else if (IsFolderKind(entry->Kind())) {
            Post(MERGE_STAGE_NEW_FOLDER_LOAD);
            auto folder = device_->CopyFolderHeader(id);
            if (!folder) continue;
            Post(MERGE_STAGE_NEW_FOLDER_LOADED);
            Post(MERGE_STAGE_NEW_FOLDER_PRESENT);
            desktop_->BindItem(*folder);
            if (desktop_->SaveFolder(*folder) < 0) return MERGE_WRITE_FAILED;
            ++count_;
            Report(MERGE_ACTION_COPY_IN, folder->Kind(), folder->GetName());
            Post(MERGE_STAGE_NEW_FOLDER_ADDED);
        }
    }
    return desktop_->EndBatch() ? MERGE_NO_FAILURE : MERGE_WRITE_FAILED;
}

// The final write of the desktop's sections; a failure here fails the merge, so that a
// half-written wallet never goes to the device.
MergeFailure Merger::Finish() {
    Post(MERGE_STAGE_WRITE_SECTIONS);
    const int flushed = desktop_->FlushWallet();
    Post(MERGE_STAGE_CLOSE_DESKTOP);
    const int closed = desktop_->CloseWallet(true);
    Post(MERGE_STAGE_CLOSE_DEVICE);
    device_->CloseWallet(false);
    Post(MERGE_STAGE_RELEASE_DESKTOP);
    desktop_.reset();
    Post(MERGE_STAGE_RELEASE_DEVICE);
    device_.reset();
    return flushed == CLOSE_OK && closed == CLOSE_OK ? MERGE_NO_FAILURE : MERGE_WRITE_FAILED;
}

int Merger::Run() {
    request_.failure = MERGE_NO_FAILURE;
    if (!FileExists(request_.desktopPath)) return Fail(MERGE_DESKTOP_MISSING);
    if (!FileExists(request_.devicePath)) return Fail(MERGE_DEVICE_MISSING);
    if (const MergeFailure failure = OpenBoth()) return Fail(failure);
    MergeSections();
    Post(MERGE_STAGE_COUNT_ITEMS);
    deviceCount_ = device_->ItemCount();
    for (MergeFailure (Merger::*step)() :
         {&Merger::ApplyDeviceTombstones, &Merger::StampAndReopen, &Merger::MergePresentItems,
          &Merger::ReopenDesktop, &Merger::AddNewItems, &Merger::Finish}) {
        if (const MergeFailure failure = (this->*step)()) return Fail(failure);
    }
    Post(MERGE_STAGE_STORE_COUNT);
    request_.changedCount = count_;
    Post(MERGE_STAGE_COUNT_STORED);
    Post(MERGE_STAGE_COMPLETE);
    return MERGE_DONE;
}

}  // namespace

int MergeWallets(MergeRequest& request, const Clock& clock) { return Merger(request, clock).Run(); }

}  // namespace ql
