/*
 * Maps each progress code of a run to one constant StatusCodeRule that the status window applies.
 * Lookup scans the table in order and returns the first rule whose code matches. Codes not listed
 * get nullptr, and the window ignores them. Only SYNC_COMPLETE ends with a completed run, and only
 * SYNC_STOPPED, SYNC_CONNECT_FAILED and SYNC_NOTHING_FOUND end the run otherwise.
 */
#include "sync/win32/sync_status_table.h"

#include "sync/sync_codes.h"
#include "sync_ids.h"

namespace ql::win32 {
namespace {

using R = StatusRow;
using E = StatusEnd;

// Fields in order: code, row action, image index, row text, status line text, progress step, end
// kind, device partner drop. Image indexes count into the window's image list, so SYNC_MERGING's 5
// is its sixth icon. Only SYNC_MERGE_FAILED and SYNC_DEVICE_UP_TO_DATE remove the device rows
// named like the desktop wallet. SYNC_MERGED's row text is a format that receives one number.
constexpr StatusCodeRule kRules[] = {
    {SYNC_BEGIN, R::None, 0, 0, IDS_SYNC_PREPARING, 1, E::No, false},
    {SYNC_SEARCH_DESKTOP, R::None, 0, 0, IDS_SYNC_CHECKING_DESKTOP, 1, E::No, false},
    {SYNC_DESKTOP_FOUND, R::AddDesktop, 0, 0, 0, 1, E::No, false},
    {SYNC_STOPPED, R::None, 0, 0, IDS_SYNC_CANCELLED, 1, E::Yes, false},
    {SYNC_CONNECTING, R::None, 0, 0, IDS_SYNC_CONNECTING_DEVICE, 2, E::No, false},
    {SYNC_CONNECTED, R::None, 0, 0, IDS_SYNC_CONNECTED, 2, E::No, false},
    {SYNC_CONNECT_FAILED, R::None, 0, 0, IDS_SYNC_CONNECT_FAILED, 0, E::Yes, false},
    {SYNC_SEARCH_DEVICE, R::None, 0, 0, IDS_SYNC_CHECKING_DEVICE, 1, E::No, false},
    {SYNC_DEVICE_FOUND, R::AddDevice, 1, 0, 0, 1, E::No, false},
    {SYNC_READ_DEVICE, R::None, 0, 0, IDS_SYNC_CHECKING_DEVICE, 1, E::No, false},
    {SYNC_READING, R::Device, 3, IDS_SYNC_READING, IDS_SYNC_CHECKING_DEVICE, 1, E::No, false},
    {SYNC_READ_FAILED, R::Device, 1, IDS_SYNC_READ_FAILED, IDS_SYNC_READ_FAILED, 1, E::No, false},
    {SYNC_COPYING_TO_DEVICE, R::Desktop, 2, IDS_SYNC_COPYING_TO_DEVICE, IDS_SYNC_COPYING_TO_DEVICE,
     1, E::No, false},
    {SYNC_WRITE_FAILED, R::Desktop, 0, IDS_SYNC_WRITE_FAILED, IDS_SYNC_WRITE_FAILED, 1, E::No,
     false},
    {SYNC_MERGING, R::Desktop, 5, IDS_SYNC_MERGING, IDS_SYNC_MERGING, 1, E::No, false},
    {SYNC_MERGED, R::Desktop, 0, IDS_SYNC_MERGED, IDS_SYNC_MERGING, 5, E::No, false},
    {SYNC_COMPLETE, R::None, 0, 0, IDS_SYNC_COMPLETE_RUN, 0, E::Complete, false},
    {SYNC_READ_DONE, R::Device, 1, IDS_SYNC_READY, IDS_SYNC_CHECKING_DEVICE, 5, E::No, false},
    {SYNC_COPY_NEW_TO_DEVICE, R::None, 0, 0, IDS_SYNC_COPYING_NEW_TO_DEVICE, 1, E::No, false},
    {SYNC_COPIED_TO_DEVICE, R::Desktop, 0, IDS_SYNC_COMPLETE, IDS_SYNC_COPYING_TO_DEVICE, 5, E::No,
     false},
    {SYNC_MERGE_FAILED, R::Desktop, 0, IDS_SYNC_ERROR, IDS_SYNC_MERGING, 1, E::No, true},
    {SYNC_UPDATE_DEVICE, R::None, 0, 0, IDS_SYNC_UPDATING_DEVICE, 5, E::No, false},
    {SYNC_COPIED_TO_DESKTOP, R::Device, 1, IDS_SYNC_COMPLETE, IDS_SYNC_COPYING_NEW_TO_DESKTOP, 5,
     E::No, false},
    {SYNC_COPY_NEW_TO_DESKTOP, R::None, 0, 0, IDS_SYNC_COPYING_NEW_TO_DESKTOP, 1, E::No, false},
    {SYNC_DEVICE_UP_TO_DATE, R::Desktop, 0, IDS_SYNC_COMPLETE, IDS_SYNC_COPYING_TO_DEVICE, 5, E::No,
     true},
    {SYNC_NOTHING_FOUND, R::None, 0, 0, IDS_SYNC_NOTHING_FOUND, 1, E::Yes, false},
};

}  // namespace

// Linear scan. If a code were listed twice, only its first rule would ever be found.
const StatusCodeRule* FindStatusRule(int code) {
    for (const StatusCodeRule& rule : kRules) {
        if (rule.code == code) return &rule;
    }
    return nullptr;
}

}  // namespace ql::win32
