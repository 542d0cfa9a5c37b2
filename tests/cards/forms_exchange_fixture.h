// Two wallets on one fixed clock, and a card with one field of each kind that travels in a
// forms file: text, PIN, selection list, date, check box, with a custom icon, an attachment, a
// background image and a sound.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/locale.h"
#include "base/time.h"
#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql {

class FormsExchangeTest : public ::testing::Test {
  protected:
    TempDir dir_;
    FixedClock clock_{MakeTime(2026, 12, 5, 14, 7, 9)};
    FixedLocale locale_;
    Wallet source_{clock_};
    Wallet target_{clock_};

    void SetUp() override {
        Open(source_, u"source.ql5");
        Open(target_, u"target.ql5");
    }

    void Open(Wallet& wallet, std::u16string_view name) {
        const std::u16string path = dir_.Path(name);
        ASSERT_EQ(wallet.CreateWallet(path, true, u"secret", std::nullopt, false), CREATE_OK);
        ASSERT_EQ(wallet.OpenWallet(path, u"secret", false), OPEN_OK);
    }

    // Saves a card with the given name in a new folder of the source wallet; its index.
    int AddRichCard(std::u16string_view name) {
        auto folder = source_.NewFolder(ItemId{}, false);
        folder->SetName(u"Bank");
        const int folderIndex = source_.SaveFolder(*folder);
        auto card = source_.NewCardRecord(source_.ItemAt(folderIndex)->Id());
        card->Header().SetName(name);
        card->Header().SetCustomIcon(std::vector<uint8_t>{1, 2, 3, 4, 5});
        card->SetDisplayWord(DISPLAY_BACKGROUND_COLOUR, 0x00336699);
        card->NewField(QLF_DEFAULT)->SetName(u"Number");
        card->FieldAt(0)->SetValue(u"4111 1111");
        card->NewField(QLF_PIN)->SetName(u"PIN");
        card->FieldAt(1)->SetValue(u"1234");
        CardField* kind = card->NewField(QLF_SELECTION);
        kind->SetName(u"Kind");
        kind->SetListFromText(u"Visa^Master");
        kind->SetValue(u"Master");
        CardField* expires = card->NewField(QLF_DATE);
        expires->SetName(u"Expires");
        expires->SetDateTime(MakeTime(2028, 1, 31));
        card->NewField(QLF_CHECKBOX)->SetName(u"Active");
        card->FieldAt(4)->SetValue(u"1");
        CardAttachment attachment;
        attachment.data = {9, 8, 7};
        attachment.fileName = u"scan.png";
        card->AddAttachment(attachment);
        CardImage image;
        image.SetFile({'B', 'M', 1, 2}, u"sky.bmp");
        card->SetImage(std::move(image));
        CardSound sound;
        sound.data = {'R', 'I', 'F', 'F'};
        sound.fileName = u"ding.wav";
        card->SetSound(std::move(sound));
        return source_.SaveCard(*card);
    }
};

}  // namespace ql
