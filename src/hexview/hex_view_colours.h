// The colours the hex view paints with, as one value. All are fixed but the selection's, which
// are the system's, read once when the view is made: the view keeps the colours it was made with.
#pragma once

#include <QColor>
#include <QPalette>

namespace hexview {

struct HexViewColours {
    QColor background{210, 210, 210};
    QColor addressBack{192, 192, 192};
    QColor addressText{0, 0, 0};
    QColor hexBack{192, 192, 192};
    QColor hexText{0, 0, 0};
    QColor textBack{192, 192, 192};
    QColor textText{0, 0, 0};
    QColor highlightBack{0, 90, 210};
    QColor highlightText{0, 200, 0};
    QColor highlightFrame{0, 255, 255};
    // The selection without and with the focus.
    QColor selText;
    QColor selBack;
    QColor selTextFocus;
    QColor selBackFocus;
};

// The colours of a view made while `system` is the application's palette.
inline HexViewColours MakeHexViewColours(const QPalette& system) {
    HexViewColours colours;
    colours.selText = system.color(QPalette::Active, QPalette::WindowText);
    colours.selBack = system.color(QPalette::Active, QPalette::Button);
    colours.selTextFocus = system.color(QPalette::Active, QPalette::HighlightedText);
    colours.selBackFocus = system.color(QPalette::Active, QPalette::Highlight);
    return colours;
}

} // namespace hexview
