/*
 * Checks the store's MD5 and RC4 against known test vectors, then the CipherKey wrapper and the
 * wallet key helpers built on them. Hex and FromHex convert bytes to and from lowercase hex, so
 * digests and keystreams compare as strings. A CipherKey is keyed either directly from a 16-byte
 * digest or from the MD5 of the first eight UTF-16LE characters of a text. Each Encrypt or Decrypt
 * call restarts the RC4 keystream, so the two are the same operation. MakeInfoKey derives a key
 * from a creation time, and a password check is the password's digest encrypted under that key.
 */
#include "store/cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/md5.h"
#include "store/rc4.h"
#include "store/wallet_keys.h"

namespace ql {
namespace {

std::string Hex(const uint8_t* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // The high nibble comes first, so the byte 0x0a becomes "0a".
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::vector<uint8_t> FromHex(std::string_view hex) {
    std::vector<uint8_t> out;
    // Reads two characters per byte; an odd trailing character is dropped because i + 1 must still
    // lie inside the string.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// The test suite of RFC 1321, appendix A.5.
TEST(Md5Test, Rfc1321TestSuite) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        const Md5Bytes digest = Md5Digest(text.data(), text.size());
        EXPECT_EQ(Hex(digest.data(), 16), c.digest) << '"' << text << '"';
        // The same bytes fed in uneven pieces give the same digest.
        Md5 pieces;
        // Seven-byte pieces cross the 64-byte block boundary at other offsets than a one-shot call
        // does (63 is 9 pieces, the 10th spans 63..69), which tests Update's buffering. For the
        // empty string the loop never runs, and Final alone must give the empty digest.
        for (std::size_t i = 0; i < text.size(); i += 7)
            pieces.Update(text.data() + i, std::min<std::size_t>(7, text.size() - i));
        EXPECT_EQ(pieces.Final(), digest) << '"' << text << '"';
    }
}

TEST(Md5Test, PaddingBoundaries) {
    // 55, 56 and 64 bytes straddle the length field's block boundary.
    const struct {
        std::size_t length;
        const char* digest;
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {64, "014842d480b571495a4a0363793f7367"},
    };
    for (const auto& c : cases) {
        // MD5 appends a 0x80 byte and an 8-byte length: 55 + 1 + 8 = 64 fits one block, 56 needs a
        // second block, and 64 fills a block before padding begins.
        const std::string text(c.length, 'a');
        EXPECT_EQ(Hex(Md5Digest(text.data(), text.size()).data(), 16), c.digest) << c.length;
    }
}

// Keystream bytes from RFC 6229 (section 2, "Test Vectors for RC4").
TEST(Rc4Test, Rfc6229Keystreams) {
    const struct {
        const char* key;
        std::size_t offset;
        const char* stream;
    } cases[] = {
        {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
        {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
        {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
        {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
        {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
        {"0102030405060708090a0b0c0d0e0f10", 1536, "ffa0b514647ec04f6306b892ae661181"},
        {"833222772a", 256, "f0daf5bab3d596839857846f73fbfe5a"},
    };
    for (const auto& c : cases) {
        const auto key = FromHex(c.key);
        Rc4 rc4(key);
        // XOR with zeros leaves the keystream itself; the buffer is offset + 16 long, so the
        // checked bytes come after all the earlier ones have been generated.
        std::vector<uint8_t> stream(c.offset + 16, 0);
        // Source and destination are the same buffer, so in-place application is what is tested
        // here.
        rc4.Apply(stream.data(), stream.data(), stream.size());
        EXPECT_EQ(Hex(stream.data() + c.offset, 16), c.stream) << c.key << " @" << c.offset;
    }
}

TEST(CipherKeyTest, EveryCallRestartsTheKeystream) {
    CipherKey key;
    const auto digest = FromHex("0102030405060708090a0b0c0d0e0f10");
    // The 16 digest bytes are used directly as the RC4 key, which is why the first block equals
    // the raw RC4 vector for that key.
    ASSERT_TRUE(key.SetKey(digest.data()));

    // The first 16 keystream bytes of this key are the RFC 6229 vector; every call starts there.
    uint8_t block[16] = {};
    ASSERT_TRUE(key.Encrypt(block, 16, block));
    EXPECT_EQ(Hex(block, 16), "9ac7cc9a609d1ef7b2932899cde41b97");
    uint8_t again[16] = {};
    // A second call yields the same bytes, not the next 16, so the key keeps no stream position
    // between calls.
    ASSERT_TRUE(key.Encrypt(again, 16, again));
    EXPECT_EQ(Hex(again, 16), Hex(block, 16));

    // Encrypting twice gives the plain bytes back, separate buffers or in place.
    const uint8_t plain[5] = {'h', 'e', 'l', 'l', 'o'};
    uint8_t once[5], twice[5];
    ASSERT_TRUE(key.Encrypt(plain, 5, once));
    // Because both calls start the same keystream and RC4 is an XOR, Decrypt undoes Encrypt
    // exactly.
    ASSERT_TRUE(key.Decrypt(once, 5, twice));
    EXPECT_EQ(Hex(twice, 5), Hex(plain, 5));

    // A copy encrypts the same; a cleared key refuses and leaves the destination alone.
    CipherKey copy;
    key.CopyTo(copy);
    uint8_t viaCopy[5];
    ASSERT_TRUE(copy.Encrypt(plain, 5, viaCopy));
    EXPECT_EQ(Hex(viaCopy, 5), Hex(once, 5));
    // Passing null unkeys the object.
    key.SetKey(nullptr);
    EXPECT_FALSE(key.IsKeyed());
    uint8_t untouched[5] = {1, 2, 3, 4, 5};
    // With no key, Encrypt returns false and writes nothing, so the destination keeps its earlier
    // bytes.
    EXPECT_FALSE(key.Encrypt(plain, 5, untouched));
    EXPECT_EQ(untouched[0], 1);
}

TEST(CipherKeyTest, KeyFromTextUsesOnlyTheFirstEightCharacters) {
    CipherKey shortKey;
    // Seven characters are too few: SetKeyFromText refuses and the object stays unkeyed.
    EXPECT_FALSE(shortKey.SetKeyFromText(u"tarnwic"));
    EXPECT_FALSE(shortKey.IsKeyed());

    CipherKey a, b;
    ASSERT_TRUE(a.SetKeyFromText(u"tarnwick9"));
    // The two texts differ only after the eighth character, so they must yield the same key.
    ASSERT_TRUE(b.SetKeyFromText(u"tarnwickXYZ"));
    EXPECT_EQ(a.Key(), b.Key());
    // MD5 of "tarnwick" as UTF-16LE.
    const char16_t text[] = u"tarnwick";
    uint8_t bytes[16];
    // Each UTF-16 code unit is written low byte first; every letter here is below 256, so each
    // high byte is 0.
    for (int i = 0; i < 8; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(text[i]);
        bytes[2 * i + 1] = 0;
    }
    EXPECT_EQ(a.Key(), Md5Digest(bytes, 16));
}

TEST(WalletKeysTest, InfoKeySeedFollowsTheCreationTime) {
    SystemTime t{};
    t.wYear = 2005;  // low byte 0xD5
    t.wMonth = 3;
    t.wDayOfWeek = 2;
    t.wDay = 29;
    t.wHour = 14;
    t.wMinute = 5;  // 5 - 7 wraps to 0xFE
    // 250 % 60 is 10.
    t.wSecond = 250 % 60;
    const auto seed = InfoKeySeed(t);
    // Each expected byte is written as a time field combined with a constant, so a wrong byte
    // points straight to its source. MakeInfoKey must hash exactly these eight bytes.
    const uint8_t expected[8] = {29 + 13, 10, 2 + 5, 0xFE, 0xD5, 3 + 41, 10 + 29, 0xD5 - 3};
    EXPECT_EQ(Hex(seed.data(), 8), Hex(expected, 8));
    EXPECT_EQ(MakeInfoKey(t).Key(), Md5Digest(expected, 8));
}

TEST(WalletKeysTest, PasswordTestAcceptsOnlyTheRightPasswordOfValidLength) {
    const CipherKey info = MakeInfoKey(MakeTime(2024, 5, 17, 9, 30, 12));
    const Md5Bytes check = MakePasswordCheck(info, u"secret");
    const struct {
        std::u16string candidate;
        bool passes;
    } cases[] = {
        {u"secret", true},
        {u"Secret", false},
        {u"secre", false},
        {u"", false},
    };
    // A case difference, one character missing and the empty string all fail; only the exact
    // password passes.
    for (const auto& c : cases)
        EXPECT_EQ(PasswordPasses(info, check, c.candidate), c.passes)
            << std::string(c.candidate.begin(), c.candidate.end());

    // Length bounds: 2 and 25 characters never pass, even when their check would match.
    for (const std::u16string& p : {std::u16string(2, u'x'), std::u16string(25, u'x')})
        EXPECT_FALSE(PasswordPasses(info, MakePasswordCheck(info, p), p)) << p.size();
    // 3 and 24 characters are the inclusive bounds that still pass.
    for (const std::u16string& p : {std::u16string(3, u'x'), std::u16string(24, u'x')})
        EXPECT_TRUE(PasswordPasses(info, MakePasswordCheck(info, p), p)) << p.size();
}

TEST(WalletKeysTest, PasswordCheckIsTheEncryptedDigestOfTheUtf16Bytes) {
    const CipherKey info = MakeInfoKey(MakeTime(2024, 1, 2, 3, 4, 5));
    // 'a' is code unit 0x0061 and the euro sign is 0x20AC; low byte first, that gives 61 00 AC 20.
    const uint8_t utf16[] = {'a', 0, 0xAC, 0x20};  // "a€"
    Md5Bytes expected = Md5Digest(utf16, sizeof utf16);
    EXPECT_EQ(PasswordDigest(u"a\u20AC"), expected);
    // Encrypting the expected digest in place under the info key builds the check by hand, which
    // shows MakePasswordCheck is exactly digest-then-encrypt.
    ASSERT_TRUE(info.Encrypt(expected.data(), 16, expected.data()));
    EXPECT_EQ(MakePasswordCheck(info, u"a\u20AC"), expected);
}

}  // namespace
}  // namespace ql
