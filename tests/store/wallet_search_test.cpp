#include <gtest/gtest.h>

#include "base/locale.h"
#include "wallet_builder.h"

namespace ql {
namespace {

class WalletSearchTest : public WalletTest {
  protected:
    void SetUp() override {
        CreateAndOpen();
        folder_ = AddFolder(u"Banking folder");
    }
    int folder_ = -1;
    FixedLocale locale_;
};

TEST_F(WalletSearchTest, FindsNamesFieldNamesAndDisplayedValues) {
    const int byName = AddCard(u"My BANK card", folder_);
    const int byValue = AddCard(u"Other", folder_, {u"account at the bank"});
    auto dated = wallet_.NewCardRecord(IdAt(folder_));
    dated->Header().SetName(u"Dated");
    dated->NewField(QLF_DATE)->SetDateTime(MakeTime(2019, 11, 23));
    dated->NewField(QLF_CHECKBOX)->SetValue(u"1");
    const int date = wallet_.SaveCard(*dated);
    const int gone = AddCard(u"bank but deleted", folder_);
    ASSERT_TRUE(wallet_.DeleteItem(gone));
    const int plain = AddCard(u"nothing here", folder_, {u"plain"});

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
    for (const auto& c : cases) {
        const int hits = wallet_.SearchWallet(c.text, c.names, c.values, locale_);
        ASSERT_EQ(hits, static_cast<int>(c.hits.size()))
            << std::string(c.text.begin(), c.text.end());
        for (int k = 0; k < hits; ++k) EXPECT_EQ(wallet_.SearchResultAt(k), c.hits[k]);
    }
}

TEST_F(WalletSearchTest, AtMost48HitsInFileOrderAndTheTextOfTheLastHit) {
    std::vector<int> cards;
    for (int i = 0; i < 60; ++i) cards.push_back(AddCard(u"match", folder_));
    // An update moves the first card's record to the end of the file.
    auto first = wallet_.LoadCardAt(cards[0]);
    first->NewField(QLF_DEFAULT);
    ASSERT_EQ(wallet_.UpdateCard(*first), cards[0]);

    EXPECT_EQ(wallet_.SearchWallet(u"MATCH", true, true, locale_), 48);
    EXPECT_EQ(wallet_.SearchResultAt(0), cards[1]);
    EXPECT_EQ(wallet_.SearchResultAt(47), cards[48]);
    EXPECT_EQ(wallet_.SearchText(), u"MATCH");

    // No hit empties the results and keeps the last text that found something.
    EXPECT_EQ(wallet_.SearchWallet(u"zz", true, true, locale_), 0);
    EXPECT_EQ(wallet_.SearchResultCount(), 0);
    EXPECT_EQ(wallet_.SearchText(), u"MATCH");
    const std::u16string longText = u"match" + std::u16string(200, u' ');
    EXPECT_EQ(wallet_.SearchWallet(longText, true, true, locale_), 48);
    EXPECT_EQ(wallet_.SearchText(), longText.substr(0, 127));
}

}  // namespace
}  // namespace ql
