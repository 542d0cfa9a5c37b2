// qlwallet search and fav: the wallet search and the favourites.
#include <cstdio>

#include "base/text.h"
#include "command.h"
#include "json_writer.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

int RunSearch(const Arguments& args) {
    if (args.Positional().size() != 3) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("search", args.Positional()[1], true, wallet)) return EXIT_FAILED;
    // SearchWallet returns the number of hits. SearchResultAt(k) then gives the item index of hit
    // k.
    const int hits = wallet.SearchWallet(ql::Utf8ToUtf16(args.Positional()[2]), true, true);
    JsonWriter json;
    json.BeginArray();
    for (int k = 0; k < hits; ++k) {
        const ql::ItemHeader* item = wallet.ItemAt(wallet.SearchResultAt(k));
        // A hit whose index has no item is skipped.
        if (!item) continue;
        if (args.Has("json")) {
            json.BeginObject().Key("id").String(IdHex(item->Id()));
            json.Key("name").String(item->GetName()).EndObject();
        } else {
            std::printf("%s  %s\n", IdHex(item->Id()).c_str(), Narrow(item->GetName()).c_str());
        }
    }
    json.EndArray();
    // The JSON array is built in both modes but printed only with --json.
    if (args.Has("json")) std::printf("%s\n", json.Text().c_str());
    return EXIT_OK;
}

// Prints each favourite's id and name. An id that matches no item in the wallet shows "(missing)".
int ListFavourites(const ql::Wallet& wallet) {
    for (int k = 0; k < wallet.FavouriteCount(); ++k) {
        const ql::ItemId id = wallet.FavouriteAt(k);
        const int index = wallet.IndexOfId(id);
        const ql::ItemHeader* item = index >= 0 ? wallet.ItemAt(index) : nullptr;
        std::printf("%s  %s\n", IdHex(id).c_str(),
                    item ? Narrow(item->GetName()).c_str() : "(missing)");
    }
    return EXIT_OK;
}

int RunFav(const Arguments& args) {
    const auto& words = args.Positional();
    if (words.size() < 3) return EXIT_USAGE;
    const std::string& action = words[2];
    // add and rm need an ITEM and a writable wallet, while ls takes none. Surplus words after ls
    // therefore get their own message before the count check.
    const bool changes = action == "add" || action == "rm";
    if (!changes && action != "ls") return EXIT_USAGE;
    if (!changes && words.size() > 3) {
        std::fprintf(stderr, "qlwallet fav: surplus argument \"%s\"\n", words[3].c_str());
        return EXIT_USAGE;
    }
    // add and rm need exactly four words (command, file, action, item); ls needs exactly three.
    if (words.size() != (changes ? 4u : 3u)) return EXIT_USAGE;
    ql::Wallet wallet;
    // The third argument is true only for ls, the one action that writes nothing.
    if (!OpenForCommand("fav", words[1], !changes, wallet)) return EXIT_FAILED;
    if (!changes) return ListFavourites(wallet);

    const int index = FindItem(wallet, words[3]);
    if (index < 0 || wallet.ItemAt(index)->Kind() != ql::ITEM_CARD) {
        return Fail("fav", "no card \"" + words[3] + "\"");
    }
    const ql::ItemId id = wallet.ItemAt(index)->Id();
    if (action == "add" && !wallet.AddFavourite(id)) {
        // When AddFavourite refuses, IsFavourite tells a card already listed apart from a full
        // list.
        return Fail("fav", wallet.IsFavourite(id) ? "the card is a favourite already"
                                                  : "there are 32 favourites already");
    }
    if (action == "rm" && !wallet.RemoveFavourite(id)) {
        return Fail("fav", "the card is not a favourite");
    }
    return CloseAfterCommand("fav", wallet) ? EXIT_OK : EXIT_FAILED;
}

const CommandRegistration kSearch({.name = "search",
                                   .usage = "FILE TEXT [--json]",
                                   .flags = {"json"},
                                   .minWords = 2,
                                   .maxWords = 2,
                                   .run = RunSearch});
const CommandRegistration kFav(
    {.name = "fav", .usage = "FILE add|rm|ls [ITEM]", .minWords = 2, .maxWords = 3, .run = RunFav});

}  // namespace
}  // namespace qlwallet
