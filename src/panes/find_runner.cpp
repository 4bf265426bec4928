/*
 * Drives a TreeFind from a zero-interval timer: Start creates the find and starts the timer, each
 * timeout runs one slice, and a finished search stops the timer and drops the find before
 * reporting its result.
 */
#include "panes/find_runner.h"

#include <QElapsedTimer>

using namespace structure;

namespace panes {

namespace {

// Nodes visited between two looks at the clock: well under a millisecond of work.
constexpr uint64_t kNodesPerCheck = 1024;

} // namespace

FindRunner::FindRunner(QObject* parent) : QObject(parent) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &FindRunner::RunSlice);
}

void FindRunner::Start(const NodeSource& source, const QString& text, NodeId from,
                       FindDirection direction, bool includeFrom) {
    m_find.emplace(source);
    m_find->Start(text.toUtf8().toStdString(), from, direction, includeFrom);
    m_timer.start();
}

void FindRunner::Cancel() {
    m_timer.stop();
    m_find.reset();
}

void FindRunner::RunSlice() {
    if (!m_find) {
        m_timer.stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    TreeFind::State state;
    do
        state = m_find->Continue(kNodesPerCheck);
    while (state == TreeFind::State::kRunning && clock.elapsed() < kSliceMs);
    if (state == TreeFind::State::kRunning) {
        emit progressed(static_cast<int>(m_find->Progress() * 1000));
        return;
    }
    m_timer.stop();
    const NodeId match = m_find->Match();
    // The match is copied out first because this destroys the find; clearing before the signals
    // lets a slot call Start without its new search being wiped.
    m_find.reset();
    if (state == TreeFind::State::kFound)
        emit found(match);
    else
        emit notFound();
}

} // namespace panes
