// The real application, offscreen: opening a file as the command line does until both panes have
// painted it, expanding "Symbols", selecting the last symbol node, and releasing the image.
// Prints one "name value unit" line per figure. With --until-painted it prints nothing and ends
// the process as soon as both panes have painted the file, so that the whole process, from its
// start, can be timed and measured from outside. With --expand-below it presses "*" on the top
// node ("COFF" or "Archive") once the file is painted, and prints how long until the tree has
// painted what it opened.
#include "app/command_line.h"
#include "app/main_frame.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "platform/tree_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

using namespace app;
using namespace coff;
using namespace document;
using namespace panes;
using namespace platform;
using namespace treectrl;

namespace {

// Notes when a widget paints.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs the event loop until both widgets have painted; returns the milliseconds since `clock`.
double UntilPainted(QElapsedTimer& clock, PaintWatch& a, PaintWatch& b) {
    while (!(a.painted && b.painted))
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The most memory the process has held resident so far.
double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
    }
    return 0;
}

void Report(const char* name, double value, const char* unit) {
    std::printf("%s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

// "*" on the top node, as the user presses it, until the tree has painted again.
int ExpandBelowTop(CTreeCtrlView& treeView, const CTreeState& tree, PaintWatch& treePaint,
                   PaintWatch& hexPaint) {
    treeView.SelectItem(tree.GetChildItem(kRootNode, 0));
    QApplication::processEvents();
    treePaint.painted = false;
    hexPaint.painted = true;
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Asterisk, Qt::KeypadModifier, QStringLiteral("*"));
    QApplication::sendEvent(&treeView, &press);
    Report("expand_below_top", UntilPainted(clock, treePaint, hexPaint), "ms");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool untilPainted = argc == 3 && std::strcmp(argv[1], "--until-painted") == 0;
    const bool expandBelow = argc == 3 && std::strcmp(argv[1], "--expand-below") == 0;
    if (argc != 2 && !untilPainted && !expandBelow) {
        std::fprintf(stderr, "usage: bench_app [--until-painted | --expand-below] FILE\n");
        return 1;
    }
    const char* path = argv[argc - 1];
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CMainFrame frame;
    if (!frame.LoadFrame()) {
        std::fprintf(stderr, "bench_app: %s\n", frame.CreationError().c_str());
        return 1;
    }
    frame.resize(1920, 1080);
    frame.show();
    QApplication::processEvents();
    auto& left = *static_cast<CFormLeft*>(frame.LeftPane());
    auto& right = *static_cast<CFormRight*>(frame.RightPane());
    CTreeCtrlView& treeView = *left.TreeView();
    const CTreeState& tree = left.Tree();

    const double residentBefore = ResidentMiB();
    PaintWatch treePaint(treeView.viewport());
    PaintWatch hexPaint(right.HexView().viewport());
    treePaint.painted = hexPaint.painted = false;
    QElapsedTimer clock;
    clock.start();
    const ImageOpenOutcome outcome = frame.OpenPath(path);
    // A refused file paints nothing new, so waiting for the panes would never end: say why, with
    // the status the dump gives for the same file.
    if (outcome.read != ImageReadResult::Read) {
        ReportCannotRead(path, outcome.read, outcome.error);
        std::_Exit(kDumpCannotRead);
    }
    if (!outcome.accepted) {
        ReportNotCoff(path);
        std::_Exit(kDumpNotCoff);
    }
    const double opened = UntilPainted(clock, treePaint, hexPaint);
    if (untilPainted)
        std::_Exit(tree.IsEmpty() ? 2 : 0);
    Report("open_to_first_paint", opened, "ms");
    if (tree.IsEmpty()) {
        std::fprintf(stderr, "bench_app: %s was not shown\n", path);
        return 2;
    }
    Report("peak_resident_after_paint", PeakResidentMiB(), "MiB");
    if (expandBelow)
        return ExpandBelowTop(treeView, tree, treePaint, hexPaint);

    const NodeId symbols = tree.GetChildItem(tree.GetChildItem(kRootNode, 0), 3);
    auto* model = static_cast<CTreeItemModel*>(treeView.model());
    treePaint.painted = false;
    hexPaint.painted = true;
    clock.restart();
    treeView.expand(model->IndexFromItem(symbols));
    Report("expand_symbols", UntilPainted(clock, treePaint, hexPaint), "ms");

    const NodeId last = tree.GetChildItem(symbols, tree.GetChildCount(symbols) - 1);
    treePaint.painted = hexPaint.painted = false;
    clock.restart();
    treeView.SelectItem(last);
    const double framed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    Report("select_last_symbol", framed, "ms");
    Report("select_last_symbol_painted", UntilPainted(clock, treePaint, hexPaint), "ms");
    Report("peak_resident_with_symbols_open", PeakResidentMiB(), "MiB");

    clock.restart();
    frame.Controller().Close();
    Report("release_image", static_cast<double>(clock.nsecsElapsed()) / 1e6, "ms");
    QApplication::processEvents();
    malloc_trim(0);
    const double residentAfterOne = ResidentMiB();
    // Qt's tree view keeps the room of the longest layout it made (the expanded Symbols) for the
    // next; the figure that matters is whether more opening and closing adds anything.
    Report("resident_growth_after_one_file", residentAfterOne - residentBefore, "MiB");
    for (int i = 0; i < 10; ++i) {
        frame.OpenPath(path);
        QApplication::processEvents();
        frame.Controller().Close();
    }
    QApplication::processEvents();
    malloc_trim(0);
    Report("resident_growth_over_ten_more_files", ResidentMiB() - residentAfterOne, "MiB");
    return frame.Document().HasImage() ? 3 : 0;
}
