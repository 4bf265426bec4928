// The real application, offscreen: opening a file as the command line does until both panes have
// painted it, expanding "Symbols", selecting the last symbol node, and releasing the image.
// Prints one "name value unit" line per figure. With --until-painted it prints nothing and ends
// the process as soon as both panes have painted the file, so that the whole process, from its
// start, can be timed and measured from outside. With --find TEXT it types TEXT into the find bar
// instead and times the search from the last key to the match selected (or "not found" said),
// then Enter through every match back to the first, the longest the event loop went without
// answering, and the peak memory. With --expand-below it presses "*" on the top node ("COFF" or
// "Archive") once the file is painted, and prints how long until the tree has painted what it
// opened.
#include "app/command_line.h"
#include "app/main_frame.h"
#include "panes/find_bar.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "panes/tree_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

using namespace app;
using namespace coff;
using namespace document;
using namespace panes;
using namespace platform;
using namespace structure;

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

// The label of `item` in the tree the pane shows.
std::string LabelOf(const CFormLeft& left, NodeId item) {
    LabelBuffer label;
    return left.Source() == nullptr ? std::string()
                                    : std::string(left.Source()->FormatLabel(item, label));
}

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

// Sends a key press and release to `widget`, as typing it would.
void TypeKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// The processor time the process has used, in milliseconds: on a busy machine the wall time of a
// search says more about the other processes than about the search.
double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs the event loop until the find in `left` ends; returns the milliseconds since `clock`, and
// raises `longestTurn` to the longest one turn of the loop took.
double UntilFindEnds(QElapsedTimer& clock, const CFormLeft& left, double& longestTurn) {
    QElapsedTimer turn;
    do {
        turn.start();
        QApplication::processEvents(QEventLoop::AllEvents);
        longestTurn = std::max(longestTurn, static_cast<double>(turn.nsecsElapsed()) / 1e6);
    } while (left.IsFindRunning());
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Types `text` into the find bar and reports how long the search took to select its match.
void ReportFind(CFormLeft& left, const char* text) {
    left.OpenFind();
    QLineEdit* edit = left.FindBarWidget()->TextEdit();
    const QString typed = QString::fromUtf8(text);
    QElapsedTimer clock;
    for (const QChar c : typed) {
        TypeKey(edit, 0, QString(c));
        clock.start();
    }
    double longestTurn = 0;
    double cpu = CpuMs();
    Report("find_typed_to_result", UntilFindEnds(clock, left, longestTurn), "ms");
    Report("find_typed_to_result_cpu", CpuMs() - cpu, "ms");
    const NodeId first = left.SelectedItem();
    const bool found = left.FindBarWidget()->StatusLabel()->text().isEmpty() && first != kNoItem;
    Report("find_found", found ? 1 : 0, "bool");
    std::fprintf(stderr, "bench_app: first match: %s\n", LabelOf(left, first).c_str());
    if (found) {
        // Enter through every match and back to the first: a whole round of the tree.
        QElapsedTimer round;
        round.start();
        cpu = CpuMs();
        int matches = 1;
        for (; matches < 100; ++matches) {
            clock.start();
            TypeKey(edit, Qt::Key_Return);
            const double step = UntilFindEnds(clock, left, longestTurn);
            if (matches == 1)
                Report("find_enter_to_next", step, "ms");
            const NodeId next = left.SelectedItem();
            std::fprintf(stderr, "bench_app: next match: %s\n", LabelOf(left, next).c_str());
            if (next == first)
                break;
        }
        Report("find_round", static_cast<double>(round.nsecsElapsed()) / 1e6, "ms");
        Report("find_round_cpu", CpuMs() - cpu, "ms");
        Report("find_round_matches", matches, "nodes");
    }
    Report("find_peak_resident", PeakResidentMiB(), "MiB");
    Report("find_longest_loop_turn", longestTurn, "ms");
}

// "*" on the top node, as the user presses it, until the tree has painted again.
int ExpandBelowTop(CTreeCtrlView& treeView, const NodeSource& tree, PaintWatch& treePaint,
                   PaintWatch& hexPaint) {
    treeView.SelectItem(tree.Child(kRootNode, 0));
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
    const char* findText = argc == 4 && std::strcmp(argv[1], "--find") == 0 ? argv[2] : nullptr;
    const bool expandBelow = argc == 3 && std::strcmp(argv[1], "--expand-below") == 0;
    if (argc != 2 && !untilPainted && findText == nullptr && !expandBelow) {
        std::fprintf(stderr,
                     "usage: bench_app [--until-painted | --find TEXT | --expand-below] FILE\n");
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
    const bool shown = treeView.model()->rowCount() > 0;
    if (untilPainted)
        std::_Exit(shown ? 0 : 2);
    Report("open_to_first_paint", opened, "ms");
    if (!shown) {
        std::fprintf(stderr, "bench_app: %s was not shown\n", path);
        return 2;
    }
    if (findText != nullptr) {
        ReportFind(left, findText);
        return 0;
    }
    Report("peak_resident_after_paint", PeakResidentMiB(), "MiB");
    const NodeSource& tree = *left.Source();
    if (expandBelow)
        return ExpandBelowTop(treeView, tree, treePaint, hexPaint);

    const NodeId symbols = tree.Child(tree.Child(kRootNode, 0), 3);
    treePaint.painted = false;
    hexPaint.painted = true;
    clock.restart();
    treeView.expand(treeView.Model().IndexFromItem(symbols));
    Report("expand_symbols", UntilPainted(clock, treePaint, hexPaint), "ms");

    const NodeId last = tree.Child(symbols, tree.ChildCount(symbols) - 1);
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
