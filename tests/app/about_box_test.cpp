// The About box holds every text of its template whole, whatever font the dialog is shown in.
#include "app/about_box.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <gtest/gtest.h>

using namespace app;

namespace {

// The room a control has for its text, and the width and height that text needs.
struct TextFit {
    QString text;
    QSize room;
    QSize needed;
};

std::vector<TextFit> TextsOf(const CAboutBox& about) {
    std::vector<TextFit> fits;
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            continue;
        const QFontMetrics metrics = label->fontMetrics();
        fits.push_back({label->text(),
                        label->contentsRect().size(),
                        {metrics.horizontalAdvance(label->text()), metrics.height()}});
    }
    for (const QPushButton* button : about.findChildren<QPushButton*>()) {
        const QFontMetrics metrics = button->fontMetrics();
        // A push button draws its text inside its bevel and the button margins on both sides.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int frame =
            button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        fits.push_back({button->text(),
                        button->size(),
                        {metrics.horizontalAdvance(button->text()) + margin + 2 * frame,
                         metrics.height() + 2 * frame}});
    }
    return fits;
}

TEST(AboutBox, EveryTextFitsItsControlInAnyFont) {
    const struct {
        const char* name;
        QFont font;
    } fonts[] = {
        {"the application's", QApplication::font()},
        {"sans 8 pt", QFont("DejaVu Sans", 8)},
        {"sans 11 pt", QFont("DejaVu Sans", 11)},
        {"sans bold 10 pt", QFont("DejaVu Sans", 10, QFont::Bold)},
        {"serif 9 pt", QFont("DejaVu Serif", 9)},
        {"mono 10 pt", QFont("DejaVu Sans Mono", 10)},
        {"sans 13 px",
         [] {
             QFont f("DejaVu Sans");
             f.setPixelSize(13);
             return f;
         }()},
    };
    for (const auto& f : fonts) {
        CAboutBox about;
        about.setFont(f.font);
        about.CreateControls();
        const std::vector<TextFit> texts = TextsOf(about);
        EXPECT_EQ(texts.size(), 3u) << f.name;
        for (const TextFit& text : texts) {
            EXPECT_LE(text.needed.width(), text.room.width())
                << f.name << ": \"" << text.text.toStdString() << "\"";
            EXPECT_LE(text.needed.height(), text.room.height())
                << f.name << ": \"" << text.text.toStdString() << "\"";
        }
    }
}

} // namespace
