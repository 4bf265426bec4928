#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

bool SetClipboard(std::unique_ptr<QMimeData> data) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    const QMimeData* offered = data.get();
    // The clipboard owns the data from here on, also when the platform turns it down.
    clipboard->setMimeData(data.release(), QClipboard::Clipboard);
    // The platform tells of a refusal only by keeping someone else's content.
    return clipboard->mimeData(QClipboard::Clipboard) == offered;
}

const QMimeData* GetClipboardData() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

} // namespace platform
