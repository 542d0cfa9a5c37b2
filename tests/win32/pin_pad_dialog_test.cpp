// Runs under Wine: the PIN pad, driven through its buttons in this process.
#include "cards/win32/pin_pad_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "dialog_driver.h"
#include "english_strings.h"
#include "resource.h"

namespace ql::win32 {
namespace {

class PinPadTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(strings_.Loaded()); }

    // Puts a password into the box and presses OK.
    void Enter(const wchar_t* password, int okButton = IDC_PIN_OK) {
        // The step copies the pointer, so `password` must outlive the run, as a literal does.
        driver_.AddStep([this, password, okButton] {
            SetDlgItemTextW(pad_, IDC_PASSWORD, password);
            Click(pad_, okButton);
        });
    }
    void Press(std::initializer_list<int> buttons) {
        // Each button becomes its own step, so the pad handles one click before the next is made.
        for (int button : buttons) driver_.AddStep([this, button] { Click(pad_, button); });
    }
    std::vector<std::wstring> MessageTexts() const {
        std::vector<std::wstring> texts;
        for (const auto& box : driver_.messageBoxes) texts.push_back(box.text);
        return texts;
    }
    // Builds a request whose verify accepts only the exact text `correct`. The lambda holds its
    // own copy of that text. The wchar_t-to-char16_t casts rely on both types being 16-bit on
    // Windows.
    static PasswordRequest WalletRequest(const wchar_t* correct, const wchar_t* hint = L"") {
        PasswordRequest request;
        const std::u16string expected = reinterpret_cast<const char16_t*>(correct);
        request.verify = [expected](std::u16string_view typed) { return typed == expected; };
        request.hint = reinterpret_cast<const char16_t*>(hint);
        return request;
    }

    EnglishStrings strings_;
    HWND pad_ = nullptr;
    std::wstring title_;
    bool testClockOnly_ = false;  // the pad's real one-second timer is stopped at once
    DialogDriver driver_{[this](HWND dialog) {
        pad_ = dialog;
        // As in the new-password tests, killing timer 1 leaves the test's WM_TIMER messages as the
        // pad's only clock.
        if (testClockOnly_) KillTimer(dialog, 1);
        title_ = WindowText(dialog);
    }};
};

// The digit buttons are assumed to have consecutive ids starting at IDC_DIGIT_0, so kDigit4 is
// IDC_DIGIT_0 + 4.
const int kDigit1 = IDC_DIGIT_0 + 1, kDigit2 = IDC_DIGIT_0 + 2, kDigit3 = IDC_DIGIT_0 + 3,
          kDigit4 = IDC_DIGIT_0 + 4, kDigit9 = IDC_DIGIT_0 + 9;

TEST_F(PinPadTest, AWrongPasswordIsRefusedAndTheRightOneTypedOnThePadIsTaken) {
    PasswordRequest request = WalletRequest(L"1234");
    request.displayName = u"Home";
    // Typing "999" is refused with one message. The pad digits then give exactly "1234", so the
    // refused text is no longer part of the box's text when the digits are pressed.
    Enter(L"999");
    Press({kDigit1, kDigit2, kDigit3, kDigit4, IDC_PIN_OK});
    EXPECT_TRUE(AskPassword(nullptr, request));
    EXPECT_EQ(request.password, u"1234");
    // The display name is added to the title in parentheses. Without one, as in the hint test, the
    // title is the bare string.
    EXPECT_EQ(title_, Ui(26003) + L" (Home)");
    ASSERT_EQ(driver_.messageBoxes.size(), 1u);
    EXPECT_EQ(driver_.messageBoxes[0].text, Ui(27006));
    EXPECT_EQ(driver_.messageBoxes[0].caption, Ui(20503));
}

TEST_F(PinPadTest, TheHintIsShownOnceFromTheFifthFailure) {
    PasswordRequest request = WalletRequest(L"1234", L"our first street");
    // Six wrong entries alternate between IDC_OK_BUTTON (even i) and IDOK (odd i), so both act as
    // OK. The expected messages are six wrong-password notices and one hint. The hint comes right
    // after the fifth failure and is not repeated after the sixth.
    for (int i = 0; i < 6; ++i) Enter(L"5", i % 2 ? IDOK : IDC_OK_BUTTON);
    Press({IDC_CANCEL_BUTTON});
    EXPECT_FALSE(AskPassword(nullptr, request));
    const std::wstring wrong = Ui(27006);
    const std::wstring hint = Ui(26009) + L"\n\nour first street";
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::wstring>{wrong, wrong, wrong, wrong, wrong, hint, wrong}));
    EXPECT_EQ(title_, Ui(26003));
}

