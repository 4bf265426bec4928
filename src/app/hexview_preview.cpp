/*
 * Shows the hex view control alone on one file, from finding its path in argv to running the event
 * loop. The bytes are shared through the globals g_pImage and g_nImageSize, so the order matters:
 * read the image, bind the view, run, unbind, free.
 */
#include "app/hexview_preview.h"

#include "coff/image.h"
#include "hexedit/hex_view_ctrl.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstring>

const char* HexViewPreviewPath(int argc, char** argv) {
    // Stopping one short of the end keeps argv[i + 1] a real argument; a trailing --hexview with
    // no file gives null.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return nullptr;
        if (std::strcmp(argv[i], "--hexview") == 0)
            return argv[i + 1];
    }
    return nullptr;
}

int RunHexViewPreview(int argc, char** argv, const char* path) {
    QApplication app(argc, argv);
    if (ReadImageFromPath(path) != ImageReadResult::Read) {
        std::fprintf(stderr, "tarnwick: %s: cannot be read\n", path);
        return 2;
    }
    int status = 0;
    {
        // The settings the right pane uses.
        CHexViewCtrl view;
        view.SetAddressDigits(8, false);
        view.SetShowAddress(true, false);
        view.SetShowText(true, false);
        view.SetBytesPerRow(32, true, false);
        view.setWindowTitle(QStringLiteral("Tarnwick[%1]").arg(QString::fromLocal8Bit(path)));
        view.resize(900, 600);
        view.show();
        view.SetData(g_pImage, g_nImageSize, true);
        view.SetHighlight(0, 63, true, true);
        status = QApplication::exec();
        view.SetData(nullptr, 0, false); // let go of the image before it is freed
    }
    FreeImage();
    return status;
}
