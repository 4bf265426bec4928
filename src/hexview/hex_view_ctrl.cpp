// State and settings: construction, and the operations the host calls to bind data and configure
// the view.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_accessible.h"
#include "hexview/hex_view_clipboard_controller.h"
#include "hexview/hex_view_keyboard_controller.h"
#include "hexview/hex_view_pointer_controller.h"
#include "hexview/hex_view_scroll_controller.h"
#include "platform/fixed_pitch_font.h"

#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

namespace hexview {

CHexViewCtrl::CHexViewCtrl(QWidget* parent, uint32_t style)
    : QAbstractScrollArea(parent), m_image(MakeHexViewColours(QGuiApplication::palette())),
      m_caret(new platform::Caret(viewport(), this)),
      m_pointer(std::make_unique<HexPointerController>(Seam())),
      m_keyboard(std::make_unique<HexKeyboardController>(Seam())),
      m_clipboard(std::make_unique<HexClipboardController>(Seam())),
      m_scroller(std::make_unique<HexScrollController>(Seam())) {
    m_settings.multiLine = (style & ES_MULTILINE) != 0;
    // Until the host gives it one: the desktop's fixed font, or a monospaced face in its place.
    m_settings.font = platform::SystemFixedFont();
    // The one place that hears of every change of the caret or the selection, whatever made it:
    // the pointer, the keys, the clipboard or the host.
    m_cursor.SetListener([this](HexCursorChange change) {
        // The caret is drawn over the image as it is copied out; only the selection is in it.
        if (change.selection)
            m_image.MarkStale();
        HexViewAccessibleUpdate(this);
    });
    connect(&m_model, &HexByteModel::ContentsChanged, this, [this](uint32_t first, uint32_t count) {
        Invalidate();
        HexViewAccessibleUpdate(this, true);
        emit BytesChanged(first, count);
    });
    InstallHexViewAccessibility();

    // The control paints every pixel of its client area itself and has no border of its own.
    setFrameShape(QFrame::NoFrame);
    // Tab reaches the control; of the mouse buttons only the left one takes the focus, in its
    // own handlers (the right one is for the context menu).
    setFocusPolicy(Qt::TabFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Bars appear only when the layout asks for them.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The bound bytes stay the caller's; the controllers go before the widget they point at.
CHexViewCtrl::~CHexViewCtrl() = default;

void CHexViewCtrl::SetData(std::span<uint8_t> data) {
    // A copy still reading the bytes in place takes its own before they may change or go.
    m_clipboard->DetachSnapshot();
    m_highlight.reset();
    m_model.Bind(data.empty() ? nullptr : data.data(), static_cast<uint32_t>(data.size()));
    m_cursor.Bind(m_model.Size());
    // The pass this schedules marks the image stale for the highlight as well.
    ScheduleLayout();
    // With nothing to stand on, the caret would otherwise stay where the old data showed it.
    if (!m_model.HasBytes())
        m_caret->Destroy();
    ShowCaret();
    HexViewAccessibleUpdate(this, true);
}

void CHexViewCtrl::SetHighlight(std::optional<common::ByteRange> range, bool makeVisible) {
    // Compared as passed, before it is cut: a range cut at the end of the data is not "the same"
    // next time, so asking for it again brings it back into view.
    if (range == m_highlight)
        return;
    m_highlight = range ? ClampHighlight(*range, m_model.Size()) : std::nullopt;
    Invalidate();
    if (makeVisible && m_highlight && FramesBytes(*m_highlight))
        MakeVisible(m_highlight->first, m_highlight->last());
}

void CHexViewCtrl::SetSelection(uint32_t start, uint32_t end, bool makeVisible) {
    if (!m_cursor.Select(start, end))
        return;
    const HexCursor& cursor = m_cursor.State();
    if (makeVisible && cursor.selStart != kHexUnset && cursor.selEnd != kHexUnset)
        MakeVisible(cursor.selStart, cursor.selEnd);
    Invalidate();
}

// The widget exists from construction, so the caret is shown at once after each setting that
// moves the cells; with no data bound nothing shows.
void CHexViewCtrl::SetBytesPerRow(uint32_t count, bool autoBytesPerRow) {
    if (autoBytesPerRow == m_settings.autoBytesPerRow && count == m_settings.bytesPerRow)
        return;
    m_settings.bytesPerRow = count;
    m_settings.autoBytesPerRow = autoBytesPerRow;
    ScheduleLayout();
    ShowCaret();
}

void CHexViewCtrl::SetShowAddress(bool show) {
    if (show == m_settings.showAddress)
        return;
    m_settings.showAddress = show;
    ScheduleLayout();
    ShowCaret();
}

void CHexViewCtrl::SetShowText(bool show) {
    if (show == m_settings.showText)
        return;
    m_settings.showText = show;
    ScheduleLayout();
    ShowCaret();
}

void CHexViewCtrl::SetAddressDigits(uint8_t digits) {
    // No early return for an unchanged value: setting it again also recomputes the layout.
    m_settings.addressDigits = std::min<uint32_t>(digits, kMaxAddressDigits);
    ScheduleLayout();
    ShowCaret();
}

void CHexViewCtrl::SetReadOnly(bool readOnly) {
    m_settings.readOnly = readOnly;
    Invalidate();
}

void CHexViewCtrl::MoveFocusOn(bool next) {
    // The base class's move along the window's focus chain, not the view's, which refuses it.
    QAbstractScrollArea::focusNextPrevChild(next);
}

bool CHexViewCtrl::AnnouncePaste() {
    const QPointer<CHexViewCtrl> self(this);
    emit AboutToPaste();
    return self != nullptr;
}

void CHexViewCtrl::PrepareContextMenu(QMenu*) {}

void CHexViewCtrl::Invalidate() {
    m_image.MarkStale();
    viewport()->update();
}

} // namespace hexview
