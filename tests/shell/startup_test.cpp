/*
 * Checks the start-up decisions that need no window: which command-line argument names the wallet,
 * when an argument is a form file, whether the first wallet is opened or the user is asked to pick
 * one, when start-up information appears, and whether a saved window placement can be used. Each
 * test passes plain values or a Settings object and compares the result. The file-exists check is
 * a lambda over a fixed set of paths, so no file is touched.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace ql {
namespace {

TEST(StartUp, TheFirstArgumentIsTheWalletOrAFormFile) {
    // Only the argument after the program name counts; with no such argument the result is empty,
    // and any arguments after it are ignored.
    EXPECT_EQ(WalletArgument(std::vector<std::u16string>{u"app.exe"}), u"");
    EXPECT_EQ(WalletArgument(std::vector<std::u16string>{u"app.exe", u"C:\\a.ql5", u"x"}),
              u"C:\\a.ql5");
    // A 300-character argument comes back as its first 259 characters, so an over-long path is cut
    // rather than rejected.
    EXPECT_EQ(WalletArgument(std::vector<std::u16string>{u"app", std::u16string(300, u'p')}),
              std::u16string(259, u'p'));

    // The extension match ignores case. A name that is nothing but the extension is not a form
    // file, and neither is one where .qlx is not the last extension.
    const std::pair<const char16_t*, bool> formFiles[] = {
        {u"C:\\Forms\\Cars.qlx", true},
        {u"D:\\CARS.QLX", true},
        {u"a.QlX", true},
        {u".qlx", false},
        {u"cars.ql5", false},
        {u"cars.qlx.ql5", false},
    };
    for (const auto& [argument, isForm] : formFiles) {
        // The four-character prefix only labels a failing case; every string in the table has at
        // least four characters.
        EXPECT_EQ(IsFormFileArgument(argument), isForm) << std::string(argument, argument + 4);
    }
}

TEST(StartUp, FirstWalletOpensOnlyWhatExists) {
    const std::set<std::u16string> existing = {u"C:\\there.ql5", u"C:\\last.ql5"};
    const auto exists = [&](const std::u16string& path) { return existing.count(path) > 0; };
    // An existing argument always wins. A named but missing argument prompts even though the last
    // wallet exists. With no argument, the MRU path opens only when openLast is non-zero and that
    // file exists.
    const struct {
        const char16_t* argument;
        uint32_t openLast;
        const char16_t* mru;
        FirstWalletAction action;
        const char16_t* path;
    } cases[] = {
        {u"C:\\there.ql5", 0, u"", FirstWalletAction::OpenWallet, u"C:\\there.ql5"},
        {u"C:\\missing.ql5", 1, u"C:\\last.ql5", FirstWalletAction::PromptOpen, u""},
        {u"", 1, u"C:\\last.ql5", FirstWalletAction::OpenWallet, u"C:\\last.ql5"},
        {u"", 1, u"C:\\deleted.ql5", FirstWalletAction::PromptOpen, u""},
        {u"", 0, u"C:\\last.ql5", FirstWalletAction::PromptOpen, u""},
        {u"", 1, u"", FirstWalletAction::PromptOpen, u""},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.openLast = c.openLast;
        settings.mru = c.mru;
        const FirstWallet first = DecideFirstWallet(c.argument, settings, exists);
        EXPECT_EQ(first.action, c.action) << std::string(c.argument, c.argument + 4);
        EXPECT_EQ(first.path, c.path);
    }
}

TEST(StartUp, InformationOnTheFirstRunOrWhenAskedFor) {
    const struct {
        uint32_t count, info;
        bool shows;
    } cases[] = {{0, 0, true}, {1, 0, false}, {5, 1, true}, {5, 2, false}};
    for (const auto& c : cases) {
        Settings settings;
        settings.count = c.count;
        settings.info = c.info;
        EXPECT_EQ(ShowsStartupInformation(settings), c.shows) << c.count << " " << c.info;
    }
}

TEST(StartUp, OnlyAPlacementThatStartsWithItsLengthIsUsed) {
    Placement placement{};
    EXPECT_FALSE(IsPlacementUsable(placement));
    // With the first byte 44 and the rest zero the placement is accepted. Setting the second byte
    // makes the leading little-endian value 44 + 256, and that is refused.
    placement[0] = 44;
    EXPECT_TRUE(IsPlacementUsable(placement));
    placement[1] = 1;  // 300
    EXPECT_FALSE(IsPlacementUsable(placement));
}

}  // namespace
}  // namespace ql
