// The first window fits the screen, frame and title bar included, at any scale factor: its CTest
// entries run it at 1, 1.5 and 2.
#include "app/main_frame.h"
#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace app;

namespace {

struct Case {
    const char* what;
    QRect available;
    QMargins frame;
    QRect expected;
};

TEST(WindowPlacement, PreferredSizeWhereItFitsNinetyPercentWhereNotCentredEitherWay) {
    const QSize preferred(1100, 700);
    const QMargins titled(1, 30, 1, 1); // 1102 x 731 with its frame
    const Case cases[] = {
        // 1600 x 1000 at scale 1: room to spare, 498 and 269 pixels left over.
        {"scale 1", QRect(0, 0, 1600, 1000), titled, QRect(249, 134, 1102, 731)},
        // The same screen at scale 2 is 800 x 500 logical pixels: 90% is 720 x 450.
        {"scale 2", QRect(0, 0, 800, 500), titled, QRect(40, 25, 720, 450)},
        // At 1.5 it is 1067 x 667: 90% is 960 x 600.
        {"scale 1.5", QRect(0, 0, 1067, 667), titled, QRect(54, 34, 960, 600)},
        // A panel across the top: the window stays below it.
        {"panel", QRect(0, 32, 800, 568), QMargins(), QRect(40, 60, 720, 511)},
        {"wide only", QRect(0, 0, 3000, 600), titled, QRect(949, 30, 1102, 540)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FirstWindowFrame(preferred, c.frame, c.available), c.expected);
    }
}

TEST(WindowPlacement, TheMainWindowWithItsFrameFitsTheScreenCentred) {
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QRect available = frame.screen()->availableGeometry();
    const QRect outer = frame.frameGeometry();
    SCOPED_TRACE(::testing::Message()
                 << "scale " << qgetenv("QT_SCALE_FACTOR").toStdString() << ", available "
                 << available.width() << "x" << available.height() << " at " << available.x() << ","
                 << available.y() << ", frame " << outer.width() << "x" << outer.height() << " at "
                 << outer.x() << "," << outer.y());
    EXPECT_TRUE(available.contains(outer));
    // The frame that was not known before the window was shown may push it off the centre by
    // its own size, no more.
    const QMargins margins(
        frame.geometry().left() - outer.left(), frame.geometry().top() - outer.top(),
        outer.right() - frame.geometry().right(), outer.bottom() - frame.geometry().bottom());
    const int slackX = margins.left() + margins.right() + 1;
    const int slackY = margins.top() + margins.bottom() + 1;
    EXPECT_LE(std::abs((outer.left() - available.left()) - (available.right() - outer.right())),
              slackX);
    EXPECT_LE(std::abs((outer.top() - available.top()) - (available.bottom() - outer.bottom())),
              slackY);
    EXPECT_LE(outer.width(), available.width() * 9 / 10 + margins.left() + margins.right());
    EXPECT_LE(outer.height(), available.height() * 9 / 10 + margins.top() + margins.bottom());
}

} // namespace
