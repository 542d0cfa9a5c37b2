// The rows of the card view: what each row shows and how the list is navigated, hit and
// scrolled. The Win32 control measures and paints what these functions decide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/locale.h"

namespace ql {

class CardRecord;

enum RowKind : uint32_t {
    ROW_NAME = 2,
    ROW_VALUE = 3,
    ROW_FILE = 4,
};

enum RowFlag : uint32_t {
    ROW_MASKED = 0x00000008,
    ROW_INDENT = 0x00001000,
    ROW_URL = 0x00010000,
    ROW_TEL = 0x00020000,
    ROW_ATTACHMENT = 0x00040000,
    ROW_EMAIL = 0x00080000,
    ROW_AUTOLINK = 0x00200000,
    ROW_ANYLINK = 0x003F0000,
};

struct DisplayRow {
    uint32_t kind = ROW_VALUE;
    uint32_t flags = 0;
    std::u16string text;  // a masked row keeps its real value
    int fieldIndex = -1;
    int32_t height = 0;  // pixels, set by the layout
    int attachmentIndex = -1;
};

// The string that captions every attachment's name row.
inline constexpr int kAttachmentCaptionId = 20508;
inline constexpr std::u16string_view kMaskedText = u"**********";
inline constexpr std::u16string_view kEmptyFieldName = u"*";

// A name and a value row for every field that shows something, then a pair for every used
// attachment slot. There is no limit on the number of rows.
std::vector<DisplayRow> BuildViewRows(const CardRecord& card, std::u16string_view attachmentCaption,
                                      const Locale& locale = UserLocale());

// Indices into the display font table for the card's text size and bold flags.
struct CardFontChoice {
    int nameFont = 1;
    int dataFont = 0;
};
CardFontChoice ChooseCardFonts(uint32_t textSize, bool namesBold, bool dataBold);

// What a row shows: a masked row shows ten asterisks unless it is selected or the card shows
// passwords always.
std::u16string_view PaintedText(const DisplayRow& row, bool selected, bool alwaysShowPasswords);

// The link image list index of a row's icon: 0 web, 1 e-mail, 2 telephone, 3 attachment, -1 none.
int RowIcon(const DisplayRow& row, const Locale& locale = UserLocale());

// Navigation over the rows that are not name rows; each returns the new selection.
int FirstSelectable(const std::vector<DisplayRow>& rows);
int NextSelectable(const std::vector<DisplayRow>& rows, int selected);
int PreviousSelectable(const std::vector<DisplayRow>& rows, int selected);

// The top of a row: the sum of the heights before it, in 32 bits.
int32_t RowTop(const std::vector<DisplayRow>& rows, int index);
int32_t TotalHeight(const std::vector<DisplayRow>& rows);
// The row a click at client y hits with the list scrolled to `position`: a name row hands the
// click to the row below it; -1 below the last row (the selection then stays).
int HitTestRows(const std::vector<DisplayRow>& rows, int32_t y, int32_t position);

// The scroll position that shows the span top..bottom fully, scrolling as little as possible.
int32_t PositionShowing(int32_t top, int32_t bottom, int32_t position, int32_t page);

// The scroll requests of a vertical scroll bar, numbered as the system numbers them.
enum ScrollRequest : int {
    SCROLL_LINE_UP = 0,
    SCROLL_LINE_DOWN = 1,
    SCROLL_PAGE_UP = 2,
    SCROLL_PAGE_DOWN = 3,
    SCROLL_THUMB_POSITION = 4,
    SCROLL_THUMB_TRACK = 5,
    SCROLL_TOP = 6,
    SCROLL_BOTTOM = 7,
};
struct ScrollState {
    int32_t position = 0;
    int32_t page = 0;
    int32_t maximum = 0;  // the range's maximum; the position never passes maximum - page + 1
};
// The new position for a request; `thumb` is the 32-bit track position of the scroll info.
int32_t ScrollTo(int request, const ScrollState& state, int32_t line, int32_t thumb);

// What activating a row does.
enum ActivationKind : int {
    ACTIVATE_NOTHING = 0,
    ACTIVATE_MAIL = 1,
    ACTIVATE_WEB = 2,
    ACTIVATE_ATTACHMENT = 3,
    ACTIVATE_COPY = 4,
};
struct Activation {
    ActivationKind kind = ACTIVATE_NOTHING;
    std::u16string text;  // the address to open, or the text to copy
    int attachmentIndex = -1;
};
Activation ActivateRow(const std::vector<DisplayRow>& rows, int selected,
                       const Locale& locale = UserLocale());

}  // namespace ql
