// One writer at a time, between processes: a second program that opens the wallet for writing
// is refused and changes nothing, while readers still get in.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/wallet.h"
#include "wallet_builder.h"

namespace ql {
namespace {

TEST(WalletSharingTest, ASecondWriterIsRefusedWhileReadersGetIn) {
    TempDir dir;
    FixedClock clock(MakeTime(2024, 3, 15, 9, 30, 0));
    const std::u16string path = dir.Path(u"Shared.ql5");
    {
        Wallet w(clock);
        ASSERT_EQ(w.CreateWallet(path, true, u"secret", std::nullopt, true), CREATE_OK);
    }
    const std::vector<uint8_t> before = ReadFileBytes(path);

    // ready carries the child's open result to the parent; release keeps the child, and so its
    // open wallet, alive until the parent has tried the second writer and the reader.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Wallet writer(clock);
        // The result is sent as y or n instead of being asserted, because a check failing in the
        // forked child would not show in the parent's test.
        char c = writer.OpenWallet(path, u"secret", false) == OPEN_OK ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    Wallet second(clock);
    // While the child holds the wallet open for writing, a second writer gets OPEN_CANNOT_OPEN and
    // the file stays byte-for-byte the same.
    EXPECT_EQ(second.OpenWallet(path, u"secret", false), OPEN_CANNOT_OPEN);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(ReadFileBytes(path), before);
    Wallet reader(clock);
    // A read-only open still succeeds while the writer is open and sees the freshly created
    // wallet.
    EXPECT_EQ(reader.OpenWallet(path, u"secret", true), OPEN_OK);
    EXPECT_EQ(reader.ItemCount(), 2);
    reader.CloseWallet(false);

    (void)!::write(release[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Once the child has exited, the same Wallet object that was refused can open for writing.
    EXPECT_EQ(second.OpenWallet(path, u"secret", false), OPEN_OK);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

}  // namespace
}  // namespace ql
#endif
