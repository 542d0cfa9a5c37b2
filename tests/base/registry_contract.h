// What every Registry implementation does alike: the system registry under Wine and the
// in-memory one natively run the same checks, so tests over the in-memory one can be trusted.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/registry.h"

namespace ql {

inline std::u16string Upper(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

// `path` names a key that does not exist yet; it is created and left behind.
inline void CheckRegistryContract(Registry& registry, const std::u16string& path) {
    auto key = registry.CreateKey(RegistryRoot::CurrentUser, path);
    ASSERT_NE(key, nullptr);

    // Missing values and values of another type fail and leave the output alone.
    uint32_t number = 77;
    EXPECT_FALSE(key->ReadDword(u"Missing", number));
    EXPECT_TRUE(key->WriteString(u"Text", u"abc"));
    EXPECT_FALSE(key->ReadDword(u"Text", number));
    EXPECT_EQ(number, 77u);

    // Names ignore case; so do key paths.
    EXPECT_TRUE(key->WriteDword(u"Count", 0xA1B2C3D4));
    auto same = registry.CreateKey(RegistryRoot::CurrentUser, Upper(path));
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same->ReadDword(u"COUNT", number));
    EXPECT_EQ(number, 0xA1B2C3D4u);

    // A string with its terminator must fit the capacity.
    std::u16string text = u"old";
    EXPECT_FALSE(key->ReadString(u"Text", text, 3));
    EXPECT_EQ(text, u"old");
    EXPECT_TRUE(key->ReadString(u"Text", text, 4));
    EXPECT_EQ(text, u"abc");
    EXPECT_TRUE(key->WriteString(u"", u"default \u00E4"));
    EXPECT_TRUE(key->ReadString(u"", text, 64));
    EXPECT_EQ(text, u"default \u00E4");

    // Binary values are read only at their exact size.
    const std::array<uint8_t, 4> bytes = {1, 2, 3, 4};
    EXPECT_TRUE(key->WriteBinary(u"Blob", bytes));
    std::array<uint8_t, 3> shorter{9, 9, 9};
    std::array<uint8_t, 5> longer{9, 9, 9, 9, 9};
    std::array<uint8_t, 4> exact{};
    EXPECT_FALSE(key->ReadBinary(u"Blob", shorter));
    EXPECT_FALSE(key->ReadBinary(u"Blob", longer));
    EXPECT_EQ(shorter[0], 9);
    EXPECT_TRUE(key->ReadBinary(u"Blob", exact));
    EXPECT_EQ(exact, bytes);

    EXPECT_TRUE(key->DeleteValue(u"blob"));
    EXPECT_FALSE(key->ReadBinary(u"Blob", exact));
    EXPECT_FALSE(key->DeleteValue(u"Blob"));
}

}  // namespace ql
