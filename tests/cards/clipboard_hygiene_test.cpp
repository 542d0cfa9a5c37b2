/*
 * Tests ClipboardHygiene, which remembers the clipboard sequence number and time of a copy and
 * clears the clipboard later only if it still holds that copy. Times are in milliseconds and the
 * default delay is 10 seconds, so a copy at 1000 is cleared from 11000 on. Once the copy is
 * cleared or replaced, the object stops holding it.
 */
#include "cards/clipboard_hygiene.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

TEST(ClipboardHygiene, ClearsOwnTextAfterTheDelayOnly) {
    ClipboardHygiene hygiene;
    EXPECT_FALSE(hygiene.ClearNow(50000, 7));  // nothing copied
    hygiene.NoteCopied(7, 1000);
    EXPECT_TRUE(hygiene.TimerDue());
    EXPECT_FALSE(hygiene.ClearNow(10999, 7));
    EXPECT_TRUE(hygiene.ClearNow(11000, 7));
    EXPECT_FALSE(hygiene.Holding());
    EXPECT_FALSE(hygiene.ClearNow(20000, 7));  // cleared once
}

TEST(ClipboardHygiene, SomethingElseOnTheClipboardIsLeftAlone) {
    ClipboardHygiene hygiene;
    hygiene.NoteCopied(7, 0);
    // A different sequence number means something else was copied, so nothing is cleared and the
    // copy is forgotten.
    EXPECT_FALSE(hygiene.ClearNow(20000, 8));
    EXPECT_FALSE(hygiene.Holding());
    hygiene.NoteCopied(9, 0);
    EXPECT_FALSE(hygiene.ClearOnClose(10));
}

TEST(ClipboardHygiene, ZeroSecondsKeepsUntilTheWalletCloses) {
    ClipboardHygiene hygiene;
    // Zero seconds turns the timer off; only closing the wallet clears, and only once.
    hygiene.SetClearSeconds(0);
    hygiene.NoteCopied(3, 0);
    EXPECT_FALSE(hygiene.TimerDue());
    EXPECT_FALSE(hygiene.ClearNow(1000000, 3));
    EXPECT_TRUE(hygiene.ClearOnClose(3));
    EXPECT_FALSE(hygiene.ClearOnClose(3));
}

TEST(ClipboardHygiene, LongerDelay) {
    ClipboardHygiene hygiene;
    hygiene.SetClearSeconds(30);
    hygiene.NoteCopied(1, 5000);
    EXPECT_FALSE(hygiene.ClearNow(34999, 1));
    EXPECT_TRUE(hygiene.ClearNow(35000, 1));
}

}  // namespace
}  // namespace ql
