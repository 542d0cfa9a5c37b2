// qlwallet add, forms and save-as-form: making cards, from forms or field by field.
#include <cstdio>
#include <cstdlib>

#include "base/text.h"
#include "cards/card_field.h"
#include "command.h"
#include "json_writer.h"
#include "store/builtin_forms.h"
#include "store/forms_store.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

// Icon number given to cards made field by field; a card made from a form keeps the icon
// NewCardFromForm gives it.
constexpr uint32_t kPlainCardIcon = 50;
// Upper bound of TYPE in --field; the error text in AddField spells out 16 too, so change both
// together.
constexpr int kMaxFieldType = 16;

// "YYYY-MM-DD", "HH:MM[:SS]" or both separated by a blank; a lone time takes today's date.
std::optional<ql::SystemTime> ParseDateTime(const std::string& text) {
    // Every part starts at zero, so a date alone gets midnight and a missing seconds part stays 0;
    // tail is set only when a character follows the last conversion.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    const ql::SystemTime today = ql::LocalClock().Now();
    // Five or more conversions means a date with at least hours and minutes; exactly three from
    // the second pattern means a bare date. The empty branch just accepts these and leaves y, mo
    // and d as parsed.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) >= 5 ||
        std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &mo, &d, &tail) == 3) {
    } else if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &mi, &s, &tail) >= 2) {
        y = today.wYear;
        mo = today.wMonth;
        d = today.wDay;
    } else {
        return std::nullopt;
    }
    // Trailing characters are refused, for example "9:30:15x" converts four items with tail='x'.
    if (tail != 0) return std::nullopt;
    const ql::SystemTime time = ql::MakeTime(y, mo, d, h, mi, s);
    // Only times that ql::ToFileTime can convert are returned; anything else counts as not a date.
    if (!ql::ToFileTime(time)) return std::nullopt;
    return time;
}

// Sets a field from command-line text as its editor would: a date for the date types, the
// text otherwise. False when a date does not parse.
bool SetFromText(ql::CardField& field, const std::string& text) {
    // Every non-date type stores the text as UTF-16 unchanged and cannot fail.
    if (!ql::IsDateType(field.Type())) {
        field.SetValue(ql::Utf8ToUtf16(text));
        return true;
    }
    // Empty text clears the date instead of being a parse failure.
    if (text.empty()) {
        field.ClearDateTime();
        return true;
    }
    const auto time = ParseDateTime(text);
    // On a bad date the field keeps its old value and false is returned.
    if (time) field.SetDateTime(*time);
    return time.has_value();
}

// "TYPE:NAME=VALUE" with a list for the selection types.
bool AddField(ql::CardRecord& card, const std::string& spec, const std::string& list,
              std::string& error) {
    // The '=' is searched from the colon on, so the name ends at the first '=' after the colon and
    // the value may hold more: "3:PIN=a=b" gives name "PIN" and value "a=b".
    const std::size_t colon = spec.find(':');
    const std::size_t equals = spec.find('=', colon == std::string::npos ? 0 : colon);
    char* end = nullptr;
    // strtol must stop exactly at the colon, so "3x:N=V" is refused because end points at 'x'.
    const long type = colon == std::string::npos ? 0 : std::strtol(spec.c_str(), &end, 10);
    if (colon == std::string::npos || equals == std::string::npos || end != spec.c_str() + colon ||
        type < 1 || type > kMaxFieldType) {
        error = "--field wants TYPE:NAME=VALUE with TYPE from 1 to 16, not \"" + spec + "\"";
        return false;
    }
    // A null field is reported as the card being full.
    ql::CardField* field = card.NewField(static_cast<uint32_t>(type));
    if (!field) {
        error = "a card holds at most 255 fields";
        return false;
    }
    field->SetName(ql::Utf8ToUtf16(spec.substr(colon + 1, equals - colon - 1)));
    // The list is set only when a --list came right after this --field, as paired by
    // ValuesWithFollower.
    if (!list.empty()) field->SetListFromText(ql::Utf8ToUtf16(list));
    if (!SetFromText(*field, spec.substr(equals + 1))) {
        error = "\"" + spec.substr(equals + 1) + "\" is not a date (YYYY-MM-DD [HH:MM[:SS]])";
        return false;
    }
    return true;
}