TEST_F(PinPadTest, WithAutomaticAcceptanceTheRightDigitsEndTheDialog) {
    PasswordRequest request = WalletRequest(L"42");
    request.autoAccept = true;
    // Digits 4 and 2 match "42", so the dialog closes itself and no message box is recorded.
    Press({kDigit4, kDigit2, IDC_CANCEL_BUTTON});  // Cancel only if the dialog stayed open
    EXPECT_TRUE(AskPassword(nullptr, request));
    EXPECT_EQ(request.password, u"42");
    EXPECT_TRUE(driver_.messageBoxes.empty());
}

TEST_F(PinPadTest, WithoutAutomaticAcceptanceOkIsNeeded) {
    PasswordRequest request = WalletRequest(L"42");
    Press({kDigit4, kDigit2});
    // After the right digits the pad is still showing, because this request leaves autoAccept
    // unset.
    driver_.AddStep([this] { EXPECT_TRUE(IsWindowVisible(pad_)); });
    Press({IDC_PIN_OK});
    EXPECT_TRUE(AskPassword(nullptr, request));
    EXPECT_EQ(request.password, u"42");
}

TEST_F(PinPadTest, PadButtonsEditAtTheCaret) {
    PasswordRequest request;  // no wallet: any text is taken
    std::vector<std::wstring> seen;
    const auto look = [&] {
        driver_.AddStep([&] { seen.push_back(ControlText(pad_, IDC_PASSWORD)); });
    };
    // Here is the trace. "1234" with the caret at 2 takes 9, giving "12934". Selecting the first
    // two characters and pressing 3 replaces them, giving "3934". Back removes the character
    // before the caret, which sits after that 3, giving "934". Clear then 1 leaves "1".
    driver_.AddStep([this] {
        SetDlgItemTextW(pad_, IDC_PASSWORD, L"1234");
        SendDlgItemMessageW(pad_, IDC_PASSWORD, EM_SETSEL, 2, 2);
    });
    Press({kDigit9});
    look();
    driver_.AddStep([this] { SendDlgItemMessageW(pad_, IDC_PASSWORD, EM_SETSEL, 0, 2); });
    Press({kDigit3});
    look();
    Press({IDC_PIN_BACK});
    look();
    Press({IDC_PIN_CLEAR, kDigit1});
    look();
    // Clicking pad buttons leaves the keyboard focus in the password box.
    driver_.AddStep([&] { EXPECT_EQ(GetFocus(), GetDlgItem(pad_, IDC_PASSWORD)); });
    Press({IDC_PIN_OK});
    EXPECT_TRUE(AskPassword(nullptr, request));
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"12934", L"3934", L"934", L"1"}));
    EXPECT_EQ(request.password, u"1");
}

TEST_F(PinPadTest, AnEmptyBoxOrCancelGivesNothing) {
    // For each button, a fresh driver posts that command as soon as the pad appears. OK with an
    // empty box and Cancel both make AskPassword return false. The `<< button` names the failing
    // case.
    for (int button : {IDC_PIN_OK, IDCANCEL}) {
        DialogDriver driver([button](HWND dialog) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        });
        PasswordRequest request;
        EXPECT_FALSE(AskPassword(nullptr, request)) << button;
    }
}

TEST_F(PinPadTest, TwoMinutesWithoutTheRightPasswordEndTheDialogAndAMistakeRestartsThem) {
    // Only the test's ticks count: on a busy machine a real second could pass between steps.
    testClockOnly_ = true;
    PasswordRequest request = WalletRequest(L"77");
    const auto seconds = [this](int count) {
        driver_.AddStep([this, count] {
            for (int i = 0; i < count; ++i) SendMessageW(pad_, WM_TIMER, 1, 0);
        });
    };
    // 119 ticks, then the wrong "1" restarts the count. After 119 more ticks, "77" is accepted 238
    // ticks after the pad appeared.
    seconds(119);
    Enter(L"1");
    seconds(119);
    Enter(L"77");
    EXPECT_TRUE(AskPassword(nullptr, request));

    // The late attempt uses a fresh request. Its 120 ticks end the pad before the queued entry, so
    // AskPassword returns false.
    PasswordRequest late = WalletRequest(L"77");
    seconds(120);
    Enter(L"77");
    EXPECT_FALSE(AskPassword(nullptr, late));
}

}  // namespace
}  // namespace ql::win32
