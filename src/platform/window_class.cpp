/*
 * Keeps a process-wide list of window classes and uses it to make, equip, find and end widgets.
 * Registration stores a copy of the description under a fresh atom, and creation by name looks
 * that copy up, runs its creation function and hands the widget to the shared attach step. That
 * step records the child id as a dynamic property, which the dialog lookups read back. The list
 * and the atom counter are shared without a lock.
 */
#include "platform/window_class.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

struct RegisteredClass {
    WNDCLASS info;
    uint16_t atom;
};

// Built on first use, so a class registered during another file's static initialization still
// finds a constructed list.
std::vector<RegisteredClass>& Classes() {
    static std::vector<RegisteredClass> classes;
    return classes;
}

// Atoms of registered classes lie in 0xC000-0xFFFF. One that was given out is never given again,
// so a class registered anew can be told from the one it replaced.
constexpr uint32_t kFirstAtom = 0xC000;
constexpr uint32_t kLastAtom = 0xFFFF;
// Wider than an atom so that it can pass the end: after 0xFFFF it holds 0x10000, and registration
// refuses instead of wrapping to 0.
uint32_t g_nNextAtom = kFirstAtom;

constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

// The iterator points into the vector, so a later registration or removal can invalidate it.
std::vector<RegisteredClass>::iterator Find(std::string_view name) {
    auto& classes = Classes();
    return std::ranges::find_if(
        classes, [&](const RegisteredClass& c) { return SameName(c.info.name, name); });
}

const char* const kCtrlIdProperty = "tarnwickCtrlId";

} // namespace

uint16_t RegisterClass(const WNDCLASS& windowClass) {
    if (windowClass.name.empty() || Find(windowClass.name) != Classes().end() ||
        g_nNextAtom > kLastAtom)
        return 0;
    const auto atom = static_cast<uint16_t>(g_nNextAtom++);
    Classes().push_back({windowClass, atom});
    return atom;
}

uint16_t GetClassInfo(std::string_view name, WNDCLASS* info) {
    const auto found = Find(name);
    if (found == Classes().end())
        return 0;
    if (info != nullptr)
        *info = found->info;
    return found->atom;
}

bool UnregisterClass(std::string_view name) {
    const auto found = Find(name);
    if (found == Classes().end())
        return false;
    Classes().erase(found);
    return true;
}

QWidget* CreateWindowByClass(std::string_view className, QWidget* parent, uint32_t style,
                             const QRect& rect, int id, const QString& windowName) {
    // A copy, so the creation function may itself register or unregister classes.
    WNDCLASS windowClass;
    if (GetClassInfo(className, &windowClass) == 0 || windowClass.create == nullptr)
        return nullptr;
    const CREATESTRUCT cs{parent, style, rect, id, windowName};
    QWidget* window = windowClass.create(cs);
    if (window != nullptr)
        AttachWindow(window, windowClass, cs);
    return window;
}

void AttachWindow(QWidget* window, const WNDCLASS& windowClass, const CREATESTRUCT& cs) {
    // Reparenting hides a widget and resets its window flags, so it is skipped when needless and
    // precedes the visibility step.
    if (window->parentWidget() != cs.parent)
        window->setParent(cs.parent);
    window->setGeometry(cs.rect);
    window->setProperty(kCtrlIdProperty, cs.id);
    if (!cs.windowName.isEmpty())
        window->setWindowTitle(cs.windowName);
    // The class cursor belongs to the client area; scroll bars keep the arrow.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(window))
        area->viewport()->setCursor(windowClass.cursor);
    else
        window->setCursor(windowClass.cursor);
    window->setVisible((cs.style & WS_VISIBLE) != 0);
}

void DestroyWindow(QWidget* window) {
    if (window == nullptr)
        return;
    // Sent while the widget still has its parent; WM_NCDESTROY follows once it is detached.
    SendMessage(window, WM_DESTROY);
    window->hide();
    window->setParent(nullptr);
    // Later, not now: the caller may be running inside one of the widget's own handlers.
    if (SendMessage(window, WM_NCDESTROY) != kNcDestroyObjectKept)
        window->deleteLater();
}

int GetDlgCtrlID(const QWidget* window) {
    return window != nullptr ? window->property(kCtrlIdProperty).toInt() : 0;
}

QWidget* GetDlgItem(const QWidget* parent, int id) {
    if (parent == nullptr)
        return nullptr;
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto found = std::ranges::find_if(children, [id](const QWidget* child) {
        // A missing property also reads as 0, so without the validity test a search for id 0 would
        // match children never given an id.
        return child->property(kCtrlIdProperty).isValid() && GetDlgCtrlID(child) == id;
    });
    return found != children.end() ? *found : nullptr;
}