// --form N (a built-in form's number) or NAME (any form's name, ignoring case).
std::optional<ql::FormRef> FindForm(const ql::Wallet& wallet, const std::string& text) {
    // A number wins over a name: all-digit text within the built-in range always means that
    // built-in form, even if a custom form has that text as its name; other numbers fall through
    // to the name search.
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && *end == 0 && number >= 0 && number < ql::BuiltInFormCount()) {
        return ql::BuiltInFormRef(static_cast<int>(number));
    }
    const std::u16string wanted = ql::Utf8ToUtf16(text);
    for (const ql::FormListEntry& entry : ql::ListForms(wallet)) {
        // With duplicate names the first entry in ListForms order is taken.
        if (ql::EqualsIgnoreAsciiCase(entry.name, wanted)) return entry.form;
    }
    return std::nullopt;
}

// Applies each --set in order to the first field whose name matches ignoring ASCII case, so a
// later --set for the same field overwrites an earlier one. It stops at the first bad setting with
// the card partly changed; the caller then discards the card.
bool ApplySettings(ql::CardRecord& card, const std::vector<std::string>& settings,
                   std::string& error) {
    for (const std::string& setting : settings) {
        const std::size_t equals = setting.find('=');
        if (equals == std::string::npos) {
            error = "--set wants FIELDNAME=VALUE, not \"" + setting + "\"";
            return false;
        }
        const std::u16string name = ql::Utf8ToUtf16(setting.substr(0, equals));
        ql::CardField* target = nullptr;
        for (int i = 0; i < card.FieldCount() && !target; ++i) {
            if (ql::EqualsIgnoreAsciiCase(card.FieldAt(i)->Name(), name)) target = card.FieldAt(i);
        }
        if (!target) {
            error = "the card has no field \"" + setting.substr(0, equals) + "\"";
            return false;
        }
        if (!SetFromText(*target, setting.substr(equals + 1))) {
            error =
                "\"" + setting.substr(equals + 1) + "\" is not a date (YYYY-MM-DD [HH:MM[:SS]])";
            return false;
        }
    }
    return true;
}

std::unique_ptr<ql::CardRecord> MakeCard(ql::Wallet& wallet, const ql::ItemId& folder,
                                         const Arguments& args, std::string& error) {
    // With --form, every --field and --list is ignored because this branch returns before they are
    // read.
    if (const auto formText = args.Value("form")) {
        const auto form = FindForm(wallet, *formText);
        if (!form) {
            error = "no form \"" + *formText + "\" (see qlwallet forms)";
            return nullptr;
        }
        auto card = ql::NewCardFromForm(wallet, folder, *form);
        // A null card is returned with the error set; ApplySettings runs only on a card that
        // exists.
        if (!card) error = "the card cannot be made from that form";
        if (card && !ApplySettings(*card, args.Values("set"), error)) return nullptr;
        return card;
    }
    // Without a form, --name is required here, but the name itself is set by RunAdd so that it
    // also overrides a form's name.
    if (!args.Value("name")) {
        error = "give the card a --name, or a --form to make it from";
        return nullptr;
    }
    auto card = wallet.NewCardRecord(folder);
    if (!card) {
        error = "out of memory";
        return nullptr;
    }
    card->Header().SetIcon(kPlainCardIcon);
    // Each --field with the --list that directly followed it; the first bad field aborts the whole
    // card.
    for (const auto& [spec, list] : args.ValuesWithFollower("field", "list")) {
        if (!AddField(*card, spec, list, error)) return nullptr;
    }
    return card;
}

