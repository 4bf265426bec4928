// The system clipboard as one object that is replaced whole: a copy hands over all its formats at
// once, so other programs never see half of them, and a paste reads what is there now.
#pragma once

#include <QMimeData>

#include <memory>

namespace platform {

// Makes `data` the clipboard's whole content. False when the clipboard did not take it (there is
// none, or the platform would not let this program own it); the clipboard then keeps what it had
// from the platform's point of view, and `data` is disposed of either way.
bool SetClipboard(std::unique_ptr<QMimeData> data);

// What the clipboard holds now, or null. Owned by the clipboard; valid until its content changes.
const QMimeData* GetClipboardData();

} // namespace platform
