/*
 * Runs the shared registry contract on MemoryRegistry, then checks its two test aids: Deny makes
 * CreateKey fail for one root and path, and log records value accesses in call order.
 */
#include "base/memory_registry.h"

#include <gtest/gtest.h>

#include "base/registry_contract.h"

namespace ql {
namespace {

TEST(MemoryRegistry, BehavesLikeTheSystemRegistry) {
    MemoryRegistry registry;
    CheckRegistryContract(registry, u"Software\\Test");
}

TEST(MemoryRegistry, RefusesDeniedKeysAndLogsAccessesInOrder) {
    MemoryRegistry registry;
    registry.Deny(RegistryRoot::ClassesRoot, u".ql5");
    // The denial matches despite different case, yet it is bound to ClassesRoot, so the same path
    // under CurrentUser is still created.
    EXPECT_EQ(registry.CreateKey(RegistryRoot::ClassesRoot, u".QL5"), nullptr);
    EXPECT_FALSE(registry.HasKey(RegistryRoot::ClassesRoot, u".ql5"));
    EXPECT_NE(registry.CreateKey(RegistryRoot::CurrentUser, u".ql5"), nullptr);

    auto key = registry.CreateKey(RegistryRoot::CurrentUser, u"A");
    uint32_t value = 0;
    key->WriteDword(u"One", 1);
    (void)key->ReadDword(u"Two", value);
    key->DeleteValue(u"One");
    EXPECT_EQ(registry.log, (std::vector<std::string>{"write One", "read Two", "delete One"}));
}

}  // namespace
}  // namespace ql
