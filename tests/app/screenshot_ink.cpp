// Prints how much is drawn in a screenshot: the number of horizontally adjacent pixel pairs that
// differ. A flat desktop with an empty window has few; rows of text have many.
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_ink IMAGE\n");
        return 1;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "screenshot_ink: cannot read %s\n", argv[1]);
        return 1;
    }
    long long changes = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 1; x < image.width(); ++x)
            changes += row[x] != row[x - 1] ? 1 : 0;
    }
    std::printf("%lld\n", changes);
    return 0;
}
