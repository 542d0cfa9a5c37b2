// Result codes of a legacy wallet conversion.
#pragma once

namespace ql {

constexpr int LEGACY_CONVERTED = 0;
constexpr int LEGACY_MISSING_ARGUMENT = 1;
constexpr int LEGACY_WRONG_PASSWORD = 2;  // empty or wrong
constexpr int LEGACY_CANNOT_OPEN = 3;
constexpr int LEGACY_NOT_LEGACY = 4;  // too short, or the signature or a magic differs
constexpr int LEGACY_NO_MEMORY = 6;
constexpr int LEGACY_TARGET_EXISTS = 7;    // a file with the new wallet's name exists
constexpr int LEGACY_CREATE_FAILED = 8;    // the new wallet cannot be created or opened
constexpr int LEGACY_NO_FOLDERS = 9;       // the new, empty wallet stays
constexpr int LEGACY_NO_DEFINITIONS = 10;  // the custom form definition file was not found
// A folder or card could not be written into the new wallet (a full disk, a failing medium):
// the incomplete new wallet is removed again.
constexpr int LEGACY_WRITE_FAILED = 11;

}  // namespace ql
