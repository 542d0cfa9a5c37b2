#include "legacy/legacy_convert.h"

#include <climits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "base/file.h"
#include "base/ui_string.h"
#include "cards/card_field.h"
#include "legacy/form_definitions.h"
#include "legacy/legacy_messages.h"
#include "legacy/legacy_path.h"
#include "legacy/legacy_wallet.h"
#include "store/builtin_forms.h"
#include "store/form_ref.h"
#include "store/journal.h"
#include "store/wallet.h"

namespace ql {
namespace {

// Display block words that a converted card takes from its old record.
constexpr int kDisplayValueColour = 2;
constexpr int kDisplayBackColour = 3;
constexpr int kDisplayNameColour = 4;
constexpr int kDisplayNamesBold = 12;
constexpr int kDisplayValuesBold = 13;

const BuiltInFormDef* BuiltInFormWithCode(std::uint32_t code) {
    return code <= INT_MAX ? BuiltInForm(BuiltInFormByCode(static_cast<int>(code))) : nullptr;
}

// The folder's default form: the built-in form with its code, else built-in form 0.
ItemId DefaultFormFor(std::uint32_t code) {
    const int number = code <= INT_MAX ? BuiltInFormByCode(static_cast<int>(code)) : -1;
    const FormRef form = BuiltInFormRef(number >= 0 ? static_cast<std::uint32_t>(number) : 0);
    return ItemId::FromBytes(form.bytes.data());
}

void AppendField(CardRecord& card, std::uint32_t type, std::u16string_view name,
                 std::u16string_view value) {
    CardField* field = card.NewField(type);
    if (field == nullptr) return;
    field->SetName(name);
    if (!value.empty()) field->SetValue(value);
}

// The form's fields with their values, then the notes; false when no form has the card's code.
bool AddFormFields(CardRecord& card, const LegacyCard& legacy, const LegacyDataBlock& block,
                   const std::vector<LegacyForm>& customForms) {
    if (const BuiltInFormDef* form = BuiltInFormWithCode(legacy.formCode)) {
        for (const BuiltInField& field : form->fields) {
            AppendField(card, ConvertedFieldType(field.tableType, field.masked),
                        UiString(field.nameId), block.Text(field.code));
        }
    } else if (const LegacyForm* custom = FindLegacyForm(customForms, legacy.formCode)) {
        for (const LegacyFormField& field : custom->fields) {
            AppendField(card, ConvertedFieldType(field.typeCode, field.masked), field.name,
                        block.Text(field.code));
        }
    } else {
        return false;
    }
    const std::u16string notes = block.Text(LEGACY_TAG_NOTES);
    if (!notes.empty()) {
        AppendField(card, QLF_MOBILE1, UiString(IDS_LEGACY_NOTES_FIELD), notes);
    }
    return true;
}

// The old generation numbered the display modes 2 and 3 the other way round.
std::uint32_t ImagePositionFor(std::uint32_t mode) { return mode == 2 ? 3 : mode == 3 ? 2 : mode; }

void AddImageAndSound(CardRecord& card, const LegacyCard& legacy, const LegacyDataBlock& block) {
    const std::uint32_t mode = block.Number(LEGACY_TAG_IMAGE_MODE);
    const auto imageBytes = block.Entry(LEGACY_TAG_IMAGE);
    if (legacy.hasImage && mode >= 1 && mode <= 3 && !imageBytes.empty()) {
        CardImage image;
        image.SetFile(std::vector<std::uint8_t>(imageBytes.begin(), imageBytes.end()),
                      block.Text(LEGACY_TAG_IMAGE_NAME));
        image.SetPosition(ImagePositionFor(mode));
        card.SetImage(std::move(image));
    }
    const auto soundBytes = block.Entry(LEGACY_TAG_SOUND);
    if (legacy.hasSound && !soundBytes.empty()) {
        CardSound sound;
        sound.data.assign(soundBytes.begin(), soundBytes.end());
        sound.fileName = block.Text(LEGACY_TAG_SOUND_NAME);
        card.SetSound(std::move(sound));
    }
}

void AddDisplay(CardRecord& card, const LegacyCard& legacy) {
    if (legacy.valuesBold) card.SetDisplayWord(kDisplayValuesBold, 1);
    if (legacy.namesBold) card.SetDisplayWord(kDisplayNamesBold, 1);
    card.SetDisplayWord(kDisplayBackColour, legacy.backColor);
    card.SetDisplayWord(kDisplayValueColour, legacy.color);
    card.SetDisplayWord(kDisplayNameColour, legacy.color);
}

// False when the card could not be written.
bool ConvertCard(Wallet& wallet, LegacyWallet& legacy, const LegacyCard& old, const ItemId& folder,
                 const std::vector<LegacyForm>& customForms) {
    std::unique_ptr<CardRecord> card = wallet.NewCardRecord(folder);
    if (!card) return false;
    (void)card->Header().SetName(old.name);
    // A block that cannot be read leaves the card with its name only.
    if (const std::optional<LegacyDataBlock> block = legacy.ReadDataBlock(old)) {
        if (AddFormFields(*card, old, *block, customForms)) card->Header().SetIcon(old.icon);
        AddImageAndSound(*card, old, *block);
        AddDisplay(*card, old);
    }
    return wallet.SaveCard(*card) >= 0;
}

// The folder and its cards; false as soon as one of them could not be written. Running out of
// memory for the list of its cards throws: no card may go missing unreported.
bool ConvertFolder(Wallet& wallet, LegacyWallet& legacy, const LegacyFolder& old,
                   const std::vector<LegacyForm>& customForms) {
    std::unique_ptr<ItemHeader> folder = wallet.NewFolder(ItemId{}, false);
    if (!folder) return false;
    (void)folder->SetName(old.name);
    folder->SetIcon(old.icon);
    folder->SetDefaultForm(DefaultFormFor(old.formCode));
    if (wallet.SaveFolder(*folder) < 0) return false;
    for (const LegacyCard& card : legacy.CardsOfFolder(old.number)) {
        if (!ConvertCard(wallet, legacy, card, folder->Id(), customForms)) return false;
    }
    return true;
}

// Every folder with its cards as one batch, which reaches the disk at its end (one flush for
// the whole conversion, not one per card). False when anything could not be written.
bool ConvertContents(Wallet& wallet, LegacyWallet& legacy,
                     const std::vector<LegacyForm>& customForms) {
    if (!wallet.BeginBatch()) return false;
    bool written = true;
    for (const LegacyFolder& folder : legacy.Folders()) {
        written = ConvertFolder(wallet, legacy, folder, customForms);
        if (!written) break;  // the batch is void now: later changes would fail too
    }
    return wallet.EndBatch() && written;
}

// Removes the new wallet (and a journal its failed writes left) unless it is kept: a wallet
// that holds only part of the old one must not pass for its conversion.
class NewWalletCleanup {
  public:
    NewWalletCleanup(Wallet& wallet, const std::u16string& path) : wallet_(wallet), path_(path) {}
    ~NewWalletCleanup() {
        if (keep_) return;
        wallet_.ReleaseWallet();  // Windows removes no file that is still open
        (void)RemoveFile(path_);
        (void)RemoveFile(JournalPath(path_));
    }
    NewWalletCleanup(const NewWalletCleanup&) = delete;
    NewWalletCleanup& operator=(const NewWalletCleanup&) = delete;
    void Keep() { keep_ = true; }

