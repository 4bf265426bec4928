// The whole application offscreen: the main window, its menu, both panes and the flows between
// them, driven as a user would (menu commands, drops, tree selections, closing).
#include "app/about_box.h"
#include "app/main_frame.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "panes/tree_view.h"
#include "support/coff_builder.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace app;
using namespace panes;
using namespace platform;
using namespace structure;
using hexview::CaretStop;
using hexview::CHexViewCtrl;
using hexview::kHexUnset;

namespace fs = std::filesystem;

namespace {

const std::string kSample = std::string(TARNWICK_TEST_DATA) + "/clang-x64.obj";
const std::string kLongFileName = std::string(TARNWICK_TEST_DATA) + "/clang-x64-longname.obj";
const std::string kRejected = std::string(TARNWICK_TEST_DATA) + "/refused/unknown-machine.obj";

// Counts the ranges the tree pane sends to the hex pane.
class RangeWatch : public QObject {
public:
    explicit RangeWatch(QWidget* treePane) {
        connect(static_cast<CFormLeft*>(treePane), &CFormLeft::rangeSelected, this,
                [this] { ++count; });
    }
    int count = 0;
};

// Puts `bytes` on the clipboard as the hex view copies them: a little-endian count, then the bytes.
void PutBinaryData(const std::string& bytes) {
    QByteArray block;
    for (int i = 0; i < 4; ++i)
        block.append(char(bytes.size() >> (8 * i)));
    block.append(bytes.data(), qsizetype(bytes.size()));
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("BinaryData"), block);
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Every label below `parent`, depth first, as the view's model gives it for display.
void CollectModelLabels(const QAbstractItemModel& model, const QModelIndex& parent,
                        std::vector<std::string>& out) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        out.push_back(model.data(index).toString().toStdString());
        CollectModelLabels(model, index, out);
    }
}

// Lets the window system deliver events until `window` is the active window.
bool WaitUntilActive(QWidget& window) {
    window.activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != &window; ++i)
        QTest::qWait(10);
    return QApplication::activeWindow() == &window;
}

// Another window takes the activation and gives it back, as switching windows does.
bool SwitchAwayAndBack(QWidget& window) {
    QWidget other;
    other.show();
    if (!WaitUntilActive(other))
        return false;
    other.close();
    return WaitUntilActive(window);
}

// A local file's URL as a file manager or a desktop's dialog writes it: every byte of the path
// that is not plain ASCII percent-encoded, whatever the encoding of the name.
QUrl FileUrl(const std::string& path) {
    const QByteArray encoded = QByteArray::fromStdString(path).toPercentEncoding("/");
    return QUrl::fromEncoded((path.front() == '/' ? "file://" : "file:") + encoded);
}

// A file chooser that shows a dialog, which takes the activation while it is up, and answers
// `answer` as if the user had chosen it (or cancelled).
CMainFrame::FileChooser ChooseThroughADialog(std::optional<std::string> answer) {
    return [answer](QWidget* parent) {
        QDialog dialog(parent);
        dialog.show();
        WaitUntilActive(dialog);
        return answer ? FileUrl(*answer) : QUrl();
    };
}

// The item of the menu bar's menu `title` that reads `text`, mnemonic included.
QAction* FindMenuAction(const CMainFrame& frame, const char* title, const char* text) {
    for (QAction* menu : frame.menuBar()->actions())
        if (menu->text() == QString::fromUtf8(title))
            for (QAction* action : menu->menu()->actions())
                if (action->text() == QString::fromUtf8(text))
                    return action;
    return nullptr;
}

