// Runs under Wine: the new-password dialog, filled in and confirmed in this process.
#include "cards/win32/new_password_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "dialog_driver.h"
#include "english_strings.h"
#include "resource.h"

namespace ql::win32 {
namespace {

class NewPasswordTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(strings_.Loaded()); }

    // Queues one step that fills all three boxes and then presses `button`. The step copies the
    // pointers, not the text, so the strings must outlive the dialog; string literals do.
    void Submit(const wchar_t* password, const wchar_t* confirmation, const wchar_t* hint = L"",
                int button = IDC_OK_BUTTON) {
        // The step runs while AskNewPassword's dialog is open. It reaches the dialog through
        // `dialog_`, which the driver's callback sets whenever a dialog appears.
        driver_.AddStep([=, this] {
            SetDlgItemTextW(dialog_, IDC_PASSWORD, password);
            SetDlgItemTextW(dialog_, IDC_CONFIRM, confirmation);
            SetDlgItemTextW(dialog_, IDC_HINT, hint);
            Click(dialog_, button);
        });
    }

    EnglishStrings strings_;
    HWND dialog_ = nullptr;
    bool testClockOnly_ = false;  // the dialog's real one-second timer is stopped at once
    std::vector<std::wstring> texts_;  // title, heading, the three labels
    DialogDriver driver_{[this](HWND dialog) {
        dialog_ = dialog;
        // With timer 1 killed, the only clock is the WM_TIMER messages the tests send with id 1,
        // each counting as one second.
        if (testClockOnly_) KillTimer(dialog, 1);
        texts_ = {WindowText(dialog), ControlText(dialog, IDC_NEW_PASSWORD_HEADING),
                  ControlText(dialog, IDC_PASSWORD_LABEL), ControlText(dialog, IDC_CONFIRM_LABEL),
                  ControlText(dialog, IDC_HINT_LABEL)};
    }};
};

// Four refusals give one message each. They are the empty pair, the two-character pair, and then
// two mismatches, one of unequal and one of equal length. Both mismatches get the same message.
// The last submit presses IDOK instead of IDC_OK_BUTTON, and it is taken.
TEST_F(NewPasswordTest, EachMistakeGetsItsMessageUntilBothTextsAgree) {
    Submit(L"", L"");
    Submit(L"ab", L"ab");
    Submit(L"abcd", L"abc");
    Submit(L"abc", L"abd");
    Submit(L"s3cret", L"s3cret", L"the usual", IDOK);
    NewPasswordRequest request;
    ASSERT_TRUE(AskNewPassword(nullptr, request));
    EXPECT_EQ(request.password, u"s3cret");
    EXPECT_EQ(request.hint, u"the usual");
    std::vector<std::wstring> messages;
    for (const auto& box : driver_.messageBoxes) {
        messages.push_back(box.text);
        EXPECT_EQ(box.caption, Ui(20500));
    }
    EXPECT_EQ(messages, (std::vector<std::wstring>{Ui(27003), Ui(27007), Ui(27004), Ui(27004)}));
    // The default request shows these five texts. Change mode, in the next test, shows another
    // title and heading.
    EXPECT_EQ(texts_,
              (std::vector<std::wstring>{Ui(26000), Ui(26005), Ui(26004), Ui(26008), Ui(26011)}));
}

TEST_F(NewPasswordTest, BoxesStopAtTheirLimits) {
    const std::wstring longText(300, L'k');
    driver_.AddStep([&, this] {
        for (int box : {IDC_PASSWORD, IDC_CONFIRM, IDC_HINT}) {
            // WM_SETTEXT empties each box. The long text then goes in through EM_REPLACESEL
            // because, unlike WM_SETTEXT, it is cut to the edit control's text limit, and that
            // limit is what this test measures.
            SendDlgItemMessageW(dialog_, box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
            SendDlgItemMessageW(dialog_, box, EM_REPLACESEL, FALSE,
                                reinterpret_cast<LPARAM>(longText.c_str()));
        }
        Click(dialog_, IDC_OK_BUTTON);
    });
    NewPasswordRequest request;
    request.mode = NEW_PASSWORD_FOR_CHANGE;
    ASSERT_TRUE(AskNewPassword(nullptr, request));
    // 300 inserted characters leave 24 in the password box and 255 in the hint. The request is
    // accepted, so the confirmation box is cut to the same 24 and matches the password.
    EXPECT_EQ(request.password, std::u16string(24, u'k'));
    EXPECT_EQ(request.hint, std::u16string(255, u'k'));
    EXPECT_EQ(texts_[0], Ui(26001));
    EXPECT_EQ(texts_[1], Ui(26007));
}

TEST_F(NewPasswordTest, CancelGivesNothing) {
    driver_.AddStep([this] { Click(dialog_, IDC_CANCEL_BUTTON); });
    NewPasswordRequest request;
    EXPECT_FALSE(AskNewPassword(nullptr, request));
}

TEST_F(NewPasswordTest, TwoMinutesEndTheDialogAndAMistakeRestartsThem) {
    // Only the test's ticks count: on a busy machine a real second could pass between steps.
    testClockOnly_ = true;
    const auto seconds = [this](int count) {
        driver_.AddStep([this, count] {
            for (int i = 0; i < count; ++i) SendMessageW(dialog_, WM_TIMER, 1, 0);
        });
    };
    // 119 ticks stay one short of two minutes. The refused "ab" restarts the count, so after 119
    // more ticks "abc" is still accepted, 238 ticks after the dialog appeared.
    seconds(119);
    Submit(L"ab", L"ab");
    seconds(119);
    Submit(L"abc", L"abc");
    NewPasswordRequest request;
    EXPECT_TRUE(AskNewPassword(nullptr, request));

    // A full 120 ticks without a mistake end the dialog on its own, so AskNewPassword returns
    // false and leaves the password empty.
    seconds(120);
    Submit(L"abc", L"abc");  // too late: the dialog has ended
    EXPECT_FALSE(AskNewPassword(nullptr, request));
    EXPECT_TRUE(request.password.empty());
}

}  // namespace
}  // namespace ql::win32
