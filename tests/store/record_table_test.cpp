// The record table stands in for reading the item list from the start: after every kind of
// change its answers must be the scans' answers.
#include <gtest/gtest.h>

#include "base/random.h"
#include "store/item_io.h"
#include "store/record_scan.h"
#include "wallet_builder.h"

namespace ql {
namespace {

// Fixture that opens a fresh wallet for each test and checks the wallet's RecordTable against
// scans of the same file made apart from the wallet.
class RecordTableTest : public WalletTest {
  protected:
    void SetUp() override { CreateAndOpen(); }

    // Compares every answer of the table with a scan of the file through a second handle.
    void ExpectTableMatchesScans(const std::vector<ItemId>& ids) {
        // A second handle that shares reading and writing, so the scan reads what the wallet has
        // written through the file itself rather than through the table.
        File file;
        ASSERT_EQ(
            file.Open(path_, FileAccess::Read, FileShare::ShareReadWrite, FileCreate::OpenExisting),
            FileOpenError::None);
        RecordFile records;
        records.Attach(&file);

        std::vector<RecordSlot> scanned;
        ItemHeader scratch;
        // Each slot is collected, and the callback returns true to go on; the scan must finish
        // with RECORD_END.
        ASSERT_EQ(ScanItemRecords(records, scratch,
                                  [&](ItemHeader&, const RecordSlot& slot) {
                                      scanned.push_back(slot);
                                      return true;
                                  }),
                  RECORD_END);
        const RecordTable& table = wallet_.Records();
        // Slot i of the table must equal slot i of the scan on every field, so the file order must
        // match; the streamed i names the first slot that differs.
        ASSERT_EQ(table.Count(), scanned.size());
        for (std::size_t i = 0; i < scanned.size(); ++i) {
            EXPECT_EQ(table.At(i).offset, scanned[i].offset) << i;
            EXPECT_EQ(table.At(i).id, scanned[i].id) << i;
            EXPECT_EQ(table.At(i).headerBytes, scanned[i].headerBytes) << i;
            EXPECT_EQ(table.At(i).contentsSize, scanned[i].contentsSize) << i;
            EXPECT_EQ(table.At(i).deleted, scanned[i].deleted) << i;
        }
        // The last record must end exactly at the file's end, so no bytes trail the records.
        if (!scanned.empty()) {
            EXPECT_EQ(scanned.back().End(), file.Size());
        }

        for (const ItemId& id : ids) {
            // ids keeps the ids of deleted items too, so FindRecord and the Any scan must agree on
            // whether a record exists, and on its offset and sizes.
            const auto any = ScanForRecord(records, id, RecordMatch::Any);
            const auto found = wallet_.FindRecord(id);
            ASSERT_EQ(found.has_value(), any.has_value());
            if (any) {
                EXPECT_EQ(found->offset, any->offset);
                EXPECT_EQ(found->headerBytes, any->headerBytes);
                EXPECT_EQ(found->contentsSize, any->contentsSize);
            }
            // A card must load through the wallet exactly when the LiveCard scan finds it; the
            // scanned copy is then read from that offset and compared by header bytes and field by
            // field.
            const auto card = ScanForRecord(records, id, RecordMatch::LiveCard);
            const auto loaded = wallet_.LoadCard(id);
            ASSERT_EQ(loaded != nullptr, card.has_value());
            if (!card) continue;
            ASSERT_TRUE(file.Seek(card->offset));
            CardRecord scannedCard;
            // The header gets the wallet's data key and the test clock before ReadCard reads the
            // record with that same key.
            scannedCard.Header().Bind(wallet_.DataKey(), clock_);
            ASSERT_EQ(ReadCard(records, scannedCard, *wallet_.DataKey()), RECORD_OK);
            EXPECT_EQ(loaded->Header().Bytes(), scannedCard.Header().Bytes());
            ASSERT_EQ(loaded->FieldCount(), scannedCard.FieldCount());
            for (int f = 0; f < loaded->FieldCount(); ++f)
                EXPECT_EQ(loaded->FieldAt(f)->Value(), scannedCard.FieldAt(f)->Value());
        }
    }
};

// There are 120 random steps from a fixed seed, so every run makes the same changes; the table is
// checked every tenth step, at the end, after a cut and after Reopen.
TEST_F(RecordTableTest, AnswersLikeTheScansThroughTombstonesAndCuts) {
    Random random(12345);
    std::vector<ItemId> ids;
    std::vector<int> live;
    const int folder = AddFolder(u"folder");
    // The folder's id is checked as well, although only cards are changed.
    ids.push_back(IdAt(folder));
    for (int step = 0; step < 120; ++step) {
        // With no live card only case 0 can run; otherwise one of seven changes is picked, and
        // pick is the index of a live card.
        const int action = live.empty() ? 0 : random.Next() % 7;
        const int pick = live.empty() ? -1 : live[random.Next() % live.size()];
        switch (action) {
            case 0:
            case 1: {  // a new card of varying size, some with custom icons
                // Up to four fields that share one value of up to 39 characters.
                std::vector<std::u16string> values(random.Next() % 5,
                                                   std::u16string(random.Next() % 40, u'v'));
                const int index = AddCard(u"card", folder, values);
                ASSERT_GE(index, 0);
                if (random.Next() % 3 == 0) {
                    auto card = wallet_.LoadCardAt(index);
                    // Icons of 1 to 50 bytes, saved through UpdateCard, which must report the same
                    // index.
                    card->Header().SetCustomIcon(std::vector<uint8_t>(random.Next() % 50 + 1));
                    ASSERT_EQ(wallet_.UpdateCard(*card), index);
                }
                live.push_back(index);
                ids.push_back(IdAt(index));
                break;
            }
            case 2: {  // a changed card: cut out and appended
                auto card = wallet_.LoadCardAt(pick);
                ASSERT_NE(card, nullptr);
                card->NewField(QLF_DEFAULT)->SetValue(std::u16string(random.Next() % 99, u'x'));
                ASSERT_EQ(wallet_.UpdateCard(*card), pick);
                break;
            }
            case 3:  // a tombstone
                ASSERT_TRUE(wallet_.DeleteItem(pick));
                // pick came from live, so find always finds it.
                live.erase(std::find(live.begin(), live.end(), pick));
                break;
            case 4:  // a header rewritten in place
                ASSERT_TRUE(wallet_.RenameItem(pick, u"renamed"));
                break;
            case 5:  // tombstones cut out
                // This runs only one time in four, so tombstones pile up between purges.
                if (random.Next() % 4 == 0) wallet_.PurgeTombstones();
                break;
            case 6: {  // marked deleted by rewriting the header alone; its contents stay
                ItemHeader* item = wallet_.ItemAt(pick);
                // The header held in the index is changed directly, then written back with
                // RewriteItemHeader.
                item->SetDeleted(true);
                ASSERT_TRUE(wallet_.RewriteItemHeader(*item));
                live.erase(std::find(live.begin(), live.end(), pick));
                break;
            }
        }
        if (step % 10 == 9) ExpectTableMatchesScans(ids);
    }
    ExpectTableMatchesScans(ids);
    // Cuts the record of the earliest card still live out of the file.
    ASSERT_TRUE(wallet_.CutRecord(IdAt(live.front())));
    ExpectTableMatchesScans(ids);
    // The reopened wallet's table must still match the scans.
    Reopen();
    ExpectTableMatchesScans(ids);
}

}  // namespace
}  // namespace ql