void TriggerMenuItem(const CMainFrame& frame, const char* title, const char* text) {
    FindMenuAction(frame, title, text)->trigger();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_frame->LoadFrame());
        m_frame->resize(1100, 700);
        m_frame->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        m_frame->close();
        m_frame.reset();
    }

    CFormLeft& Left() { return *static_cast<CFormLeft*>(m_frame->LeftPane()); }
    CFormRight& Right() { return *static_cast<CFormRight*>(m_frame->RightPane()); }
    CHexViewCtrl& Hex() { return Right().HexView(); }
    document::CoffDocument& Document() { return m_frame->Document(); }
    // The tree the pane shows, read through its node source as the dump reads one.
    const NodeSource& Source() { return *Left().Source(); }
    std::string Label(NodeId item) {
        LabelBuffer label;
        return std::string(Source().FormatLabel(item, label));
    }
    bool TreeIsEmpty() { return Left().TreeView()->model()->rowCount() == 0; }

    QAction* MenuAction(const char* title, const char* text) {
        return FindMenuAction(*m_frame, title, text);
    }
    void OpenThroughMenu(std::optional<std::string> answer) {
        m_frame->SetFileChooser([answer](QWidget*) { return answer ? FileUrl(*answer) : QUrl(); });
        MenuAction("&File", "&Open")->trigger();
    }
    void Drop(QWidget* pane, const std::vector<std::string>& paths, bool asText = false) {
        QMimeData mime;
        if (asText) {
            mime.setText(QString::fromStdString(paths.front()));
        } else {
            // As another program's drop arrives: a text/uri-list of encoded URLs.
            QByteArray list;
            for (const std::string& path : paths)
                list += FileUrl(path).toEncoded() + "\r\n";
            mime.setData(QStringLiteral("text/uri-list"), list);
        }
        // Qt delivers a drop to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(pane, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &drop);
    }

    std::vector<std::string> TopLevelLabels() {
        std::vector<std::string> labels;
        const NodeId coff = Source().Child(kRootNode, 0);
        for (uint32_t row = 0; row < Source().ChildCount(coff); ++row)
            labels.emplace_back(Label(Source().Child(coff, row)));
        return labels;
    }
    NodeId Find(const std::vector<std::string>& path) {
        NodeId item = kRootNode;
        for (const std::string& label : path) {
            NodeId found = kNoItem;
            for (uint32_t row = 0; row < Source().ChildCount(item) && found == kNoItem; ++row)
                if (Label(Source().Child(item, row)) == label)
                    found = Source().Child(item, row);
            EXPECT_NE(found, kNoItem) << "no node " << label;
            item = found;
        }
        return item;
    }
    // Selects a node as a click would and returns the highlight the hex view got.
    std::pair<uint32_t, uint32_t> Select(const std::vector<std::string>& path) {
        Left().TreeView()->SelectItem(Find(path));
        const common::ByteRange framed =
            Hex().Highlight().value_or(common::ByteRange::FromEnds(kHexUnset, kHexUnset));
        return {framed.first, framed.last()};
    }
    // Whether some row of the bytes [first, last] is in view (a range longer than the view
    // cannot be in view whole).
    bool RangeInView(uint32_t first, uint32_t last) {
        const uint32_t perRow = Hex().GetLayout().bytesPerRow;
        return last / perRow >= Hex().GetLayout().topLine &&
               first / perRow < Hex().GetLayout().topLine + Hex().GetLayout().visibleRows;
    }
    // Every label of the tree, depth first: as the tree control gives it, then as the view shows.
    std::pair<std::vector<std::string>, std::vector<std::string>> AllLabels() {
        std::pair<std::vector<std::string>, std::vector<std::string>> labels;
        const auto walk = [&](const auto& self, NodeId item) -> void {
            for (uint32_t row = 0; row < Source().ChildCount(item); ++row) {
                const NodeId child = Source().Child(item, row);
                labels.first.push_back(Label(child));
                self(self, child);
            }
        };
        walk(walk, kRootNode);
        CollectModelLabels(*Left().TreeView()->model(), QModelIndex(), labels.second);
        return labels;
    }
    // Pastes `bytes` at `offset` as the user does: caret there, then Ctrl+V.
    void Paste(uint32_t offset, const std::string& bytes) {
        PutBinaryData(bytes);
        Hex().SetSelection(kHexUnset, kHexUnset, false);
        Hex().PlaceCaret(offset, true);
        QTest::keyClick(&Hex(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(Document().Image().data) + offset,
                              bytes.size()),
                  bytes);
    }
    // Every way of opening a file, each as the user takes it.
    std::vector<std::pair<const char*, std::function<void(const std::string&)>>> OpenPaths() {
        return {
            {"File > Open", [this](const std::string& path) { OpenThroughMenu(path); }},
            {"a drop on the tree", [this](const std::string& path) { Drop(&Left(), {path}); }},
            {"a drop on the bytes", [this](const std::string& path) { Drop(&Right(), {path}); }},
            {"the command line", [this](const std::string& path) { m_frame->OpenPath(path); }},
        };
    }
    bool BothPanesEmpty() {
        return TreeIsEmpty() && Hex().Model().Data() == nullptr && Hex().Model().Size() == 0;
    }

    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(MainWindowTest, StartsNamedWithTheLeftPane370PixelsWide) {
    EXPECT_EQ(m_frame->windowTitle(), "Tarnwick");
    EXPECT_EQ(Left().width(), 370);
    EXPECT_GT(Right().width(), 500);
    EXPECT_EQ(Hex().geometry(), Right().rect()) << "the control covers its view";
    EXPECT_TRUE(Hex().Settings().multiLine);
    EXPECT_TRUE(Hex().isVisible());
    Right().resize(0, 0);
    EXPECT_EQ(Hex().geometry(), Right().rect());
}

