#include "app/app_icon.h"

#include <QString>
#include <QtGlobal>

void InitApplicationResources() {
    static const bool initialised = [] {
        Q_INIT_RESOURCE(tarnwick);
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
