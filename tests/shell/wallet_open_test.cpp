/*
 * Checks the user-facing open of a wallet: the display name and caption built from a path, the
 * failure messages, and OpenWalletWithUser run against real files in a temporary directory. The
 * message tests pass FakeText as the text lookup so that expected strings stay short. The fixture
 * wires each WalletOpenUi callback to a Script, which records every password prompt, busy toggle
 * and error, and supplies either the user's answer or a cancel. Each test then checks what the
 * shared wallet_ holds afterwards.
 */
#include "shell/wallet_open.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/wallet.h"
#include "store/wallet_builder.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

// Maps each string id the messages use to a short text; any other id gives ?, which would show up
// in a mismatched expectation.
std::u16string_view FakeText(int id) {
    switch (id) {
        case IDS_OPEN_FAILED:
            return u"Cannot open.";
        case IDS_REASON_NOT_A_WALLET:
            return u"not a wallet";
        case IDS_REASON_WRONG_PASSWORD:
            return u"wrong password";
        case IDS_REASON_NO_MEMORY:
            return u"no memory";
        case IDS_REASON_DAMAGED:
            return u"damaged";
        default:
            return u"?";
    }
}

// The name is the last path component with only its final extension removed. Both backslash and
// forward slash end a component, and a dot inside a folder name is ignored.
TEST(WalletOpenTexts, DisplayNameIsTheFileNameCutAtItsLastFullStop) {
    const struct {
        std::u16string_view path, name;
    } cases[] = {
        {u"C:\\Wallets\\Home.ql5", u"Home"},
        {u"C:\\My.Folder\\Home.backup.ql5", u"Home.backup"},
        {u"C:\\My.Folder\\Home", u"Home"},
        {u"Z:/tmp/Travel.ql5", u"Travel"},
        {u"Plain.ql5", u"Plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(WalletDisplayName(c.path), c.name);
    // The caption is the display name followed by " - " and a fixed suffix.
    EXPECT_EQ(WalletCaption(u"Home"), u"Home - Quiverleaf Pro 2005");
}

TEST(WalletOpenTexts, FailuresNameTheWalletTheCodeAndTheReason) {
    // The probe message shows the code zero-padded to two digits with no reason text: 7 becomes
    // (07), and 10 stays (10).
    EXPECT_EQ(ProbeFailureMessage(u"Home", OPEN_NOT_A_WALLET, FakeText),
              u"Cannot open.\nHome\n(07)");
    EXPECT_EQ(ProbeFailureMessage(u"Home", OPEN_WRONG_PASSWORD, FakeText),
              u"Cannot open.\nHome\n(10)");
    // After a full open fails, the message shows the reason text and the code unpadded as
    // reason:code. OPEN_BAD_SETTINGS uses the same damaged reason as OPEN_DAMAGED_ITEM, but keeps
    // its own code 5.
    const struct {
        int code;
        std::u16string_view text;
    } cases[] = {
        {OPEN_NOT_A_WALLET, u"Cannot open.\nHome\n(not a wallet:7)"},
        {OPEN_WRONG_PASSWORD, u"Cannot open.\nHome\n(wrong password:10)"},
        {OPEN_OUT_OF_MEMORY, u"Cannot open.\nHome\n(no memory:12)"},
        {OPEN_DAMAGED_ITEM, u"Cannot open.\nHome\n(damaged:3)"},
        {OPEN_BAD_SETTINGS, u"Cannot open.\nHome\n(damaged:5)"},
    };
    for (const auto& c : cases) EXPECT_EQ(OpenFailureMessage(u"Home", c.code, FakeText), c.text);
}

// The whole open against real files, with the user's answers scripted.
class OpenWithUserTest : public ::testing::Test {
  protected:
    struct Script {
        std::optional<std::u16string> answer;  // none: the user cancels
        // Counts calls to askPassword, which shows whether the open asked for a password at all.
        int asked = 0;
        std::u16string hintSeen;
        // Set inside the prompt by asking the probe wallet itself, so a true value shows the probe
        // can check a password before the real open happens.
        bool probeChecksPassword = false;
        std::vector<std::u16string> errors;
        // Each on/off call in order, so a balanced open records {true, false}.
        std::vector<bool> busy;
    };

    // Creates a wallet file in the temporary directory and returns its path. When a password is
    // given, the flag to require it is set and a fixed hint is stored with it.
    std::u16string MakeWallet(const char16_t* name, std::optional<std::u16string_view> password) {
        const std::u16string path = dir_.Path(name);
        Wallet maker;
        EXPECT_EQ(
            maker.CreateWallet(
                path, password.has_value(), password,
                password ? std::optional<std::u16string_view>(u"the hint") : std::nullopt, true),
            CREATE_OK);
        return path;
    }

    // Each call builds a new WalletOpenUi whose lambdas capture script by reference, so script
    // must outlive the call to OpenWalletWithUser.
    bool Open(const std::u16string& path, Script& script) {
        WalletOpenUi ui;
        ui.askPassword = [&](const Wallet& probe, std::u16string& password) {
            ++script.asked;
            script.hintSeen = probe.GetHint().value_or(u"");
            script.probeChecksPassword =
                probe.CheckPassword(u"2468") && !probe.CheckPassword(u"1357");
            // A missing answer makes the prompt return false, which the open treats as a cancel.
            if (!script.answer) return false;
            password = *script.answer;
            return true;
        };
        ui.busy = [&](bool on) { script.busy.push_back(on); };
        ui.showError = [&](const std::u16string& text) { script.errors.push_back(text); };
        return OpenWalletWithUser(wallet_, path, ui);
    }

    TempDir dir_;
    Wallet wallet_;
};

TEST_F(OpenWithUserTest, AWalletWithoutPasswordOpensWithoutAsking) {
    const std::u16string path = MakeWallet(u"Open.ql5", std::nullopt);
    Script script;
    ASSERT_TRUE(Open(path, script));
    EXPECT_TRUE(wallet_.IsOpen());
    EXPECT_FALSE(wallet_.IsReadOnly());
    EXPECT_EQ(wallet_.ItemCount(), 2);  // the sample folder and the forms folder
    EXPECT_EQ(script.asked, 0);
    EXPECT_TRUE(script.errors.empty());
    // Busy is switched on once and off once, around the actual open.
    EXPECT_EQ(script.busy, (std::vector<bool>{true, false}));
}

TEST_F(OpenWithUserTest, APasswordIsAskedWithTheHintAndTheWalletsOwnTest) {
    const std::u16string path = MakeWallet(u"Locked.ql5", u"2468");
    Script script;
    script.answer = u"2468";
    ASSERT_TRUE(Open(path, script));
    EXPECT_TRUE(wallet_.IsOpen());
    EXPECT_FALSE(wallet_.IsReadOnly());
    EXPECT_EQ(script.asked, 1);
    EXPECT_EQ(script.hintSeen, u"the hint");
    EXPECT_TRUE(script.probeChecksPassword);
    EXPECT_TRUE(script.errors.empty());
    // The file is no longer held read-only: it can be written.
    auto folder = wallet_.NewFolder({}, false);
    folder->SetName(u"Later");
    EXPECT_GE(wallet_.SaveFolder(*folder), 0);
}

TEST_F(OpenWithUserTest, CancellingThePasswordLeavesNothingOpenAndSaysNothing) {
    const std::u16string path = MakeWallet(u"Locked.ql5", u"2468");
    Script script;
    EXPECT_FALSE(Open(path, script));
    EXPECT_FALSE(wallet_.IsOpen());
    EXPECT_EQ(script.asked, 1);
    EXPECT_TRUE(script.errors.empty());
    // A cancel at the prompt returns before any busy call, so no busy state is left switched on.
    EXPECT_TRUE(script.busy.empty());
}

TEST_F(OpenWithUserTest, FailuresAreReportedWithTheWalletEmpty) {
    const std::u16string junk = dir_.Path(u"Junk.ql5");
    // 200 bytes of 0x5A fail the probe as not a wallet. A missing file fails the probe as cannot
    // open. A wallet cut by 4 bytes passes the probe but fails the full open as a damaged item,
    // which is why that case expects OpenFailureMessage.
    WriteFileBytes(junk, std::vector<uint8_t>(200, 0x5A));
    // Ends inside the last item header: the sections read, the items do not.
    const std::u16string cut = MakeWallet(u"Cut.ql5", std::nullopt);
    std::vector<uint8_t> bytes = ReadFileBytes(cut);
    bytes.resize(bytes.size() - 4);
    WriteFileBytes(cut, bytes);
    const struct {
        std::u16string path;
        std::u16string error;
    } cases[] = {
        {junk, ProbeFailureMessage(u"Junk", OPEN_NOT_A_WALLET)},
        {dir_.Path(u"Missing.ql5"), ProbeFailureMessage(u"Missing", OPEN_CANNOT_OPEN)},
        {cut, OpenFailureMessage(u"Cut", OPEN_DAMAGED_ITEM)},
    };
    for (const auto& c : cases) {
        // Labels the case with the path, each char16_t cut to one byte.
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        Script script;
        EXPECT_FALSE(Open(c.path, script));
        EXPECT_FALSE(wallet_.IsOpen());
        // No failing case reaches the password prompt, and each reports exactly one error.
        EXPECT_EQ(script.asked, 0);
        EXPECT_EQ(script.errors, std::vector<std::u16string>{c.error});
    }
}

}  // namespace
}  // namespace ql
