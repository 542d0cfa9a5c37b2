/*
 * Turns a card into a flat vector of DisplayRows and answers the view's questions about it: which
 * fonts, icon and text to paint, where navigation or a click lands, where to scroll and what
 * activating a row does. Rows come in name/value pairs, and name rows are never selectable, so
 * navigation and hit testing skip them. Heights are set by the layout after BuildViewRows, and
 * RowTop, TotalHeight and HitTestRows read them. The kind of an auto-link row is decided from its
 * text on each call, through ClassifyLink.
 */
#include "cards/card_rows.h"

#include <algorithm>

#include "cards/field_display.h"
#include "cards/link.h"
#include "store/card_record.h"

namespace ql {
namespace {

// Every value row is indented; a QLF_LINK field gets ROW_AUTOLINK, so its icon and activation
// depend on what its text looks like.
uint32_t ValueFlags(uint32_t type) {
    switch (type) {
        case QLF_URL:
            return ROW_INDENT | ROW_URL;
        case QLF_TEL:
            return ROW_INDENT | ROW_TEL;
        case QLF_EMAIL:
            return ROW_INDENT | ROW_EMAIL;
        case QLF_PIN:
            return ROW_INDENT | ROW_MASKED;
        case QLF_LINK:
            return ROW_INDENT | ROW_AUTOLINK;
        default:
            return ROW_INDENT;
    }
}

// An index outside the vector counts as not selectable, which keeps ActivateRow from reading out
// of range.
bool Selectable(const std::vector<DisplayRow>& rows, int i) {
    return i >= 0 && i < static_cast<int>(rows.size()) &&
           rows[static_cast<size_t>(i)].kind != ROW_NAME;
}

int LastRow(const std::vector<DisplayRow>& rows) { return static_cast<int>(rows.size()) - 1; }

// Follows the image list order that RowIcon uses: 0 web, 1 e-mail, 2 telephone.
int IconOfLink(LinkKind kind) {
    switch (kind) {
        case LINK_WEB:
            return 0;
        case LINK_EMAIL:
            return 1;
        case LINK_TEL:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

std::vector<DisplayRow> BuildViewRows(const CardRecord& card, std::u16string_view attachmentCaption,
                                      const Locale& locale) {
    std::vector<DisplayRow> rows;
    for (int i = 0; i < card.FieldCount(); ++i) {
        const CardField& field = *card.FieldAt(i);
        std::u16string value = DisplayValue(field, locale);
        // A field with no displayed value gets no rows at all, so fieldIndex values in the vector
        // may skip numbers.
        if (value.empty()) continue;
        DisplayRow name;
        name.kind = ROW_NAME;
        name.text = field.Name().empty() ? std::u16string(kEmptyFieldName) : field.Name();
        name.fieldIndex = i;
        DisplayRow shown;
        shown.flags = ValueFlags(field.Type());
        shown.text = std::move(value);
        shown.fieldIndex = i;
        rows.push_back(std::move(name));
        rows.push_back(std::move(shown));
    }
    // Attachments follow all fields in slot order; empty slots give no rows.
    for (int slot = 0; slot < CardRecord::kAttachmentSlots; ++slot) {
        const CardAttachment* attachment = card.AttachmentAt(slot);
        if (!attachment) continue;
        DisplayRow name;
        name.kind = ROW_NAME;
        name.text = attachmentCaption;
        name.attachmentIndex = slot;
        DisplayRow file;
        file.kind = ROW_FILE;
        file.flags = ROW_ATTACHMENT | ROW_INDENT;
        file.text = attachment->fileName;
        file.attachmentIndex = slot;
        rows.push_back(std::move(name));
        rows.push_back(std::move(file));
    }
    return rows;
}

CardFontChoice ChooseCardFonts(uint32_t textSize, bool namesBold, bool dataBold) {
    int base = 2;  // small
    // Sizes 9–10 use base 0, 11–12 base 4, every other size base 2; bold adds one. Size 11 with
    // bold names gives {5, 4}.
    if (textSize >= 9 && textSize <= 10) base = 0;
    if (textSize >= 11 && textSize <= 12) base = 4;
    return {base + (namesBold ? 1 : 0), base + (dataBold ? 1 : 0)};
}

std::u16string_view PaintedText(const DisplayRow& row, bool selected, bool alwaysShowPasswords) {
    if ((row.flags & ROW_MASKED) && !selected && !alwaysShowPasswords) return kMaskedText;
    return row.text;
}

int RowIcon(const DisplayRow& row, const Locale& locale) {
    // The fixed flags are tested before ROW_AUTOLINK, in the order e-mail, telephone, web,
    // attachment.
    if (row.flags & ROW_EMAIL) return 1;
    if (row.flags & ROW_TEL) return 2;
    if (row.flags & ROW_URL) return 0;
    if (row.flags & ROW_ATTACHMENT) return 3;
    if (row.flags & ROW_AUTOLINK) return IconOfLink(ClassifyLink(row.text, locale).kind);
    return -1;
}

int FirstSelectable(const std::vector<DisplayRow>& rows) {
    for (int i = 0; i <= LastRow(rows); ++i) {
        if (Selectable(rows, i)) return i;
    }
    // With no selectable row this is the last index, or 0 for an empty vector.
    return std::max(0, LastRow(rows));
}

int NextSelectable(const std::vector<DisplayRow>& rows, int selected) {
    // A selection at or past the last row is returned unchanged; with no selectable row after it,
    // the last row is returned.
    if (rows.empty() || selected >= LastRow(rows)) return selected;
    for (int i = selected + 1; i <= LastRow(rows); ++i) {
        if (Selectable(rows, i)) return i;
    }
    return LastRow(rows);
}

int PreviousSelectable(const std::vector<DisplayRow>& rows, int selected) {
    if (rows.empty() || selected <= 0) return selected;
    // The min pulls a selection beyond the end back, so 10 in a four-row vector starts the search
    // at row 3.
    for (int i = std::min(selected, LastRow(rows) + 1) - 1; i >= 0; --i) {
        if (Selectable(rows, i)) return i;
    }
    return FirstSelectable(rows);
}

int32_t RowTop(const std::vector<DisplayRow>& rows, int index) {
    int32_t top = 0;
    // An index past the end sums every row, which is how TotalHeight gets its result.
    for (int i = 0; i < index && i <= LastRow(rows); ++i)
        top += rows[static_cast<size_t>(i)].height;
    return top;
}

int32_t TotalHeight(const std::vector<DisplayRow>& rows) {
    return RowTop(rows, static_cast<int>(rows.size()));
}

int HitTestRows(const std::vector<DisplayRow>& rows, int32_t y, int32_t position) {
    // The sum and the running bottoms are 64-bit so y + position cannot overflow. A name row is
    // never returned, so its area falls through to the next row: heights 10 and 20 send targets 5
    // and 30 to row 1 and 31 to -1.
    const int64_t target = static_cast<int64_t>(y) + position;
    int64_t top = 0;
    for (int i = 0; i <= LastRow(rows); ++i) {
        const DisplayRow& row = rows[static_cast<size_t>(i)];
        top += row.height;
        if (row.kind != ROW_NAME && target <= top) return i;
    }
    return -1;
}

int32_t PositionShowing(int32_t top, int32_t bottom, int32_t position, int32_t page) {
    // A span above the view is aligned to its top, one below to its bottom; when the span is
    // taller than the page the top wins.
    if (top < position) return top;
    if (bottom > position + page) return bottom - page;
    return position;
}

int32_t ScrollTo(int request, const ScrollState& state, int32_t line, int32_t thumb) {
    // The last position is maximum - page + 1, with a negative page taken as 0 and never below 0:
    // maximum 99, page 40 gives 60.
    const int32_t last = std::max(0, state.maximum - std::max(0, state.page) + 1);
    int32_t next = state.position;
    switch (request) {
        case SCROLL_THUMB_POSITION:
        case SCROLL_THUMB_TRACK:
            next = thumb;
            break;
        case SCROLL_LINE_UP:
            next = state.position - line;
            break;
        case SCROLL_LINE_DOWN:
            next = state.position + line;
            break;
        case SCROLL_PAGE_UP:
            next = state.position - state.page;
            break;
        case SCROLL_PAGE_DOWN:
            next = state.position + state.page;
            break;
        case SCROLL_TOP:
            next = 0;
            break;
        case SCROLL_BOTTOM:
            next = last;
            break;
        default:
            break;
    }
    // Every result, the thumb position included, is clamped into 0..last.
    return std::clamp(next, 0, last);
}

Activation ActivateRow(const std::vector<DisplayRow>& rows, int selected, const Locale& locale) {
    if (!Selectable(rows, selected)) return {};
    const DisplayRow& row = rows[static_cast<size_t>(selected)];
    // A selectable row with empty text does nothing.
    if (row.text.empty()) return {};
    uint32_t flags = row.flags;
    std::u16string text = row.text;
    if (flags & ROW_AUTOLINK) {
        ClassifiedLink link = ClassifyLink(row.text, locale);
        if (link.kind == LINK_TEL) flags |= ROW_TEL;
        if (link.kind == LINK_WEB) flags |= ROW_URL;
        if (link.kind == LINK_EMAIL) flags |= ROW_EMAIL;
        // The classified text replaces the row's text only when ClassifyLink recognises a kind;
        // unrecognised auto-link text falls through to copying.
        if (link.kind != LINK_NONE) text = std::move(link.text);
    }
    if (flags & ROW_EMAIL) return {ACTIVATE_MAIL, text, -1};
    // Telephone rows, fixed or auto-linked, do nothing when activated.
    if (flags & ROW_TEL) return {};
    if (flags & ROW_URL) return {ACTIVATE_WEB, text, -1};
    if (flags & ROW_ATTACHMENT) return {ACTIVATE_ATTACHMENT, text, row.attachmentIndex};
    // Copying uses the row's own text, not a classified form of it.
    return {ACTIVATE_COPY, row.text, -1};
}

}  // namespace ql
