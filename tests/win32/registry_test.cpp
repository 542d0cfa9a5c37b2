// Runs under Wine: the system registry keeps the same contract as the in-memory one.
#include <gtest/gtest.h>
#include <windows.h>

#include "base/registry_contract.h"
#include "base/win32/registry_win32.h"

namespace ql {
namespace {

TEST(SystemRegistry, BehavesLikeTheInMemoryRegistry) {
    constexpr wchar_t kPath[] = L"SOFTWARE\\Kestrelwright\\Registry Test";
    RegDeleteTreeW(HKEY_CURRENT_USER, kPath);
    SystemRegistry registry;
    CheckRegistryContract(registry, reinterpret_cast<const char16_t*>(kPath));
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, kPath), ERROR_SUCCESS);
}

}  // namespace
}  // namespace ql
