/*
 * Checks the shell's command-flag rules: FlagsForNode and ContextMenuFor against one table row per
 * node kind and parent, with each clipboard kind, and PopupItemStates through a map keyed by
 * command id. It also checks NodeKindOfParam on a newly created wallet. Each row runs under
 * SCOPED_TRACE, so a failure names its kind and parent.
 */
#include "shell/command_flags.h"

#include <gtest/gtest.h>

#include <map>

#include "store/wallet.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

// Every flag except Paste and the two Delete variants; in the table only a card inside a plain
// folder gets all of them.
constexpr CommandFlags kAll = CF_NEW_CARD | CF_NEW_FOLDER | CF_ADD_FAVORITE | CF_CUT | CF_COPY |
                              CF_DELETE | CF_EXPORT | CF_SAVE_TO_FORMS | CF_DRAG;

// One table row: the node kind and its parent, the flags expected with nothing on the clipboard,
// and whether a held card or folder adds Paste.
struct FlagCase {
    int kind, parentKind;
    CommandFlags flags;       // without Paste
    bool pasteCard, pasteFolder;  // Paste added with a card / a folder on the clipboard
    // Menu id expected from ContextMenuFor for this kind and parent.
    int menu;
};

// Every node kind of the tree under every parent it can have, and the empty selection.
const FlagCase kFlagCases[] = {
    {NODE_NONE, NODE_NONE, CF_NEW_FOLDER | CF_EXPORT, false, false, 959},
    {NODE_FAVORITES_ROOT, NODE_NONE, CF_NEW_FOLDER | CF_EXPORT | CF_DELETE_IS_CLEAR, true, false,
     975},
    {NODE_SEARCH_ROOT, NODE_NONE, CF_NEW_FOLDER | CF_EXPORT | CF_DELETE_IS_CLEAR, false, false,
     974},
    {NODE_FOLDER, NODE_NONE, CF_NEW_CARD | CF_NEW_FOLDER | CF_CUT | CF_DELETE | CF_EXPORT | CF_DRAG,
     true, true, 960},
    {NODE_FOLDER, NODE_FOLDER,
     CF_NEW_CARD | CF_NEW_FOLDER | CF_CUT | CF_DELETE | CF_EXPORT | CF_DRAG, true, true, 960},
    {NODE_FORMS_FOLDER, NODE_NONE, CF_NEW_CARD | CF_NEW_FOLDER | CF_EXPORT, true, false, 971},
    {NODE_FORMS_FOLDER, NODE_FOLDER, CF_NEW_CARD | CF_NEW_FOLDER | CF_EXPORT, true, false, 971},
    {NODE_CARD, NODE_FOLDER, kAll, true, true, 957},
    {NODE_CARD, NODE_FORMS_FOLDER,
     CF_NEW_CARD | CF_NEW_FOLDER | CF_COPY | CF_DELETE | CF_EXPORT | CF_DRAG, true, false, 972},
    {NODE_CARD, NODE_FAVORITES_ROOT,
     CF_NEW_FOLDER | CF_COPY | CF_EXPORT | CF_SAVE_TO_FORMS | CF_DELETE_IS_REMOVE, true, false,
     976},
    {NODE_CARD, NODE_SEARCH_ROOT,
     CF_NEW_FOLDER | CF_ADD_FAVORITE | CF_EXPORT | CF_SAVE_TO_FORMS | CF_DELETE_IS_REMOVE, false,
     false, 973},
    {NODE_CARD, NODE_NONE, CF_NEW_FOLDER | CF_ADD_FAVORITE | CF_EXPORT | CF_SAVE_TO_FORMS, false,
     false, 957},
    {7, NODE_NONE, CF_NEW_FOLDER | CF_EXPORT, false, false, 959},
};

// The last table row uses kind 7, which is not one of the named kinds; it must get the same flags
// and menu as no selection.
TEST(CommandFlags, TableByNodeParentAndClipboard) {
    for (const FlagCase& c : kFlagCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " parent " << c.parentKind);
        // With nothing on the clipboard, the flags are the row's base flags.
        EXPECT_EQ(FlagsForNode(c.kind, c.parentKind, NODE_NONE), c.flags);
        // A held card adds CF_PASTE only where pasteCard is set. The favourites root takes a
        // pasted card but not a pasted folder.
        EXPECT_EQ(FlagsForNode(c.kind, c.parentKind, NODE_CARD), c.flags | (c.pasteCard ? CF_PASTE : CommandFlags{0}));
        EXPECT_EQ(FlagsForNode(c.kind, c.parentKind, NODE_FOLDER),
                  c.flags | (c.pasteFolder ? CF_PASTE : CommandFlags{0}));
        // Neither the roots nor the forms folder can be pasted anywhere.
        for (int clip : {NODE_FORMS_FOLDER, NODE_FAVORITES_ROOT, NODE_SEARCH_ROOT}) {
            EXPECT_EQ(FlagsForNode(c.kind, c.parentKind, clip), c.flags);
        }
        // The menu depends only on the kind and parent, never on the clipboard.
        EXPECT_EQ(ContextMenuFor(c.kind, c.parentKind), c.menu);
    }
}

