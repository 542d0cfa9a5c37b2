/*
 * Puts card texts on the clipboard and takes them off again. CopyCardText writes the text as
 * Unicode and ANSI together with three privacy formats. It then records the clipboard sequence
 * number and the clock in the shared ClipboardHygiene and restarts a one-second thread timer when
 * the hygiene says one is due. Each tick runs CheckCardTextDelay, which empties the clipboard when
 * the hygiene decides it should and kills the timer once none is due. ClearCardTextOnClose stops
 * the timer and asks the hygiene once more.
 */
#include "cards/win32/card_clipboard.h"

#include <cstring>
#include <string>

#include "cards/clipboard_hygiene.h"
#include "shell/settings.h"

namespace ql::win32 {
namespace {

constexpr UINT kCheckIntervalMs = 1000;

// Milliseconds since system start; the default clock until SetClipboardClock replaces it.
uint64_t SystemMilliseconds() { return GetTickCount64(); }

struct ClipboardGuard {
    ClipboardHygiene hygiene;
    uint64_t (*now)() = SystemMilliseconds;
    UINT_PTR timer = 0;
};

// A function-local static, so the copy, timer and close paths all share one hygiene record, one
// clock and one timer id.
ClipboardGuard& Guard() {
    static ClipboardGuard guard;
    return guard;
}

uint32_t ClearSecondsSetting() {
    DWORD value = kDefaultClipboardClearSeconds;
    DWORD size = sizeof(value);
    // RRF_RT_REG_DWORD accepts only a DWORD value, so a missing value or one of another type falls
    // back to the default.
    if (RegGetValueW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(kSettingsKeyPath),
                     reinterpret_cast<const wchar_t*>(kClipboardClearSecondsValue),
                     RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS) {
        return kDefaultClipboardClearSeconds;
    }
    return value;
}

HGLOBAL GlobalCopy(const void* bytes, std::size_t size) {
    // SetClipboardData accepts only movable global memory, hence GMEM_MOVEABLE.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return nullptr;
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    return memory;
}

void Put(UINT format, const void* bytes, std::size_t size) {
    if (format == 0) return;
    HGLOBAL memory = GlobalCopy(bytes, size);
    // Once SetClipboardData succeeds the system owns the memory; only on failure is it freed here.
    // A zero format is skipped.
    if (memory && !SetClipboardData(format, memory)) GlobalFree(memory);
}

void PutText(std::u16string_view text) {
    const std::u16string unicode(text);
    // The size counts the terminating null: "ab" gives (2 + 1) * 2 = 6 bytes.
    Put(CF_UNICODETEXT, unicode.c_str(), (unicode.size() + 1) * sizeof(char16_t));
    const auto* wide = reinterpret_cast<const wchar_t*>(unicode.c_str());
    // With -1 as the length and no buffer, the call returns the byte count needed including the
    // terminating null, so the second call fills exactly that many.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return;
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi.data(), bytes, nullptr, nullptr);
    Put(CF_TEXT, ansi.data(), ansi.size());
}

// The formats by which Windows leaves a text out of the clipboard history, the cloud clipboard
// and clipboard monitors.
void PutPrivacyMarks() {
    const DWORD no = 0;
    Put(RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing"), &no, sizeof(no));
    Put(RegisterClipboardFormatW(L"CanIncludeInClipboardHistory"), &no, sizeof(no));
    Put(RegisterClipboardFormatW(L"CanUploadToCloudClipboard"), &no, sizeof(no));
}

void StopTimer() {
    // The timer was made without a window, so it is killed by its id with a null window.
    if (Guard().timer) KillTimer(nullptr, Guard().timer);
    Guard().timer = 0;
}

void EmptyOurClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

// The timer arguments are ignored; every tick runs the same check.
void CALLBACK OnClearTimer(HWND, UINT, UINT_PTR, DWORD) { CheckCardTextDelay(); }

}  // namespace

bool CopyCardText(HWND owner, std::u16string_view text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    PutText(text);
    PutPrivacyMarks();
    CloseClipboard();
    ClipboardGuard& guard = Guard();
    guard.hygiene.SetClearSeconds(ClearSecondsSetting());
    guard.hygiene.NoteCopied(GetClipboardSequenceNumber(), guard.now());
    // Any earlier timer is stopped first, so a new copy never leaves two timers running.
    StopTimer();
    if (guard.hygiene.TimerDue())
        guard.timer = SetTimer(nullptr, 0, kCheckIntervalMs, OnClearTimer);
    return true;
}

void CheckCardTextDelay() {
    ClipboardGuard& guard = Guard();
    // Both the clock and the current sequence number go to ClearNow, which makes the decision.
    if (guard.hygiene.ClearNow(guard.now(), GetClipboardSequenceNumber())) EmptyOurClipboard();
    if (!guard.hygiene.TimerDue()) StopTimer();
}

void ClearCardTextOnClose() {
    StopTimer();
    if (Guard().hygiene.ClearOnClose(GetClipboardSequenceNumber())) EmptyOurClipboard();
}

// Null restores the system clock.
void SetClipboardClock(uint64_t (*now)()) { Guard().now = now ? now : SystemMilliseconds; }

}  // namespace ql::win32