TEST_F(MainWindowTest, NothingIsFramedUntilTheUserSelectsANode) {
    // Started as the program starts: shown, the file of the command line opened, then activated.
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    auto& left = *static_cast<CFormLeft*>(frame.LeftPane());
    CTreeCtrlView& tree = *left.TreeView();
    CHexViewCtrl& hex = static_cast<CFormRight*>(frame.RightPane())->HexView();
    RangeWatch ranges(frame.LeftPane());
    frame.resize(1100, 700);
    frame.show();
    frame.OpenPath(kSample);
    ASSERT_TRUE(WaitUntilActive(frame));

    const auto expectNothingFramed = [&](const char* when, QWidget* focus) {
        EXPECT_EQ(ranges.count, 0) << when;
        EXPECT_FALSE(hex.Highlight()) << when;
        EXPECT_FALSE(tree.currentIndex().isValid()) << when;
        EXPECT_EQ(QApplication::focusWidget(), focus) << when;
    };
    expectNothingFramed("after start-up", &frame);

    // While no pane has had the focus, the frame keeps it through every activation.
    frame.SetFileChooser(ChooseThroughADialog(kSample));
    TriggerMenuItem(frame, "&File", "&Open");
    ASSERT_TRUE(WaitUntilActive(frame));
    EXPECT_EQ(tree.model()->rowCount(), 1) << "opened again";
    expectNothingFramed("after File > Open", &frame);
    ASSERT_TRUE(SwitchAwayAndBack(frame));
    expectNothingFramed("after switching windows", &frame);

    // A click below the rows gives the tree the focus and selects nothing, and so does every
    // activation that gives the focus back to it, a new file's tree included.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(40, tree.viewport()->height() - 5));
    expectNothingFramed("after a click into the tree", &tree);
    ASSERT_TRUE(SwitchAwayAndBack(frame));
    expectNothingFramed("after switching windows with the tree active", &tree);
    TriggerMenuItem(frame, "&File", "&Open");
    ASSERT_TRUE(WaitUntilActive(frame));
    EXPECT_EQ(tree.model()->rowCount(), 1) << "opened again";
    expectNothingFramed("after File > Open with the tree active", &tree);

    // The user's key selects the first node, the user's click another one.
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(ranges.count, 1);
    EXPECT_EQ(hex.Highlight()->first, 0u);
    EXPECT_EQ(hex.Highlight()->last(), frame.Document().Size() - 1);
    const QModelIndex header = tree.model()->index(0, 0, tree.model()->index(0, 0));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(header).center());
    EXPECT_EQ(ranges.count, 2);
    EXPECT_EQ(hex.Highlight()->first, 0u);
    EXPECT_EQ(hex.Highlight()->last(), 19u);
    frame.close();
}

TEST_F(MainWindowTest, TabbingIntoTheTreeMakesItTheActivePane) {
    ASSERT_TRUE(WaitUntilActive(*m_frame));
    OpenThroughMenu(kSample);
    EXPECT_EQ(QApplication::focusWidget(), m_frame.get());
    QTest::keyClick(m_frame.get(), Qt::Key_Tab);
    CTreeCtrlView& tree = *Left().TreeView();
    EXPECT_EQ(QApplication::focusWidget(), &tree);
    ASSERT_TRUE(SwitchAwayAndBack(*m_frame));
    EXPECT_EQ(QApplication::focusWidget(), &tree);
    EXPECT_FALSE(tree.currentIndex().isValid());
}

TEST_F(MainWindowTest, ReactivationGivesTheTreeBackTheFocusAndKeepsTheUsersSelection) {
    ASSERT_TRUE(WaitUntilActive(*m_frame));
    OpenThroughMenu(kSample);
    CTreeCtrlView& tree = *Left().TreeView();
    const QModelIndex header = tree.model()->index(0, 0, tree.model()->index(0, 0));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(header).center());
    ASSERT_EQ(QApplication::focusWidget(), &tree);
    RangeWatch ranges(&Left());
    const auto expectTheUsersSelection = [&](const char* when) {
        EXPECT_EQ(QApplication::focusWidget(), &tree) << when;
        EXPECT_EQ(tree.currentIndex(), header) << when;
        EXPECT_EQ(ranges.count, 0) << when << ": nothing framed again";
        EXPECT_EQ(Hex().Highlight()->first, 0u) << when;
        EXPECT_EQ(Hex().Highlight()->last(), 19u) << when;
    };

    m_frame->SetFileChooser(ChooseThroughADialog(std::nullopt));
    TriggerMenuItem(*m_frame, "&File", "&Open");
    ASSERT_TRUE(WaitUntilActive(*m_frame));
    expectTheUsersSelection("after File > Open was cancelled");

    QTimer::singleShot(0, [] {
        QWidget* about = QApplication::activeModalWidget();
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(WaitUntilActive(*about));
        about->close();
    });
    TriggerMenuItem(*m_frame, "&Help", "&About");
    ASSERT_TRUE(WaitUntilActive(*m_frame));
    expectTheUsersSelection("after the About box");

    ASSERT_TRUE(SwitchAwayAndBack(*m_frame));
    expectTheUsersSelection("after switching windows");
}