  private:
    Wallet& wallet_;
    const std::u16string& path_;
    bool keep_ = false;
};

int Convert(const std::u16string& legacyPath, std::u16string_view password, std::u16string& newPath,
            const LegacyConversionSetup& setup) {
    if (legacyPath.empty() || setup.codePage == nullptr) return LEGACY_MISSING_ARGUMENT;
    LegacyWallet legacy;
    switch (legacy.Open(legacyPath)) {
        case LegacyOpenResult::CannotOpen:
            return LEGACY_CANNOT_OPEN;
        case LegacyOpenResult::NotLegacy:
            return LEGACY_NOT_LEGACY;
        case LegacyOpenResult::Ok:
            break;
    }
    if (!legacy.CheckPassword(password, *setup.codePage)) return LEGACY_WRONG_PASSWORD;

    std::vector<LegacyForm> customForms;
    if (legacy.UsesCustomForms()) {
        std::optional<std::vector<LegacyForm>> found =
            FindFormDefinitions(legacy.DefinitionFileName(), setup.definitions, *setup.codePage);
        if (!found) return LEGACY_NO_DEFINITIONS;
        customForms = std::move(*found);
    }

    newPath = NewWalletPathFor(legacyPath);
    auto wallet = std::make_unique<Wallet>();
    switch (wallet->CreateWallet(newPath, true, password, std::nullopt, false)) {
        case CREATE_OK:
            break;
        case CREATE_EXISTS:
            return LEGACY_TARGET_EXISTS;
        default:
            return LEGACY_CREATE_FAILED;
    }
    NewWalletCleanup cleanup(*wallet, newPath);
    if (legacy.Folders().empty()) {
        cleanup.Keep();  // the new, empty wallet stays
        return LEGACY_NO_FOLDERS;
    }
    if (wallet->OpenWallet(newPath, password, false) != OPEN_OK) return LEGACY_CREATE_FAILED;
    if (!ConvertContents(*wallet, legacy, customForms)) return LEGACY_WRITE_FAILED;
    // A new wallet whose sections could not be written is no conversion either.
    if (wallet->CloseWallet(true) != CLOSE_OK) return LEGACY_WRITE_FAILED;
    cleanup.Keep();
    return LEGACY_CONVERTED;
}

}  // namespace

uint32_t ConvertedFieldType(int legacyType, bool masked) {
    if (masked) return QLF_PIN;
    switch (legacyType) {
        case LEGACY_TYPE_DEFAULT:
            return QLF_DEFAULT;
        case LEGACY_TYPE_URL:
            return QLF_URL;
        case LEGACY_TYPE_TEL:
            return QLF_TEL;
        case LEGACY_TYPE_EMAIL:
            return QLF_EMAIL;
        default:
            return QLF_MOBILE1;
    }
}

int ConvertLegacyWallet(const std::u16string& legacyPath, std::u16string_view password,
                        std::u16string& newPath, const LegacyConversionSetup& setup) {
    try {
        return Convert(legacyPath, password, newPath, setup);
    } catch (const std::bad_alloc&) {
        return LEGACY_NO_MEMORY;
    }
}

}  // namespace ql
