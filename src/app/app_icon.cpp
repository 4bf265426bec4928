#include "app/app_icon.h"

#include <QString>
#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource's initialiser, a global function, in the namespace it is
// used in, so it is used in none.
static void InitTarnwickResource() {
    Q_INIT_RESOURCE(tarnwick);
}

namespace app {

void InitApplicationResources() {
    static const bool initialised = [] {
        InitTarnwickResource();
        return true;
    }();
    (void)initialised;
}

QIcon ApplicationIcon() {
    InitApplicationResources();
    QIcon icon;
    for (const int size : kApplicationIconSizes)
        icon.addFile(QStringLiteral(":/icons/tarnwick-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace app