int RunAdd(const Arguments& args) {
    // Positional()[0] is the command name, so three words means add, FILE and FOLDERPATH.
    if (args.Positional().size() != 3) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("add", args.Positional()[1], false, wallet)) return EXIT_FAILED;
    const int folder = FindFolder(wallet, args.Positional()[2]);
    if (folder == kNoFolder) return Fail("add", "no folder \"" + args.Positional()[2] + "\"");
    // kTopLevel is a found location that cannot hold cards, unlike kNoFolder, which means the path
    // matched nothing.
    if (folder == kTopLevel) return Fail("add", "a card goes into a folder, not the top level");
    const ql::ItemId folderId = wallet.ItemAt(folder)->Id();
    std::string error;
    auto card = MakeCard(wallet, folderId, args, error);
    if (!card) return Fail("add", error);
    // Also applied to cards made from a form, replacing the name the form gave.
    if (const auto name = args.Value("name")) card->Header().SetName(ql::Utf8ToUtf16(*name));
    // A negative result from SaveCard means the card was not written.
    if (wallet.SaveCard(*card) < 0) return Fail("add", "the card cannot be written");
    if (!CloseAfterCommand("add", wallet)) return EXIT_FAILED;
    // The id is printed only after the wallet closed without error, so a printed id means the card
    // was stored.
    std::printf("%s\n", IdHex(card->Header().Id()).c_str());
    return EXIT_OK;
}

int RunForms(const Arguments& args) {
    if (args.Positional().size() != 2) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("forms", args.Positional()[1], true, wallet)) return EXIT_FAILED;
    const bool asJson = args.Has("json");
    JsonWriter json;
    json.BeginArray();
    // The JSON array is always built but printed only with --json; the text listing prints
    // built-in forms by number and the others with their id.
    for (const ql::FormListEntry& entry : ql::ListForms(wallet)) {
        if (asJson) {
            json.BeginObject().Key("form").String(IdHex(entry.form)).Key("name").String(entry.name);
            json.Key("icon").Number(entry.icon).Key("builtIn");
            // builtIn is the built-in index, or null for a form that is not built in.
            entry.builtInIndex >= 0 ? json.Number(entry.builtInIndex) : json.Null();
            json.EndObject();
        } else if (entry.builtInIndex >= 0) {
            std::printf("%4d  %s\n", entry.builtInIndex, Narrow(entry.name).c_str());
        } else {
            std::printf("  my  %s  (%s)\n", Narrow(entry.name).c_str(), IdHex(entry.form).c_str());
        }
    }
    json.EndArray();
    if (asJson) std::printf("%s\n", json.Text().c_str());
    return EXIT_OK;
}

int RunSaveAsForm(const Arguments& args) {
    if (args.Positional().size() != 3) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("save-as-form", args.Positional()[1], false, wallet)) return EXIT_FAILED;
    const int index = FindItem(wallet, args.Positional()[2]);
    // A missing item and an item that is not a card give the same message.
    if (index < 0 || wallet.ItemAt(index)->Kind() != ql::ITEM_CARD) {
        return Fail("save-as-form", "no card \"" + args.Positional()[2] + "\"");
    }
    const int form = ql::SaveCardAsForm(wallet, index);
    if (form < 0) return Fail("save-as-form", "the form cannot be saved");
    // The new form's id is read while the wallet is still open, before CloseAfterCommand.
    const ql::ItemId id = wallet.ItemAt(form)->Id();
    if (!CloseAfterCommand("save-as-form", wallet)) return EXIT_FAILED;
    std::printf("%s\n", IdHex(id).c_str());
    return EXIT_OK;
}

// minWords and maxWords count FILE and FOLDERPATH only, while RunAdd sees three positional words
// including "add".
const CommandRegistration kAdd({.name = "add",
                                .usage = "FILE FOLDERPATH (--name NAME [--field TYPE:NAME=VALUE "
                                         "[--list A^B^C]]... | --form N|NAME [--name NAME] "
                                         "[--set FIELDNAME=VALUE]...)",
                                .valued = {"name", "field", "list", "form", "set"},
                                .minWords = 2,
                                .maxWords = 2,
                                .run = RunAdd});
const CommandRegistration kForms({.name = "forms",
                                  .usage = "FILE [--json]",
                                  .flags = {"json"},
                                  .minWords = 1,
                                  .maxWords = 1,
                                  .run = RunForms});
const CommandRegistration kSaveAsForm({.name = "save-as-form",
                                       .usage = "FILE CARD",
                                       .minWords = 2,
                                       .maxWords = 2,
                                       .run = RunSaveAsForm});

}  // namespace
}  // namespace qlwallet
