/*
 * Checks the wallet's search against fixed expectations and against a slow reference that loads
 * every card. Each test saves cards into the one folder made in SetUp. It then calls SearchWallet
 * with a term, a locale and two switches for field names and field values, and reads the hits back
 * by position through SearchResultAt. The cases fix case and space folding, the two-character
 * minimum and the 48-hit cap in file order. They also fix the remembered search text, how dates,
 * times, check boxes and lists are shown, and which parts of a damaged or deleted card count.
 */
#include <gtest/gtest.h>

#include "base/locale.h"
#include "cards/field_display.h"
#include "wallet_builder.h"

namespace ql {
namespace {

class WalletSearchTest : public WalletTest {
  protected:
    // Every test needs an open wallet with one folder; folder_ keeps that folder's index and stays
    // -1 until SetUp runs.
    void SetUp() override {
        CreateAndOpen();
        folder_ = AddFolder(u"Banking folder");
    }
    int folder_ = -1;
    // Search and the reference both take this locale, so the date and check box words in the cases
    // follow it.
    FixedLocale locale_;
};

TEST_F(WalletSearchTest, FindsNamesFieldNamesAndDisplayedValues) {
    const int byName = AddCard(u"My BANK card", folder_);
    const int byValue = AddCard(u"Other", folder_, {u"account at the bank"});
    // Built by hand rather than through AddCard so it can carry a date field and a ticked check
    // box, whose shown text is what two cases look for.
    auto dated = wallet_.NewCardRecord(IdAt(folder_));
    dated->Header().SetName(u"Dated");
    dated->NewField(QLF_DATE)->SetDateTime(MakeTime(2019, 11, 23));
    dated->NewField(QLF_CHECKBOX)->SetValue(u"1");
    const int date = wallet_.SaveCard(*dated);
    const int gone = AddCard(u"bank but deleted", folder_);
    // Deleted after saving, so its name still holds "bank" but the "bank" case must not return it.
    ASSERT_TRUE(wallet_.DeleteItem(gone));
    const int plain = AddCard(u"nothing here", folder_, {u"plain"});

    // names and values switch the two kinds of field text on; hits lists the expected item indexes
    // in result order.
    const struct {
        std::u16string text;
        bool names, values;
        std::vector<int> hits;
    } cases[] = {
        {u"bank", true, true, {byName, byValue}},  // folder names and tombstones never hit
        {u"  Bank  ", true, true, {byName, byValue}},
        {u"field 0", true, false, {byValue, plain}},
        {u"field 0", false, true, {}},
        {u"at the", false, true, {byValue}},
        {u"11/23/2019", true, true, {date}},  // dates as the locale shows them
        {u"yes", true, true, {date}},         // a checked box shows its word
        {u"b", true, true, {}},               // a term needs two characters
        {u"     ", true, true, {}},
        {u"no such text", true, true, {}},
    };
    // The count is checked first, with the term as message, so the position loop never reads past
    // the hits that were returned.
    for (const auto& c : cases) {
        const int hits = wallet_.SearchWallet(c.text, c.names, c.values, locale_);
        ASSERT_EQ(hits, static_cast<int>(c.hits.size()))
            << std::string(c.text.begin(), c.text.end());
        for (int k = 0; k < hits; ++k) EXPECT_EQ(wallet_.SearchResultAt(k), c.hits[k]);
    }
}

TEST_F(WalletSearchTest, AtMost48HitsInFileOrderAndTheTextOfTheLastHit) {
    std::vector<int> cards;
    // Sixty cards share one name, more than the 48 hits a search returns.
    for (int i = 0; i < 60; ++i) cards.push_back(AddCard(u"match", folder_));
    // An update moves the first card's record to the end of the file.
    auto first = wallet_.LoadCardAt(cards[0]);
    // Adding a field and updating keeps the card's index (the ASSERT below) but, per the comment
    // above, writes its record last, so cards[0] falls out of the first 48 hits.
    first->NewField(QLF_DEFAULT);
    ASSERT_EQ(wallet_.UpdateCard(*first), cards[0]);

    // Upper case still matches the lower-case names; hits 0 to 47 are cards[1] to cards[48], the
    // file order after the update.
    EXPECT_EQ(wallet_.SearchWallet(u"MATCH", true, true, locale_), 48);
    EXPECT_EQ(wallet_.SearchResultAt(0), cards[1]);
    EXPECT_EQ(wallet_.SearchResultAt(47), cards[48]);
    EXPECT_EQ(wallet_.SearchText(), u"MATCH");

    // No hit empties the results and keeps the last text that found something.
    EXPECT_EQ(wallet_.SearchWallet(u"zz", true, true, locale_), 0);
    EXPECT_EQ(wallet_.SearchResultCount(), 0);
    EXPECT_EQ(wallet_.SearchText(), u"MATCH");
    // A term of 205 characters still matches once its trailing spaces are dropped, yet the kept
    // text is cut to its first 127 characters.
    const std::u16string longText = u"match" + std::u16string(200, u' ');
    EXPECT_EQ(wallet_.SearchWallet(longText, true, true, locale_), 48);
    EXPECT_EQ(wallet_.SearchText(), longText.substr(0, 127));
}

// The hits of loading every card in file order and testing its name, then each field's name and
// value as the card view shows it.
std::vector<int> LoadAndCompare(Wallet& wallet, std::u16string_view term, bool names, bool values,
                                const Locale& locale) {
    // The term is lowered once; each text is cut to its limit before lowering, so a match that
    // starts inside the limit but ends past it is missed, as with DEEP after 49151 'a's.
    const std::u16string lower = locale.ToLower(term);
    const auto holds = [&](std::u16string_view text, std::size_t limit) {
        return locale.ToLower(text.substr(0, limit)).find(lower) != std::u16string::npos;
    };
    std::vector<int> hits;
    const RecordTable& records = wallet.Records();
    // Walks slots in file order and stops at kMaxSearchResults, the same cap the search keeps.
    for (std::size_t p = 0; p < records.Count() && hits.size() < kMaxSearchResults; ++p) {
        const RecordSlot& slot = records.At(p);
        if (slot.kind != ITEM_CARD || slot.deleted) continue;
        const int index = wallet.IndexOfId(slot.id);
        const std::u16string name = wallet.ItemAt(index)->GetName();
        // A one-character name never matches, and names are searched in their first 256 characters
        // only; a hit on the name skips loading the card.
        bool found = name.size() > 1 && holds(name, 256);
        // card is null when the name already matched, which also leaves the field loop at once.
        const auto card = found ? nullptr : wallet.LoadCardAt(index);
        for (int f = 0; card && !found && f < card->FieldCount(); ++f) {
            const CardField& field = *card->FieldAt(f);
            // Field names and shown values each count only when their switch is on; the first
            // matching field ends the loop.
            found = (names && holds(field.Name(), 49151)) ||
                    (values && holds(DisplayValue(field, locale), 49151));
        }
        if (found) hits.push_back(index);
    }
    return hits;
}

TEST_F(WalletSearchTest, FindsWhatLoadingEveryCardFinds) {
    // Media, dates, check boxes, a list, mixed case.
    auto trip = wallet_.NewCardRecord(IdAt(folder_));
    trip->Header().SetName(u"Holiday PHOTOS");
    CardImage image;
    image.SetFile(std::vector<uint8_t>(300, 0x42), u"Beach.jpg");
    trip->SetImage(image);
    CardSound sound;
    sound.fileName = u"Waves.wav";
    sound.data.assign(100, 7);
    trip->SetSound(sound);
    CardAttachment attachment;
    attachment.fileName = u"Passport Scan.pdf";
    attachment.data.assign(5000, 9);
    ASSERT_GE(trip->AddAttachment(attachment), 0);
    const auto add = [](CardRecord& card, uint32_t type, std::u16string_view name) {
        CardField* field = card.NewField(type);
        field->SetName(name);
        return field;
    };
    add(*trip, QLF_DEFAULT, u"Hotel")->SetValue(u"Grand Hotel LISBOA");
    add(*trip, QLF_DATE, u"Check-in")->SetDateTime(MakeTime(2019, 11, 23));
    add(*trip, QLF_TIME, u"Flight")->SetDateTime(MakeTime(2019, 11, 23, 9, 30));
    add(*trip, QLF_CHECKBOX, u"Insured")->SetValue(u"1");
    CardField* seat = add(*trip, QLF_SELECTION, u"Seat");
    // The list text makes Aisle and Window the entries; only the chosen Window is shown, which is
    // why "aisle" finds nothing.
    seat->SetListFromText(u"Aisle^Window");
    seat->SetValue(u"Window");
    const int tripIndex = wallet_.SaveCard(*trip);

    auto online = wallet_.NewCardRecord(IdAt(folder_));
    online->Header().SetName(u"Online Banking");
    add(*online, QLF_PIN, u"Code")->SetValue(u"4711");
    // The note holds 49151 'a's and then DEEP, so DEEP lies wholly past the searched length.
    add(*online, QLF_DEFAULT, u"Notes")->SetValue(std::u16string(49151, u'a') + u"DEEP");
    add(*online, QLF_DATETIME, u"Opened");
    const int onlineIndex = wallet_.SaveCard(*online);

    auto spare = wallet_.NewCardRecord(IdAt(folder_));
    spare->Header().SetName(u"Spare");
    add(*spare, QLF_CHECKBOX, u"Alarm")->SetValue(u"0");
    add(*spare, QLF_CHECKBOX, u"Other")->SetValue(u"2");
    add(*spare, QLF_DATETIME, u"Renewal")->SetDateTime(MakeTime(2021, 2, 3, 14, 5));
    const int spareIndex = wallet_.SaveCard(*spare);

    // A card whose contents are damaged (its second chunk runs past the end) offers its name
    // and the field before the damage; a deleted card nothing.
    const int damaged = AddCard(u"Damaged bank", folder_, {u"lisboa", u"second"});
    // This deleted card also holds "lisboa" in a field, yet the "LisBOA" case must not return it.
    ASSERT_TRUE(wallet_.DeleteItem(AddCard(u"Old bank", folder_, {u"lisboa"})));
    const std::optional<RecordLocation> at = wallet_.FindRecord(IdAt(damaged));
    ASSERT_TRUE(at);
    Reopen();
    std::vector<uint8_t> bytes = FileBytes();
    // The position steps over the record header and 64 more bytes to reach the first chunk. Adding
    // 12, the length stored at that chunk's byte 8, and 8 more reaches the value overwritten
    // below, which makes the second chunk run past the end as the comment above says.
    uint8_t* firstChunk = bytes.data() + at->offset + at->headerBytes + 64;
    PutU32(firstChunk + 12 + GetU32(firstChunk + 8) + 8, 0x7FFFFFFF);
    ASSERT_EQ(wallet_.CloseWallet(false), CLOSE_OK);
    WriteFileBytes(path_, bytes);
    // Opened with the last argument true, the same as the read-only open in the sharing test.
    ASSERT_EQ(wallet_.OpenWallet(path_, kPassword, true), OPEN_OK);

    const struct {
        std::u16string_view term;
        std::vector<int> hits;  // with field names and values
    } cases[] = {
        {u"photos", {tripIndex}},
        {u"CHECK-IN", {tripIndex}},
        {u"LisBOA", {tripIndex, damaged}},
        {u"11/23/2019", {tripIndex}},
        {u"9:30 am", {tripIndex}},
        {u"yes", {tripIndex}},
        {u"window", {tripIndex}},
        {u"2/3/2021  2:05 PM", {spareIndex}},
        {u"no", {onlineIndex, spareIndex}},
        {u"4711", {onlineIndex}},
        {u"bank", {onlineIndex, damaged}},
        {u"aisle", {}},  // list entries, media and text past 49151 characters take no part
        {u"beach", {}},
        {u"waves", {}},
        {u"passport", {}},
        {u"deep", {}},
    };
    for (const auto& c : cases) {
        const std::string what(c.term.begin(), c.term.end());
        // Every term runs with three switch settings, each compared with LoadAndCompare; the fixed
        // expected hits are checked only when both switches are on.
        for (const auto& [names, values] : {std::pair{true, true}, {true, false}, {false, true}}) {
            const int hits = wallet_.SearchWallet(c.term, names, values, locale_);
            std::vector<int> found;
            for (int k = 0; k < hits; ++k) found.push_back(wallet_.SearchResultAt(k));
            EXPECT_EQ(found, LoadAndCompare(wallet_, c.term, names, values, locale_))
                << what << " " << names << values;
            if (names && values) {
                EXPECT_EQ(found, c.hits) << what;
            }
        }
    }
}

}  // namespace
}  // namespace ql
