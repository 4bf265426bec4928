#include "app/window_title.h"

#include <QWidget>

namespace app {

QString LiteralWindowTitle(const QString& text) {
    // Qt drops the last "[*]" of every run with an odd count and then shows each "[*][*]" as one
    // "[*]", so doubling every occurrence leaves only even runs that come back as the original.
    // The whole title is escaped, not its parts: "Tarnwick[" and a path starting with "*]" make
    // one together.
    QString escaped = text;
    escaped.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return escaped;
}

void SetLiteralWindowTitle(QWidget* window, const QString& text) {
    window->setWindowTitle(LiteralWindowTitle(text));
}

} // namespace app