// Keyed by command id so tests can look up items directly; emplace keeps the first state if an id
// repeats.
std::map<int, MenuItemState> StatesOf(const PopupContext& context) {
    std::map<int, MenuItemState> states;
    for (const MenuItemState& s : PopupItemStates(context)) states.emplace(s.command, s);
    return states;
}

// With no wallet open, the popup must report exactly two items, and both must be disabled.
TEST(CommandFlags, PopupWithoutWalletOnlyTurnsOffNewItems) {
    const auto states = StatesOf({.walletOpen = false, .syncEnabled = true});
    // Checks the size first, so at() below cannot meet a missing id.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_FALSE(states.at(821).enabled);
    EXPECT_FALSE(states.at(822).enabled);
}

// Each case gives the expected enabled state of the New, Properties and Delete items and the text
// id of the Delete item.
TEST(CommandFlags, PopupItemsFollowTheSelectedNode) {
    struct Case {
        int kind, parentKind;
        bool hasNode;
        bool newCard, newFolder, properties;
        bool del;
        int deleteText;
    };
    const Case cases[] = {
        {NODE_NONE, NODE_NONE, false, false, true, false, false, 20725},
        {NODE_FAVORITES_ROOT, NODE_NONE, true, false, true, true, true, 20726},
        {NODE_SEARCH_ROOT, NODE_NONE, true, false, true, true, true, 20726},
        {NODE_FORMS_FOLDER, NODE_NONE, true, true, false, true, false, 20725},
        {NODE_FOLDER, NODE_NONE, true, true, true, true, true, 20725},
        {NODE_CARD, NODE_FAVORITES_ROOT, true, false, true, true, true, 20727},
        {NODE_CARD, NODE_NONE, true, false, true, true, false, 20725},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " parent " << c.parentKind);
        // Computes the flags as if a card were on the clipboard, so Paste follows each kind's
        // pasteCard.
        const CommandFlags flags = FlagsForNode(c.kind, c.parentKind, NODE_CARD);
        // Positional fields: wallet open, sync off, whether a node is selected, its kind and its
        // flags.
        const auto states = StatesOf({true, false, c.hasNode, c.kind, flags});
        EXPECT_EQ(states.at(821).enabled, c.newCard);
        EXPECT_EQ(states.at(822).enabled, c.newFolder);
        EXPECT_EQ(states.at(804).enabled, c.properties);
        EXPECT_EQ(states.at(805).enabled, c.del);
        // The Delete item's text changes with the selection. In the table, 20726 is used for the
        // two roots, 20727 for a card under favourites and 20725 for everything else.
        EXPECT_EQ(states.at(805).textId, c.deleteText);
        // Off here because every context in this loop has sync turned off.
        EXPECT_FALSE(states.at(32778).enabled);
        // These four items mirror single flags directly.
        EXPECT_EQ(states.at(828).enabled, (flags & CF_PASTE) != 0);
        EXPECT_EQ(states.at(832).enabled, (flags & CF_ADD_FAVORITE) != 0);
        EXPECT_EQ(states.at(831).enabled, (flags & CF_SAVE_TO_FORMS) != 0);
        EXPECT_EQ(states.at(825).enabled, (flags & CF_CUT) != 0);
    }
    // With sync on, the item is enabled even when no node is selected.
    EXPECT_TRUE(StatesOf({.walletOpen = true, .syncEnabled = true}).at(32778).enabled);
}

TEST(CommandFlags, RootsAreToldByExactValuesInLargeWallets) {
    TempDir dir;
    Wallet wallet;
    const std::u16string path = dir.Path(u"kinds.ql5");
    // The wallet must be created and reopened before its forms folder index can be read.
    ASSERT_EQ(wallet.CreateWallet(path, false, std::nullopt, std::nullopt, true), CREATE_OK);
    ASSERT_EQ(wallet.OpenWallet(path, std::nullopt, false), OPEN_OK);
    const int forms = wallet.FormsFolderIndex();
    // A new wallet must already have a forms folder.
    ASSERT_GE(forms, 0);
    EXPECT_EQ(NodeKindOfParam(wallet, kFavoritesRootParam), NODE_FAVORITES_ROOT);
    EXPECT_EQ(NodeKindOfParam(wallet, kSearchRootParam), NODE_SEARCH_ROOT);
    // The forms folder is recognised by its item index, not by a fixed value.
    EXPECT_EQ(NodeKindOfParam(wallet, static_cast<uint32_t>(forms)), NODE_FORMS_FOLDER);
    // Values near the roots, past the table, or the hidden list are no nodes.
    for (uint32_t param : {0x10000001u, 0x1FFFFFFFu, 0x40000000u, 0x10000u, 0xFFFFFFFFu,
                           static_cast<uint32_t>(wallet.ItemCount())}) {
        // Prints a failing value in hex so it can be matched to the list.
        EXPECT_EQ(NodeKindOfParam(wallet, param), NODE_NONE) << std::hex << param;
    }
}

}  // namespace
}  // namespace ql
