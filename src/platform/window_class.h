// Window classes: a process-wide registry from a class name to what a window of that class is.
// A class with a creation function makes its own object for each window that anyone creates by
// its name (a dialog template, CreateWindowByClass); a class without one only names windows that
// an existing object makes for itself. Names compare without regard to ASCII case, and each
// registration gets an atom of its own that is never handed out again.
//
// The window of a widget ends with DestroyWindow: the widget is told (WM_DESTROY, then
// WM_NCDESTROY) and taken out of its parent. A widget whose object has an owner of its own, or
// deletes itself, answers WM_NCDESTROY with kNcDestroyObjectKept; any other widget is the window
// alone and goes with it.
#pragma once

#include "platform/window_message.h"

#include <QRect>
#include <QString>
#include <qnamespace.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class QWidget;

// Window styles.
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;

// Class styles. Qt delivers double clicks and repaints on resize to every widget; the bits are
// kept so that a class says what its windows rely on.
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t CS_DBLCLKS = 0x0008;

// Messages every window may be sent.
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_SETFONT = 0x0030; // wParam: const CFontHandle*, lParam: redraw
inline constexpr unsigned WM_GETFONT = 0x0031; // result: const CFontHandle*, or 0
inline constexpr unsigned WM_NCDESTROY = 0x0082;

// The answer to WM_NCDESTROY of a widget that looks after its own object.
inline constexpr LRESULT kNcDestroyObjectKept = 1;

// What a window is created with.
struct CREATESTRUCT {
    QWidget* parent = nullptr;
    uint32_t style = 0;
    QRect rect; // in the parent's client coordinates
    int id = 0;
    QString windowName;
};

// Makes the object and widget of a new window, or answers null to refuse the window.
using WindowCreateFn = QWidget* (*)(const CREATESTRUCT& cs);

struct WNDCLASS {
    std::string name;
    uint32_t style = 0;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    WindowCreateFn create = nullptr; // null: only an existing object makes windows of this class
};

// Raised when a resource the program cannot do without, such as its window classes, cannot be
// had.
class CResourceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The class's atom, or 0 when the name is empty, already registered or no atom is left.
uint16_t RegisterClass(const WNDCLASS& windowClass);
// The atom of the class `name` and, when `info` is given, its description; 0 when there is none.
uint16_t GetClassInfo(std::string_view name, WNDCLASS* info = nullptr);
// False when there is no such class. Windows already made stay as they are.
bool UnregisterClass(std::string_view name);

// A new window of the class `className`, made by the class's creation function and then given
// its parent, rectangle, id, text, the class cursor and, with WS_VISIBLE, shown. Null when the
// class is unknown, makes no objects of its own, or its creation function refuses.
QWidget* CreateWindowByClass(std::string_view className, QWidget* parent, uint32_t style,
                             const QRect& rect, int id, const QString& windowName = {});
// The part of creation common to every class: parent, rectangle, id, text, cursor, visibility.
// An object that makes its own window (member mode) uses it with its own class.
void AttachWindow(QWidget* window, const WNDCLASS& windowClass, const CREATESTRUCT& cs);
// Ends the window of `window`; see above for what becomes of its object.
void DestroyWindow(QWidget* window);

// The child id a window was created with (0 if none), and the direct child of `parent` that has
// `id`.
int GetDlgCtrlID(const QWidget* window);
QWidget* GetDlgItem(const QWidget* parent, int id);