TEST_F(MainWindowTest, ReactivationGivesTheHexViewBackTheFocusAndItsCaret) {
    ASSERT_TRUE(WaitUntilActive(*m_frame));
    OpenThroughMenu(kSample);
    const Caret& caret = Hex().Caret();
    QTest::mouseClick(Hex().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(QApplication::focusWidget(), &Hex());
    EXPECT_TRUE(caret.Exists());
    EXPECT_TRUE(caret.IsShown());
    const CaretStop before = Hex().Cursor().Caret();
    ASSERT_TRUE(before.highNibble);

    const auto expectTheHexViewsFocus = [&](const char* when) {
        EXPECT_EQ(QApplication::focusWidget(), &Hex()) << when;
        EXPECT_TRUE(caret.Exists()) << when;
        EXPECT_TRUE(caret.IsShown()) << when;
    };
    m_frame->SetFileChooser(ChooseThroughADialog(std::nullopt));
    TriggerMenuItem(*m_frame, "&File", "&Open");
    ASSERT_TRUE(WaitUntilActive(*m_frame));
    expectTheHexViewsFocus("after File > Open was cancelled");
    ASSERT_TRUE(SwitchAwayAndBack(*m_frame));
    expectTheHexViewsFocus("after switching windows");

    // The keys reach the control without another click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(Hex().Cursor().Caret(), (CaretStop{before.offset, false}));
}

TEST_F(MainWindowTest, TitlesShowThePathLiterally) {
    // Qt reads "[*]" in a title as the place of the "modified" mark; none of it may be lost.
    const std::string paths[] = {
        "/tmp/a[*]b.obj",         "/tmp/[*][*][*].obj", "/tmp/ends-with[*",
        "*]starts-after-bracket", "/tmp/[*]]x[[*]",     "/tmp/100%1 [*].obj",
    };
    QWindow* window = m_frame->windowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "Tarnwick");
    for (const std::string& path : paths) {
        const std::string expected = "Tarnwick[" + path + "]";
        OpenThroughMenu(path);
        EXPECT_EQ(window->title().toStdString(), expected) << "opened";
        for (QWidget* pane : {static_cast<QWidget*>(&Left()), static_cast<QWidget*>(&Right())}) {
            Drop(pane, {kSample});
            if (path.front() == '/')
                Drop(pane, {path});
            else
                OpenThroughMenu(path);
            EXPECT_EQ(window->title().toStdString(), expected) << "dropped";
        }
    }
}

