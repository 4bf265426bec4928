#include "app/app_icon.h"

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
    icon.addFile(QStringLiteral(":/icons/tarnwick-16.png"), QSize(16, 16));
    icon.addFile(QString::fromUtf8(kApplicationIconPath), QSize(32, 32));
    return icon;
}
