// The synchronisation driver lists a folder's wallets with a "*.ql5" search, which Windows
// matches against long and short names alike: a journal beside a wallet must not be listed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/file.h"
#include "store/journal.h"
#include "test_support/temp_dir.h"

namespace ql {
namespace {

// Collects the bare names that FindFirstFileW and FindNextFileW return for a wildcard pattern. A
// pattern that matches nothing gives an empty list rather than a failure.
std::vector<std::u16string> Search(const std::u16string& pattern) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found{};
    HANDLE h = ::FindFirstFileW(reinterpret_cast<const wchar_t*>(pattern.c_str()), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        // cFileName holds the long name, so a journal matched through its short name would still
        // show up here under its long name.
        names.emplace_back(reinterpret_cast<const char16_t*>(found.cFileName));
    } while (::FindNextFileW(h, &found));
    ::FindClose(h);
    return names;
}

// Creates or truncates an empty file at path. An ASSERT inside a void helper only returns from
// Touch, so the test itself goes on after a failure here.
void Touch(const std::u16string& path) {
    File f;
    ASSERT_EQ(f.Open(path, FileAccess::ReadWrite, FileShare::ShareNone, FileCreate::CreateAlways),
              FileOpenError::None);
}

TEST(Win32JournalName, AWalletSearchListsNoJournal) {
    TempDir dir;
    for (const char16_t* name : {u"My Wallet.ql5", u"w.ql5", u"Household accounts 2024.ql5"}) {
        SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
        const std::u16string wallet = dir.Path(name);
        Touch(wallet);
        Touch(JournalPath(wallet));
        // The search must return exactly the wallet's own name. The journal beside it, listed
        // under either of its names, fails the test.
        EXPECT_EQ(Search(dir.Path(u"*.ql5")), std::vector<std::u16string>{name});

        wchar_t shortName[MAX_PATH] = {};
        const std::u16string journal = JournalPath(wallet);
        // A zero return skips the check below. Otherwise the short name of the journal is in
        // shortName.
        if (::GetShortPathNameW(reinterpret_cast<const wchar_t*>(journal.c_str()), shortName,
                                MAX_PATH) > 0) {
            const std::wstring s(shortName);
            ASSERT_GT(s.size(), 4u);
            // Compares the last four characters case-insensitively: the short name must end in
            // .qlj and never in .ql5, or the wallet search would match it.
            EXPECT_NE(_wcsicmp(s.c_str() + s.size() - 4, L".ql5"), 0);
            EXPECT_EQ(_wcsicmp(s.c_str() + s.size() - 4, L".qlj"), 0);
        }
        ASSERT_TRUE(RemoveFile(wallet));
        ASSERT_TRUE(RemoveFile(JournalPath(wallet)));
    }
}

}  // namespace
}  // namespace ql