TEST_F(MainWindowTest, TreeDrawsConnectingLinesInEveryStyle) {
    OpenThroughMenu(kSample);
    CTreeCtrlView& tree = *Left().TreeView();
    const QAbstractItemModel& model = *tree.model();
    const QModelIndex coff = model.index(0, 0);
    const QModelIndex header = model.index(0, 0, coff);
    const QModelIndex optheader = model.index(1, 0, coff);
    const QModelIndex strings = model.index(model.rowCount(coff) - 1, 0, coff);
    tree.expand(header);
    const QModelIndex firstField = model.index(0, 0, header);
    const QModelIndex lastField = model.index(model.rowCount(header) - 1, 0, header);
    ASSERT_EQ(model.data(strings).toString(), "Strings");
    ASSERT_FALSE(model.hasChildren(optheader));

    for (const char* styleName : {"Fusion", "Windows"}) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        ASSERT_NE(style, nullptr) << styleName;
        tree.setStyle(style.get());
        const QImage image = tree.viewport()->grab().toImage();
        const QRgb background = tree.viewport()->palette().color(QPalette::Base).rgb();
        // The share of the pixels from `from` to `to` (inclusive) that are not background.
        const auto ink = [&](QPoint from, QPoint to) {
            const QPoint step = from.x() == to.x() ? QPoint(0, 1) : QPoint(1, 0);
            int drawn = 0;
            int count = 0;
            for (QPoint p = from; p != to + step; p += step, ++count)
                drawn += image.pixel(p) != background ? 1 : 0;
            return static_cast<double>(drawn) / count;
        };
        // The middle of level `level`'s indentation column, and a row's top, middle and bottom.
        const int indent = tree.indentation();
        const auto column = [&](int level) { return level * indent + indent / 2; };
        const auto top = [&](const QModelIndex& i) { return tree.visualRect(i).top(); };
        const auto bottom = [&](const QModelIndex& i) { return tree.visualRect(i).bottom(); };
        const auto middle = [&](const QModelIndex& i) {
            return tree.visualRect(i).top() + tree.visualRect(i).height() / 2;
        };
        const struct {
            const char* what;
            QPoint from;
            QPoint to;
            bool line;
        } checks[] = {
            {"a leaf joins its siblings above and below", QPoint(column(1), top(optheader)),
             QPoint(column(1), bottom(optheader)), true},
            {"a leaf has a line across to it", QPoint(column(1) + 1, middle(optheader)),
             QPoint(2 * indent - 2, middle(optheader)), true},
            {"a parent's line runs past its open children", QPoint(column(1), top(firstField)),
             QPoint(column(1), bottom(lastField)), true},
            {"a child joins its next sibling", QPoint(column(2), top(firstField)),
             QPoint(column(2), bottom(firstField)), true},
            {"the last child joins the one above", QPoint(column(2), top(lastField)),
             QPoint(column(2), middle(lastField) - 1), true},
            {"nothing below the last child", QPoint(column(2), middle(lastField) + 1),
             QPoint(column(2), bottom(lastField)), false},
            {"the last top-level child joins the one above", QPoint(column(1), top(strings)),
             QPoint(column(1), middle(strings) - 1), true},
            {"nothing below the last top-level child", QPoint(column(1), middle(strings) + 1),
             QPoint(column(1), bottom(strings)), false},
            {"the root has no sibling to join", QPoint(column(0), top(header)),
             QPoint(column(0), bottom(strings)), false},
        };
        for (const auto& check : checks) {
            const double share = ink(check.from, check.to);
            if (check.line)
                EXPECT_GE(share, 0.4) << styleName << ": " << check.what;
            else
                EXPECT_EQ(share, 0.0) << styleName << ": " << check.what;
        }
    }
    tree.setStyle(nullptr);
}

// The menus as a keyboard user meets them: Alt and a menu's mnemonic opens it, an item's mnemonic
// runs its command, and no item has a shortcut of its own.
TEST_F(MainWindowTest, MenusRunTheirCommandsByMnemonic) {
    ASSERT_TRUE(WaitUntilActive(*m_frame));
    for (QAction* menu : m_frame->menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
    auto pressMnemonics = [&](Qt::Key menu, Qt::Key item) {
        QTest::keyClick(m_frame.get(), menu, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "no menu opened";
        QTest::keyClick(popup, item);
    };

    int chooserCalls = 0;
    m_frame->SetFileChooser([&](QWidget*) {
        ++chooserCalls;
        return QUrl();
    });
    pressMnemonics(Qt::Key_F, Qt::Key_O);
    EXPECT_EQ(chooserCalls, 1) << "File > Open";

    QString about;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            about = box->windowTitle();
            box->close();
        }
    });
    pressMnemonics(Qt::Key_H, Qt::Key_A);
    EXPECT_EQ(about, "About Tarnwick") << "Help > About";

    ASSERT_TRUE(WaitUntilActive(*m_frame));
    pressMnemonics(Qt::Key_F, Qt::Key_X);
    QApplication::processEvents();
    EXPECT_FALSE(m_frame->isVisible()) << "File > Exit";
}

TEST_F(MainWindowTest, OpenThroughTheMenuFillsBothPanes) {
    OpenThroughMenu(kSample);
    EXPECT_EQ(TopLevelLabels(),
              (std::vector<std::string>{"Header", "Optheader", "Sections", "Symbols", "Strings"}));
    EXPECT_EQ(Hex().Model().Data(), Document().WritableBytes());
    EXPECT_EQ(Hex().Model().Size(), Document().Size());
    EXPECT_EQ(fs::file_size(kSample), Document().Size());
    EXPECT_EQ(m_frame->windowTitle().toStdString(), "Tarnwick[" + kSample + "]");
    const QAbstractItemModel* model = Left().TreeView()->model();
    EXPECT_TRUE(Left().TreeView()->isExpanded(model->index(0, 0))) << "COFF opens expanded";
    EXPECT_FALSE(Left().TreeView()->isExpanded(model->index(3, 0, model->index(0, 0))));

    // Dismissing the dialog changes nothing.
    const uint8_t* image = Document().Image().data;
    OpenThroughMenu(std::nullopt);
    EXPECT_EQ(Document().Image().data, image);
    EXPECT_EQ(Source().ChildCount(kRootNode), 1u);
    EXPECT_EQ(m_frame->windowTitle().toStdString(), "Tarnwick[" + kSample + "]");
}

