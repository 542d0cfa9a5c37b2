/*
 * Exercises the wallet's item index and the file records behind it. It covers lookups by index,
 * id, parent and node kind; new identifiers that never repeat the id of a live item or a
 * tombstone; rename and move rewriting headers in place; updated cards moving to the end of the
 * file; tombstones, favourites, search results, copies and purges; and display defaults copied
 * into new cards. Each test starts from a new wallet that WalletTest creates and opens, in which
 * index 0 already holds the forms folder. Most tests check both the wallet's answers and the
 * file's bytes, and many reopen the wallet to show that the change reached the file.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/random.h"
#include "store/wallet_layout.h"
#include "wallet_builder.h"

namespace ql {
namespace {

class WalletItemsTest : public WalletTest {
  protected:
    // A fresh wallet without a sample folder for each test.
    void SetUp() override { CreateAndOpen(); }
};

TEST_F(WalletItemsTest, LookupsByIndexIdParentAndNodeKind) {
    // A new wallet holds the forms folder at index 0.
    const int forms = 0;
    const int folder = AddFolder(u"Folder");
    const int sub = AddFolder(u"Sub", folder);
    const int card = AddCard(u"Card", sub);
    const int top = AddCard(u"Top", -1);

    // The forms folder plus the four items added: 5, so index 5 is past the end.
    EXPECT_EQ(wallet_.ItemCount(), 5);
    EXPECT_EQ(wallet_.ItemAt(5), nullptr);
    EXPECT_EQ(wallet_.ItemAt(-1), nullptr);
    EXPECT_EQ(wallet_.FormsFolder(), wallet_.ItemAt(forms));
    EXPECT_EQ(wallet_.IndexOfId(IdAt(card)), card);
    // A freshly drawn id names no item, so the lookup gives -1.
    EXPECT_EQ(wallet_.IndexOfId(NewItemId(clock_)), -1);
    EXPECT_EQ(wallet_.ItemById(IdAt(sub)), wallet_.ItemAt(sub));

    EXPECT_EQ(wallet_.ParentIndexOf(card), sub);
    EXPECT_EQ(wallet_.ParentIndexOf(sub), folder);
    // Top-level items, folders and cards alike, have a parent index of -1.
    EXPECT_EQ(wallet_.ParentIndexOf(folder), -1);
    EXPECT_EQ(wallet_.ParentIndexOf(top), -1);
    EXPECT_EQ(wallet_.ParentOf(card), wallet_.ItemAt(sub));

    // NodeKindOf gives 100, 200 and 300 for the list constants, the item's kind for an item index,
    // and 0 for an index past the end or below zero.
    const struct {
        int value, kind;
    } kinds[] = {{LIST_FAVOURITES, 100},
                 {LIST_SEARCH_RESULTS, 200},
                 {LIST_HIDDEN, 300},
                 {card, ITEM_CARD},
                 {folder, ITEM_FOLDER},
                 {forms, ITEM_FORMS_FOLDER},
                 {99, 0},
                 {-1, 0}};
    for (const auto& k : kinds) EXPECT_EQ(wallet_.NodeKindOf(k.value), k.kind) << k.value;
}

// The clock stands still and the random numbers run through the same stretch again, as if far
// more items were made in one second than the 30 random bits can tell apart: every identifier
// the second run draws already names an item, live or tombstone.
TEST_F(WalletItemsTest, NewIdentifiersNeverNameAnItemOfTheWalletLiveOrTombstone) {
    constexpr uint32_t kSeed = 4242;
    constexpr int kItems = 300;
    std::set<ItemId> ids;
    const auto addMany = [&] {
        // Each call uses the same seed, so the second call draws the same random numbers as the
        // first.
        SharedRandom().Seed(kSeed);
        ASSERT_TRUE(wallet_.BeginBatch());
        for (int n = 0; n < kItems; ++n) {
            const int i = n % 2 ? AddFolder(u"f") : AddCard(u"c", -1);
            ASSERT_GE(i, 0);
            // insert's second is false for a repeated id, so every id must differ from all earlier
            // ones, including those from the first call.
            EXPECT_TRUE(ids.insert(IdAt(i)).second) << n;
        }
        ASSERT_TRUE(wallet_.EndBatch());
    };
    addMany();
    // Tombstones leave the index at the next open but keep their ids.
    ASSERT_TRUE(wallet_.BeginBatch());
    // Deletes indexes 1, 4, 7 and so on up to 298: 100 items, alternating card and folder, so 50
    // of each.
    for (int i = 1; i <= kItems; i += 3) ASSERT_TRUE(wallet_.DeleteItem(i));
    ASSERT_TRUE(wallet_.EndBatch());
    Reopen();
    // The forms folder plus 300 items, less the 100 tombstones: 201.
    ASSERT_EQ(wallet_.ItemCount(), 1 + kItems - kItems / 3);
    addMany();
    // 600 distinct ids: the second call repeated none of the first call's ids, deleted ones
    // included.
    EXPECT_EQ(ids.size(), 2u * kItems);
    // A copy and a new card from the same numbers again.
    SharedRandom().Seed(kSeed);
    const auto firstOf = [&](ItemKind kind) {
        for (int i = 0; i < wallet_.ItemCount(); ++i)
            if (wallet_.ItemAt(i)->Kind() == kind) return i;
        return -1;
    };
    // The forms folder has its own kind, so firstOf(ITEM_FOLDER) skips it and finds an added
    // folder.
    const int copy = wallet_.CopyCardToFolder(firstOf(ITEM_CARD), firstOf(ITEM_FOLDER));
    ASSERT_GE(copy, 0);
    EXPECT_TRUE(ids.insert(IdAt(copy)).second);
}

TEST_F(WalletItemsTest, RenameAndMoveRewriteTheHeaderInPlace) {
    const int a = AddFolder(u"A");
    const int b = AddFolder(u"B");
    const int card = AddCard(u"Card", a, {u"v"});
    // The file's size once all three items are saved and before any header change.
    const std::size_t size = FileBytes().size();

    ASSERT_TRUE(wallet_.RenameItem(card, u"Renamed"));
    ASSERT_TRUE(wallet_.MoveItem(card, b));
    EXPECT_FALSE(wallet_.MoveItem(card, card));  // not into a card
    EXPECT_FALSE(wallet_.MoveItem(card, -1));    // a card keeps a folder
    // A folder may move to the top level.
    ASSERT_TRUE(wallet_.MoveItem(b, -1));
    const int below = AddFolder(u"Below A", a);
    EXPECT_FALSE(wallet_.MoveItem(a, a));      // into itself
    EXPECT_FALSE(wallet_.MoveItem(a, below));  // below itself
    EXPECT_EQ(wallet_.ParentIndexOf(a), -1);
    // 748 bytes is the record of a plain item header, which is all the new folder writes.
    EXPECT_EQ(FileBytes().size(), size + 748);  // only the new folder; the rest in place
    // The name-changed bit stays set on the indexed header after the rename.
    EXPECT_NE(wallet_.ItemAt(card)->ChangeBits() & ITEM_NAME_CHANGED, 0u);
    Reopen();
    EXPECT_EQ(wallet_.ItemAt(card)->GetName(), u"Renamed");
    EXPECT_EQ(wallet_.ParentIndexOf(card), b);
    // The card's contents, untouched by rename and move, still read back.
    EXPECT_EQ(wallet_.LoadCardAt(card)->FieldAt(0)->Value(), u"v");
}

// Icon bytes under a built-in icon number, or with a padding word outside 1..4: the size word
// still places the record, so the items open and every change keeps the file in step.
TEST_F(WalletItemsTest, OddIconBytesStayWithTheirHeaderThroughEveryChange) {
    // Gives item i ten icon bytes of value 7 and saves it, through UpdateCard for a card or
    // UpdateFolder for a folder; returns the index that call reports.
    const auto withIcon = [&](int i) {
        ItemHeader* item = wallet_.ItemAt(i);
        item->SetCustomIcon(std::vector<uint8_t>(10, 7));
        return item->Kind() == ITEM_CARD ? wallet_.UpdateCard(*wallet_.LoadCardAt(i))
                                         : wallet_.UpdateFolder(*item);
    };
    const int folder = withIcon(AddFolder(u"Folder"));
    const int other = AddFolder(u"Other");
    const int moved = withIcon(AddCard(u"Moved", folder, {u"one"}));
    const int updated = withIcon(AddCard(u"Updated", folder, {u"two"}));
    const int deleted = withIcon(AddCard(u"Deleted", folder, {u"three"}));
    const int padded = withIcon(AddCard(u"Padded", folder, {u"four"}));
    // Last has no icon and is the final record, so reading it back shows that every record before
    // it was still placed right.
    const int last = AddCard(u"Last", folder, {u"five"});
    for (int i : {folder, moved, updated, deleted, padded}) ASSERT_GE(i, 0);
    const ItemId folderId = IdAt(folder), otherId = IdAt(other), movedId = IdAt(moved),
                 updatedId = IdAt(updated), paddedId = IdAt(padded), lastId = IdAt(last);
    std::vector<int64_t> offsets;
    for (int i : {folder, moved, updated, deleted, padded})
        offsets.push_back(wallet_.FindRecord(IdAt(i))->offset);
    // Closed first, so the file can be rewritten by hand and then opened again.
    ASSERT_EQ(wallet_.CloseWallet(true), CLOSE_OK);
    std::vector<uint8_t> bytes = FileBytes();
    // The icon number word of the first four records becomes 5, while their icon bytes stay.
    for (std::size_t k = 0; k + 1 < offsets.size(); ++k)
        PutU32(&bytes[offsets[k] + item_layout::kIcon], 5);
    // Only the last offset, Padded's record, gets the padding word 0.
    PutU32(&bytes[offsets.back() + item_layout::kIconPadding], 0);
    WriteFileBytes(path_, bytes);
    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, false), OPEN_OK);
    // The forms folder, two folders and five cards all open.
    ASSERT_EQ(wallet_.ItemCount(), 8);

    ASSERT_TRUE(wallet_.RenameItem(folder, u"Renamed"));
    ASSERT_TRUE(wallet_.MoveItem(moved, other));
    ASSERT_TRUE(wallet_.RenameItem(padded, u"Padded too"));
    auto card = wallet_.LoadCardAt(updated);
    ASSERT_NE(card, nullptr);
    card->FieldAt(0)->SetValue(u"two, changed");
    ASSERT_GE(wallet_.UpdateCard(*card), 0);
    ASSERT_TRUE(wallet_.DeleteItem(deleted));
    Reopen();
    // One fewer than before: the deleted card.
    ASSERT_EQ(wallet_.ItemCount(), 7);
    EXPECT_EQ(wallet_.ItemById(folderId)->GetName(), u"Renamed");
    EXPECT_EQ(wallet_.ParentOf(wallet_.IndexOfId(movedId))->Id(), otherId);
    EXPECT_EQ(wallet_.LoadCard(updatedId)->FieldAt(0)->Value(), u"two, changed");
    EXPECT_EQ(wallet_.LoadCard(paddedId)->FieldAt(0)->Value(), u"four");
    EXPECT_EQ(wallet_.LoadCard(lastId)->FieldAt(0)->Value(), u"five");
    EXPECT_EQ(wallet_.ItemById(paddedId)->GetName(), u"Padded too");
}

TEST_F(WalletItemsTest, UpdateCardMovesTheRecordToTheEndAndKeepsTheIndexPosition) {
    const int first = AddCard(u"First", -1, {u"one"});
    const int second = AddCard(u"Second", -1, {u"two"});
    auto card = wallet_.LoadCardAt(first);
    card->FieldAt(0)->SetValue(u"changed and longer");
    card->Header().SetCustomIcon(std::vector<uint8_t>(40, 9));
    // UpdateCard returns the index the card already had.
    EXPECT_EQ(wallet_.UpdateCard(*card), first);

    EXPECT_EQ(wallet_.ItemCount(), 3);
    const RecordTable& records = wallet_.Records();
    // The forms folder, Second, then First, whose new record went to the end.
    ASSERT_EQ(records.Count(), 3u);
    EXPECT_EQ(records.At(1).id, IdAt(second));
    EXPECT_EQ(records.At(2).id, IdAt(first));
    // The moved record is the last bytes of the file.
    EXPECT_EQ(records.At(2).End(), static_cast<int64_t>(FileBytes().size()));
    Reopen();
    EXPECT_EQ(wallet_.ItemAt(2)->Id(), card->Header().Id());  // file order after reopening
    EXPECT_EQ(wallet_.LoadCard(card->Header().Id())->FieldAt(0)->Value(), u"changed and longer");
    EXPECT_TRUE(wallet_.ItemAt(2)->HasCustomIcon());
}

TEST_F(WalletItemsTest, DeleteLeavesATombstoneOfTheHeaderAndIconBytes) {
    auto card = wallet_.NewCardRecord({});
    card->Header().SetName(u"Doomed");
    card->Header().SetCustomIcon(std::vector<uint8_t>(9, 1));  // 12 bytes stored
    card->NewField(QLF_DEFAULT)->SetValue(u"secret value");
    const int index = wallet_.SaveCard(*card);
    const int after = AddCard(u"After", -1, {u"kept"});
    const std::vector<uint8_t> before = FileBytes();
    const uint32_t contents = card->Header().ContentsSize();
    // The forms folder's 748-byte record comes first, so Doomed starts 748 bytes past
    // kItemsOffset.
    const std::size_t start = file_layout::kItemsOffset + 748;

    // A minute later, so the deletion time differs from the creation time.
    clock_.AdvanceSeconds(60);
    ASSERT_TRUE(wallet_.DeleteItem(index));
    const std::vector<uint8_t> file = FileBytes();
    // Only the contents go; the header and icon bytes stay as the tombstone.
    ASSERT_EQ(file.size(), before.size() - contents);
    const uint8_t* h = file.data() + start;
    // The tombstone header has the deleted flag set to 1, the clock's time as its deletion time,
    // the deleted-changed bit, and a contents size of 0.
    EXPECT_EQ(GetU32(h + item_layout::kDeleted), 1u);
    EXPECT_EQ(GetTime(h + item_layout::kDeletedAt), clock_.Now());
    EXPECT_NE(GetU32(h + item_layout::kChangeBits) & ITEM_DELETED_CHANGED, 0u);
    EXPECT_EQ(GetU32(h + item_layout::kContentsSize), 0u);
    EXPECT_EQ(std::memcmp(h + 100, before.data() + start + 100, 512), 0);  // name stays
    EXPECT_EQ(std::memcmp(h + 748, before.data() + start + 748, 12), 0);   // icon bytes stay
    // The next record follows right after the tombstone.
    EXPECT_EQ(std::memcmp(h + 760, before.data() + start + 760 + contents, 748), 0);

    EXPECT_TRUE(wallet_.ItemAt(index)->IsDeleted());  // still indexed, flagged
    // A tombstone has no card to load, while the next card still loads from its shifted place.
    EXPECT_EQ(wallet_.LoadCardAt(index), nullptr);
    EXPECT_NE(wallet_.LoadCardAt(after), nullptr);
}

TEST_F(WalletItemsTest, DeletingAFavouriteShiftsTheListUp) {
    std::vector<int> cards;
    for (int i = 0; i < 33; ++i) cards.push_back(AddCard(u"c", -1));
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(wallet_.AddFavourite(IdAt(cards[i])));
    EXPECT_FALSE(wallet_.AddFavourite(IdAt(cards[32])));  // 32 is the limit
    EXPECT_FALSE(wallet_.AddFavourite(IdAt(cards[0])));   // already there
    EXPECT_EQ(wallet_.FavouriteCount(), 32);

    // Deleting the sixth favourite moves each favourite after it up by one slot.
    ASSERT_TRUE(wallet_.DeleteItem(cards[5]));
    EXPECT_EQ(wallet_.FavouriteCount(), 31);
    EXPECT_FALSE(wallet_.IsFavourite(IdAt(cards[5])));
    EXPECT_EQ(wallet_.FavouriteAt(5), IdAt(cards[6]));
    EXPECT_EQ(wallet_.FavouriteAt(30), IdAt(cards[31]));
    // Ids take 16 bytes each, so the freed 32nd slot, 31 * 16 bytes into the list, must be all
    // zero.
    EXPECT_TRUE(
        IsZero16(wallet_.Settings().Bytes().data() + settings_layout::kFavourites + 31 * 16));
    EXPECT_NE(wallet_.Settings().ChangeBits() & SETTINGS_FAVOURITES_CHANGED, 0u);

    Reopen();
    EXPECT_EQ(wallet_.FavouriteCount(), 31);
    // After ClearFavourites, FavouriteAt gives an empty id.
    wallet_.ClearFavourites();
    EXPECT_EQ(wallet_.FavouriteCount(), 0);
    EXPECT_EQ(wallet_.FavouriteAt(0), ItemId{});
}

TEST_F(WalletItemsTest, SearchResultsDropDeletedItems) {
    const int a = AddCard(u"a", -1), b = AddCard(u"b", -1), c = AddCard(u"c", -1);
    // Search results are item indexes.
    wallet_.SetSearchResults({a, b, c});
    ASSERT_TRUE(wallet_.DeleteItem(b));
    EXPECT_EQ(wallet_.SearchResultCount(), 2);
    EXPECT_EQ(wallet_.SearchResultAt(0), a);
    EXPECT_EQ(wallet_.SearchResultAt(1), c);
    // Past the end of the results the answer is -1.
    EXPECT_EQ(wallet_.SearchResultAt(2), -1);
    std::vector<int> many(60, a);
    wallet_.SetSearchResults(many);
    // Sixty entries are capped at kMaxSearchResults.
    EXPECT_EQ(wallet_.SearchResultCount(), kMaxSearchResults);
}

TEST_F(WalletItemsTest, CopyCardToFolder) {
    const int folder = AddFolder(u"Target");
    // A name of 255 characters, so the copy's name shows where it is cut before the star.
    const int card = AddCard(std::u16string(255, u'n'), -1, {u"copied value"});
    EXPECT_EQ(wallet_.CopyCardToFolder(card, card), -1);      // onto a card
    EXPECT_EQ(wallet_.CopyCardToFolder(folder, folder), -1);  // not a card

    clock_.AdvanceSeconds(10);
    const int copy = wallet_.CopyCardToFolder(card, folder);
    ASSERT_GE(copy, 0);
    const ItemHeader* h = wallet_.ItemAt(copy);
    // A copy gets a new id, the target folder as its parent, and the clock's time at copying as
    // its creation time.
    EXPECT_NE(h->Id(), IdAt(card));
    EXPECT_EQ(h->ParentId(), IdAt(folder));
    // The copy keeps 254 characters and adds a star, staying at 255.
    EXPECT_EQ(h->GetName(), std::u16string(254, u'n') + u"*");
    EXPECT_EQ(h->Created(), clock_.Now());
    EXPECT_EQ(wallet_.LoadCardAt(copy)->FieldAt(0)->Value(), u"copied value");
    // CopyFolderHeader gives null for a card's id.
    EXPECT_EQ(wallet_.CopyFolderHeader(IdAt(card)), nullptr);
    EXPECT_EQ(wallet_.CopyFolderHeader(IdAt(folder))->GetName(), u"Target");
}

TEST_F(WalletItemsTest, PurgeTombstonesCutsCardsAndFoldersButNotTheFormsFolder) {
    EXPECT_EQ(wallet_.PurgeTombstones(), 0);  // nothing to do, file untouched
    const int folder = AddFolder(u"F");
    const int card1 = AddCard(u"1", folder, {u"x"});
    const int keep = AddCard(u"keep", folder, {u"kept value"});
    const int card2 = AddCard(u"2", -1);
    const std::vector<uint8_t> before = FileBytes();
    // With no tombstones the file stays the same byte for byte.
    EXPECT_EQ(wallet_.PurgeTombstones(), 0);
    EXPECT_EQ(FileBytes(), before);

    ASSERT_TRUE(wallet_.DeleteItem(card1));
    ASSERT_TRUE(wallet_.DeleteItem(folder));
    ASSERT_TRUE(wallet_.DeleteItem(card2));
    ASSERT_TRUE(wallet_.DeleteItem(0));  // the forms folder
    // Three records are cut; the forms folder's tombstone is not among them.
    EXPECT_EQ(wallet_.PurgeTombstones(), 3);
    // Only the forms folder's record and keep's record remain.
    EXPECT_EQ(wallet_.Records().Count(), 2u);
    EXPECT_EQ(wallet_.LoadCardAt(keep)->FieldAt(0)->Value(), u"kept value");

    wallet_.SetSyncMode(true);
    Reopen();
    ASSERT_EQ(wallet_.ItemCount(), 2);
    EXPECT_EQ(wallet_.ItemAt(0)->Kind(), ITEM_FORMS_FOLDER);
    // The forms folder stays in the index after the reopen, flagged as deleted.
    EXPECT_TRUE(wallet_.ItemAt(0)->IsDeleted());
    const RecordSlot& kept = wallet_.Records().At(1);
    // keep now follows straight after the forms folder's 748 bytes and is the last record.
    EXPECT_EQ(kept.offset, file_layout::kItemsOffset + 748);
    EXPECT_EQ(kept.End(), static_cast<int64_t>(FileBytes().size()));
}

TEST_F(WalletItemsTest, NewCardsCopyTheWalletsDisplayDefaults) {
    // Text size 11 is set on the settings record and stamped with the clock's time.
    ASSERT_TRUE(wallet_.SettingsRecord().SetDisplayWord(DISPLAY_TEXT_SIZE, 11, clock_.Now()));
    auto card = wallet_.NewCardRecord({});
    // The new card copies the text size set here and the data colour word from the wallet's
    // display settings.
    EXPECT_EQ(card->Display()[DISPLAY_TEXT_SIZE], 11u);
    EXPECT_EQ(card->Display()[DISPLAY_DATA_COLOUR], 0x800000u);
    EXPECT_NE(wallet_.Settings().ChangeBits() & 0x800, 0u);
}

}  // namespace
}  // namespace ql
