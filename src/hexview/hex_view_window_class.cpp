// Window classes and creation modes: how a control comes to have a window and how it goes away.
// In member mode the owner makes the object and gives it a window with Create; the object
// outlives its window and its owner deletes it. In self-deleting mode the object is made by the
// "CHexViewCtrl_SC" class for a window that someone else creates by name (a dialog template, for
// one), and nothing but the window refers to it, so it deletes itself when the window ends.
#include "hexview/hex_view_ctrl.h"

#include <exception>

void CHexViewCtrl::RegisterWindowClasses() {
    constexpr uint32_t kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    if (GetClassInfo(kClassName) == 0 &&
        RegisterClass({kClassName, kClassStyle, Qt::IBeamCursor, nullptr}) == 0)
        throw CResourceException("cannot register the window class CHexViewCtrl");
    if (GetClassInfo(kSelfCreatingClassName) == 0 &&
        RegisterClass({kSelfCreatingClassName, kClassStyle, Qt::IBeamCursor, &SelfCreate}) == 0)
        throw CResourceException("cannot register the window class CHexViewCtrl_SC");
}

QWidget* CHexViewCtrl::SelfCreate(const CREATESTRUCT& cs) {
    CHexViewCtrl* ctrl = nullptr;
    try {
        ctrl = new CHexViewCtrl(cs.parent, cs.style);
    } catch (const std::exception&) {
        // No object, no window: the creator sees the creation fail.
        return nullptr;
    }
    ctrl->m_bAutoDelete = true;
    // A window of its own that the user closes ends like any other destroyed window.
    if (cs.parent == nullptr)
        ctrl->setAttribute(Qt::WA_DeleteOnClose);
    return ctrl;
}

bool CHexViewCtrl::Create(const char* lpszClassName, const QString& windowName, uint32_t dwStyle,
                          const QRect& rect, QWidget* pParentWnd, int nID) {
    WNDCLASS windowClass;
    // A class whose windows make objects of their own cannot give this object its window, and a
    // child window needs a parent.
    if (lpszClassName == nullptr || GetClassInfo(lpszClassName, &windowClass) == 0 ||
        windowClass.create != nullptr || pParentWnd == nullptr)
        return false;
    const CREATESTRUCT cs{pParentWnd, dwStyle | WS_CHILD, rect, nID, windowName};
    m_dwStyle = cs.style;
    ScheduleLayout();
    AttachWindow(this, windowClass, cs);
    Invalidate();
    return true;
}

bool CHexViewCtrl::Create(const QString& windowName, uint32_t dwStyle, const QRect& rect,
                          QWidget* pParentWnd, int nID) {
    return Create(kClassName, windowName, dwStyle, rect, pParentWnd, nID);
}

LRESULT CHexViewCtrl::OnNcDestroy(WPARAM, LPARAM) {
    PostNcDestroy();
    // Whichever the mode, the object is not the window's to delete.
    return kNcDestroyObjectKept;
}

void CHexViewCtrl::PostNcDestroy() {
    if (!m_bAutoDelete)
        return;
    m_bAutoDelete = false;
    // Later rather than now: the window may be destroyed from inside one of this object's own
    // handlers.
    deleteLater();
}
