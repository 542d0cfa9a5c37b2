// Writes the sample wallet that comes with the application: a few folders with cards made from
// the built-in forms, filled with made-up values, and no password.
//   qlsamplewallet OUTPUT.ql5
// An existing file at OUTPUT is replaced.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/ui_string.h"
#include "cards/card_field.h"
#include "store/builtin_forms.h"
#include "store/card_record.h"
#include "store/forms_store.h"
#include "store/wallet.h"

namespace {

using ql::Wallet;

// A single field value: the name of the field in the form, and the text to put in it.
struct Value {
    std::u16string_view field;
    std::u16string_view text;
};

struct SampleCard {
    std::u16string_view form;  // the built-in form's English name
    std::u16string_view name;
    std::vector<Value> values;
};

struct SampleFolder {
    std::u16string_view name;
    std::vector<SampleCard> cards;
};

// Every name, number and address below is invented.
const std::vector<SampleFolder>& Samples() {
    // This is a function-local static built on the first call. Its string_views point at string
    // literals, so they stay valid for the whole run.
    static const std::vector<SampleFolder> samples = {
        {u"Finance",
         {{u"Bank Account",
           u"Harbourside Checking",
           {{u"Bank", u"Harbourside Savings Bank"},
            {u"Account Number", u"0042-118-7731"},
            {u"PIN", u"4821"},
            {u"Account Type", u"Checking"},
            {u"Routing Number", u"021000555"},
            {u"Branch", u"Pier Street"},
            {u"Branch Phone", u"(555) 014-2290"},
            {u"Online Banking ID", u"jordan.ellis"}}},
          {u"Credit Card",
           u"Everyday Card",
           {{u"Card Number", u"4000 1234 5678 9010"},
            {u"Name on Card", u"JORDAN A ELLIS"},
            {u"Card Type", u"Visa"},
            {u"Security Code", u"737"},
            {u"Issuing Bank", u"Harbourside Savings Bank"},
            {u"Credit Limit", u"5,000.00"},
            {u"Lost or Stolen Card", u"(555) 010-7000"}}}}},
        {u"Internet",
         {{u"Web Login",
           u"Bookshop",
           {{u"Web Site", u"https://books.example.com"},
            {u"User Name", u"jellis"},
            {u"Password", u"Paper-Lantern-58"}}},
          {u"E-mail Account",
           u"Home E-mail",
           {{u"Provider", u"Example Mail"},
            {u"E-mail Address", u"jordan.ellis@example.com"},
            {u"User Name", u"jordan.ellis"},
            {u"Password", u"Maple!Orbit!31"},
            {u"Incoming Mail Server", u"imap.example.com"},
            {u"Outgoing Mail Server", u"smtp.example.com"}}},
          {u"Internet Service",
           u"Home Broadband",
           {{u"Provider", u"Brightline Fibre"},
            {u"Account Number", u"BF-558120"},
            {u"Support Phone", u"(555) 017-4400"},
            {u"Service Plan", u"Fibre 300"}}}}},
        {u"Personal",
         {{u"Membership",
           u"Riverside Fitness Club",
           {{u"Organization", u"Riverside Fitness Club"},
            {u"Member Number", u"RF-20931"},
            {u"Member Name", u"Jordan Ellis"},
            {u"Membership Type", u"Family"},
            {u"Phone", u"(555) 012-8181"}}},
          {u"Vehicle",
           u"Family Car",
           {{u"Make", u"Kestrel Motors"},
            {u"Model", u"Wayfarer Estate"},
            {u"Year", u"2019"},
            {u"Color", u"Slate grey"},
            {u"License Plate", u"QLP 2005"},
            {u"Insurance Company", u"Steadfast Mutual"}}},
          {u"Doctor",
           u"Family Doctor",
           {{u"Doctor", u"Dr. Amelia Hart"},
            {u"Specialty", u"General practice"},
            {u"Office Phone", u"(555) 013-3030"},
            {u"Address", u"12 Linden Avenue, Suite 4"}}}}},
        {u"Travel",
         {{u"Passport",
           u"Passport",
           {{u"Full Name", u"Jordan Avery Ellis"},
            {u"Passport Number", u"X1234567"},
            {u"Nationality", u"Examplian"},
            {u"Place of Birth", u"Port Meridian"}}},
          {u"Frequent Flyer",
           u"Skyward Miles",
           {{u"Airline", u"Skyward Air"},
            {u"Member Number", u"SW 4471 0925"},
            {u"Member Name", u"Jordan Ellis"},
            {u"Status Level", u"Silver"},
            {u"Miles Balance", u"48,250"}}}}},
    };
    return samples;
}

// Fail always returns false, so callers can write "return Fail(...)" or "ok || Fail(...)" inside
// boolean functions.
bool Fail(const std::string& what) {
    std::fprintf(stderr, "qlsamplewallet: %s\n", what.c_str());
    return false;
}

// Each UTF-16 unit becomes one char by value, so only ASCII text comes through unchanged.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

std::optional<int> BuiltInFormNamed(std::u16string_view name) {
    for (int n = 0; n < ql::BuiltInFormCount(); ++n) {
        // Forms are matched by the name UiString returns for nameId against the English names in
        // the samples. The first match wins, and no match gives nullopt.
        if (ql::UiString(ql::BuiltInForm(n)->nameId) == name) return n;
    }
    return std::nullopt;
}

// The folder's index: the wallet's own first folder when it has that name, else a new one.
int FolderNamed(Wallet& wallet, std::u16string_view name) {
    // The scan covers every item, deleted ones too, and reuses the first folder with that name, so
    // a folder the new wallet already has is filled rather than made twice.
    for (int i = 0; i < wallet.ItemCount(); ++i) {
        const ql::ItemHeader* item = wallet.ItemAt(i);
        if (item->Kind() == ql::ITEM_FOLDER && item->GetName() == name) return i;
    }
    // A new folder gets a default-constructed parent id. The value SaveFolder returns is taken as
    // its index, and -1 stands for a folder that could not be made.
    auto folder = wallet.NewFolder({}, false);
    if (!folder) return -1;
    folder->SetName(name);
    return wallet.SaveFolder(*folder);
}

bool AddCard(Wallet& wallet, int folder, const SampleCard& sample) {
    const std::optional<int> form = BuiltInFormNamed(sample.form);
    if (!form) return Fail("no built-in form " + Narrow(sample.form));
    auto card = ql::NewCardFromForm(wallet, wallet.ItemAt(folder)->Id(), ql::BuiltInFormRef(*form));
    if (!card) return Fail("cannot make a card from " + Narrow(sample.form));
    card->Header().SetName(sample.name);
    for (const Value& value : sample.values) {
        bool found = false;
        // Each value goes to the first field with exactly that name that is not a date field. Date
        // fields are passed over, so a text field of the same name later in the card can take the
        // value.
        for (int f = 0; f < card->FieldCount() && !found; ++f) {
            ql::CardField* field = card->FieldAt(f);
            if (field->Name() != value.field || ql::IsDateType(field->Type())) continue;
            field->SetValue(value.text);
            found = true;
        }
        // A value that lands on no text field stops the whole build instead of being dropped.
        if (!found) return Fail(Narrow(sample.form) + " has no text field " + Narrow(value.field));
    }
    // A SaveCard result of 0 or more is success; otherwise Fail prints the error and yields false.
    return wallet.SaveCard(*card) >= 0 || Fail("cannot save " + Narrow(sample.name));
}

bool WriteSampleWallet(const std::u16string& path) {
    Wallet wallet;
    // Any nonzero code counts as failure, which relies on CREATE_OK and OPEN_OK being 0. The
    // wallet is created without a password and with the same final flag that qlwallet's
    // --sample-folder sets.
    if (const int code = wallet.CreateWallet(path, false, std::nullopt, std::nullopt, true))
        return Fail("cannot create the wallet (create code " + std::to_string(code) + ")");
    if (const int code = wallet.OpenWallet(path, std::nullopt, false))
        return Fail("cannot open the new wallet (open code " + std::to_string(code) + ")");
    // Any failed folder or card stops the build, and main then deletes the partly written file.
    for (const SampleFolder& sample : Samples()) {
        const int folder = FolderNamed(wallet, sample.name);
        if (folder < 0) return Fail("cannot save the folder " + Narrow(sample.name));
        for (const SampleCard& card : sample.cards) {
            if (!AddCard(wallet, folder, card)) return false;
        }
    }
    // The changes reach the file only through CloseWallet(true), and any code other than CLOSE_OK
    // counts as failure.
    return wallet.CloseWallet(true) == ql::CLOSE_OK || Fail("cannot close the wallet");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qlsamplewallet OUTPUT.ql5\n");
        // The exit codes are 2 for wrong usage, 1 for a failed build and 0 on success.
        return 2;
    }
    // The path is made absolute first because the store refuses short paths; this also gives a
    // real parent directory to create.
    const std::filesystem::path output = std::filesystem::absolute(argv[1]);
    std::error_code error;
    // Errors from making the directory or removing an old file are ignored through error_code. The
    // old file has to go because creation refuses an existing file, and any real problem then
    // shows up as a create failure.
    std::filesystem::create_directories(output.parent_path(), error);
    std::filesystem::remove(output, error);
    const std::u16string path = output.u16string();
    if (!WriteSampleWallet(path)) {
        (void)ql::RemoveFile(path);
        return 1;
    }
    return 0;
}