TEST_F(MainWindowTest, SelectingNodesFramesTheirBytesAndScrollsThemIntoView) {
    OpenThroughMenu(kSample);
    // Ranges as the structure dump of this object lists them.
    const struct {
        std::vector<std::string> path;
        uint32_t first;
        uint32_t last;
    } cases[] = {
        {{"COFF", "Header"}, 0x0, 0x13},
        {{"COFF", "Sections", "[0x0] \".text\""}, 0x14, 0x3b},
        {{"COFF", "Sections", "[0x0] \".text\"", "NumberOfRelocations -- 0x7", "[0x1]count_chars"},
         0x1d4,
         0x1dd},
        {{"COFF", "Symbols", "[0x10]main"}, 0x3e3, 0x3f4},
        {{"COFF", "Symbols", "0x9e "}, 0x2d5, 0x2e6},
        {{"COFF", "Strings"}, 0x461, 0x47e},
        {{"COFF"}, 0x0, 0x47e},
    };
    for (const auto& c : cases) {
        const auto [first, last] = Select(c.path);
        EXPECT_EQ(first, c.first) << c.path.back();
        EXPECT_EQ(last, c.last) << c.path.back();
        EXPECT_TRUE(RangeInView(first, last)) << c.path.back();
    }
    // A field node frames its own bytes: main's Value, 4 bytes at 8 in its record.
    EXPECT_EQ(Select({"COFF", "Symbols", "[0x10]main", "Value --  0x50"}),
              std::make_pair(0x3e3u + 8, 0x3e3u + 11));
}

// Bytes pasted over the image: the tree keeps showing the values the file was opened with, on
// every row whenever it is painted, while a selection frames what the image holds now.
TEST_F(MainWindowTest, PastedBytesMoveRangesButNotLabels) {
    OpenThroughMenu(kLongFileName);
    const auto otherFileLabels = AllLabels();
    OpenThroughMenu(kSample);
    const auto openedLabels = AllLabels();
    ASSERT_EQ(openedLabels.first, openedLabels.second);
    const std::vector<std::string> rawData = {"COFF", "Sections", "[0x0] \".text\"",
                                              "PointerToRawData -- 0x12c"};
    const std::vector<std::string> main = {"COFF", "Symbols", "[0x10]main"};
    // Show the rows the pastes touch, so that they are painted before and after.
    for (const auto& path : {rawData, main}) {
        Left().TreeView()->SelectItem(Find(path));
        QApplication::processEvents();
    }

    Paste(0x14 + 20, std::string("\x00\x01\0\0", 4)); // section 0's PointerToRawData: 0x100
    Paste(0x3e3, "xyzw");                             // main's short name
    Left().TreeView()->viewport()->repaint();
    EXPECT_EQ(AllLabels(), openedLabels);
    EXPECT_EQ(Select(rawData), std::make_pair(0x100u, 0x100u + 0x9e - 1));
    EXPECT_EQ(Select(main), std::make_pair(0x3e3u, 0x3f4u));

    // Another file shows its own labels, and keeps them through its own pastes; the same file
    // opened again shows the file's.
    OpenThroughMenu(kLongFileName);
    EXPECT_EQ(AllLabels(), otherFileLabels);
    Paste(4, "\xff\xff\xff\xff"); // TimeDateStamp
    EXPECT_EQ(AllLabels(), otherFileLabels);
    OpenThroughMenu(kSample);
    EXPECT_EQ(AllLabels(), openedLabels);
    EXPECT_EQ(Select(rawData), std::make_pair(0x12cu, 0x12cu + 0x9e - 1));
    // Until something is pasted the labels come from the image itself: nothing has been copied.
    const NodeId mainNode = Find(main);
    Document().WritableBytes()[0x3e3] = 'M';
    EXPECT_EQ(Label(mainNode), "[0x10]Main");
}

TEST_F(MainWindowTest, FileNameNodeFramesAllItsAuxiliaryRecords) {
    OpenThroughMenu(kLongFileName);
    const auto [first, last] =
        Select({"COFF", "Symbols", "[0x15]a-file-name-too-long-for-one-auxiliary-record.c"});
    EXPECT_EQ(first, 0x33cu);
    EXPECT_EQ(last, 0x33cu + 0x36 - 1);
}

TEST_F(MainWindowTest, DropsOnEitherPaneLoadTheFirstFileAndNameIt) {
    for (QWidget* pane : {static_cast<QWidget*>(&Left()), static_cast<QWidget*>(&Right())}) {
        OpenThroughMenu("/nonexistent");
        Drop(pane, {kSample, kRejected, "/nonexistent"});
        EXPECT_EQ(m_frame->windowTitle().toStdString(), "Tarnwick[" + kSample + "]");
        EXPECT_EQ(TopLevelLabels().size(), 5u);
        EXPECT_EQ(Hex().Model().Data(), Document().WritableBytes());
        EXPECT_EQ(Hex().Model().Size(), fs::file_size(kSample));
    }
}

// A name that is not valid UTF-8 opens through every path, and every path titles it alike.
TEST_F(MainWindowTest, NamesThatAreNotUtf8OpenByMenuAndDrop) {
    const fs::path scratch =
        fs::temp_directory_path() / ("tarnwick-names-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const std::string path = (scratch / "\xff\xfe.obj").string();
    fs::copy_file(kSample, path);
    m_frame->OpenPath(path); // as from the command line
    ASSERT_EQ(Hex().Model().Size(), fs::file_size(kSample));
    const QString title = m_frame->windowTitle();
    EXPECT_EQ(title, "Tarnwick[" + QString::fromStdString(scratch.string()) + "/\uFFFD\uFFFD.obj]");

    const std::pair<const char*, std::function<void()>> paths[] = {
        {"File > Open", [&] { OpenThroughMenu(path); }},
        {"a drop on the tree", [&] { Drop(&Left(), {path}); }},
        {"a drop on the bytes", [&] { Drop(&Right(), {path}); }},
    };
    for (const auto& [how, open] : paths) {
        OpenThroughMenu("/nonexistent");
        ASSERT_TRUE(BothPanesEmpty());
        open();
        EXPECT_EQ(TopLevelLabels().size(), 5u) << how;
        EXPECT_EQ(Hex().Model().Size(), fs::file_size(kSample)) << how;
        EXPECT_EQ(m_frame->windowTitle(), title) << how;
    }
    fs::remove_all(scratch);
}

TEST_F(MainWindowTest, RejectedMissingAndFolderDropsEmptyBothPanesButNameThePath) {
    const fs::path scratch =
        fs::temp_directory_path() / ("tarnwick-drops-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const std::string fifo = (scratch / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (scratch / "huge.obj").string();
    std::ofstream(huge).close();
    fs::resize_file(huge, (uint64_t{1} << 32) + 20); // sparse
    const std::string folder = scratch.string();
    for (QWidget* pane : {static_cast<QWidget*>(&Left()), static_cast<QWidget*>(&Right())}) {
        for (const std::string& path : {kRejected, std::string("/nonexistent/file.obj"), folder,
                                        fifo, huge, std::string("/dev/zero")}) {
            Drop(pane, {kSample});
            ASSERT_FALSE(BothPanesEmpty());
            Drop(pane, {path});
            EXPECT_TRUE(BothPanesEmpty()) << path;
            EXPECT_EQ(m_frame->windowTitle().toStdString(), "Tarnwick[" + path + "]");
        }
    }
    // A rejected file stays in memory, unseen; a missing one leaves nothing.
    Drop(&Left(), {kRejected});
    EXPECT_TRUE(Document().HasImage());
    // What the document offers for it is nothing to show: no node, no bytes announced.
    EXPECT_FALSE(Left().ShowStructure(Document().Structure()));
    EXPECT_FALSE(Right().ShowNewImage({}));
    EXPECT_TRUE(BothPanesEmpty());
    OpenThroughMenu("/nonexistent");
    EXPECT_FALSE(Document().HasImage());
    fs::remove_all(scratch);
}

TEST_F(MainWindowTest, OpeningAndClosingManyObjectsKeepsOneImageAtATime) {
    // Leaks would show in the sanitizer build's leak check at exit.
    const std::vector<std::string> files = {kSample, kLongFileName, kRejected, "/nonexistent"};
    for (int i = 0; i < 100; ++i) {
        const std::string& file = files[i % files.size()];
        OpenThroughMenu(file);
        const bool shown = file == kSample || file == kLongFileName;
        EXPECT_EQ(Hex().Model().Data(), shown ? Document().WritableBytes() : nullptr);
        m_frame->Controller().Close();
        ASSERT_FALSE(Document().HasImage());
        ASSERT_TRUE(BothPanesEmpty());
    }
}

TEST_F(MainWindowTest, EveryOpenBindsTheBytesBeforeTheTreeShowsThem) {
    // Whenever the tree shows a file, the hex view already shows the same file's bytes.
    std::vector<std::string> faults;
    int shown = 0;
    QObject::connect(Left().TreeView()->model(), &QAbstractItemModel::modelReset, m_frame.get(),
                     [&] {
                         if (TreeIsEmpty())
                             return;
                         ++shown;
                         if (Hex().Model().Data() != Document().WritableBytes() ||
                             Hex().Model().Size() != Document().Size())
                             faults.push_back("the tree was shown before the bytes were bound");
                     });
    for (const auto& [how, open] : OpenPaths()) {
        OpenThroughMenu(kLongFileName);
        shown = 0;
        faults.clear();
        open(kSample);
        EXPECT_EQ(shown, 1) << how;
        EXPECT_TRUE(faults.empty()) << how << ": " << faults.front();
        EXPECT_EQ(m_frame->windowTitle().toStdString(), "Tarnwick[" + kSample + "]") << how;
    }
}

// A file just opened starts at its first row with the caret on its first byte, wherever the
// previous one was scrolled to.
TEST_F(MainWindowTest, ANewFileStartsAtItsFirstRow) {
    const fs::path scratch =
        fs::temp_directory_path() / ("tarnwick-big-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    // Big enough to scroll: the sample object with a megabyte of zeros after it.
    const auto makeBig = [&](const char* name) {
        const std::string path = (scratch / name).string();
        fs::copy_file(kSample, path);
        fs::resize_file(path, fs::file_size(kSample) + (1u << 20));
        return path;
    };
    const std::string first = makeBig("first.obj");
    const std::string second = makeBig("second.obj");
    for (const auto& [how, open] : OpenPaths()) {
        OpenThroughMenu(first);
        QApplication::processEvents();
        const uint32_t middle = Document().Size() / 2;
        Hex().PlaceCaret(middle, true);
        Hex().MakeVisible(middle, middle);
        QApplication::processEvents();
        ASSERT_GT(Hex().GetLayout().topLine, 0u) << how;

        open(second);
        QApplication::processEvents();
        ASSERT_EQ(Hex().Model().Size(), fs::file_size(second)) << how;
        EXPECT_EQ(Hex().GetLayout().topLine, 0u) << how;
        EXPECT_EQ(Hex().GetLayout().scrollX, 0u) << how;
        EXPECT_EQ(Hex().Cursor().Caret().offset, 0u) << how;
    }
    fs::remove_all(scratch);
}

TEST_F(MainWindowTest, DropsWithoutLocalFilesAreIgnored) {
    OpenThroughMenu(kSample);
    const QString title = m_frame->windowTitle();
    Drop(&Left(), {"just some text"}, true);
    EXPECT_EQ(m_frame->windowTitle(), title);
    EXPECT_FALSE(BothPanesEmpty());
}

TEST_F(MainWindowTest, ShowRangeEdges) {
    testing_coff::CoffBuilder builder;
    testing_coff::Bytes bytes = builder.Build();
    bytes.resize(100);
    const fs::path path = fs::temp_directory_path() / "tarnwick-100-bytes.obj";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 100);
    OpenThroughMenu(path.string());
    ASSERT_EQ(Hex().Model().Size(), 100u);
    const struct {
        uint32_t first, count, start, end;
    } cases[] = {
        {0, 100, 0, 99}, {20, 40, 20, 59}, {90, 50, 90, 99}, {5, 0, 5, 4}, {0, 0, 0, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        Right().ShowRange({c.first, c.count});
        EXPECT_EQ(Hex().Highlight()->first, c.start) << c.first << "+" << c.count;
        EXPECT_EQ(Hex().Highlight()->last(), c.end) << c.first << "+" << c.count;
    }
    fs::remove(path);
}

TEST_F(MainWindowTest, ClosingReleasesTheImageFirst) {
    for (unsigned closeBy : {0u, 1u}) {
        OpenThroughMenu(kSample);
        ASSERT_TRUE(Document().HasImage());
        if (closeBy == 0)
            MenuAction("&File", "E&xit")->trigger();
        else
            m_frame->close();
        EXPECT_FALSE(Document().HasImage());
        EXPECT_TRUE(BothPanesEmpty());
        m_frame->show();
    }
}

TEST_F(MainWindowTest, AboutBoxIsModalAndEndsByOkEnterOrEscape) {
    for (const char* how : {"OK", "Enter", "Escape"}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<CAboutBox*>(QApplication::activeModalWidget());
            ASSERT_NE(about, nullptr);
            seen = true;
            EXPECT_EQ(about->windowTitle(), "About Tarnwick");
            QStringList texts;
            for (const QLabel* label : about->findChildren<QLabel*>())
                texts << (label->pixmap().isNull() ? label->text() : QStringLiteral("<icon>"));
            EXPECT_EQ(texts.size(), 3);
            EXPECT_TRUE(texts.contains("Tarnwick " TARNWICK_PROJECT_VERSION))
                << texts.join('|').toStdString();
            EXPECT_TRUE(texts.contains("<icon>"));
            auto* ok = about->findChild<QPushButton*>();
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), "OK");
            EXPECT_TRUE(ok->isDefault());
            if (std::string(how) == "OK")
                ok->click();
            else
                QTest::keyClick(about,
                                std::string(how) == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
        });
        MenuAction("&Help", "&About")->trigger();
        EXPECT_TRUE(seen) << how;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << how;
    }
}

} // namespace
