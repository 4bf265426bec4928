// Runs a find over the open structure from the event loop, one slice at a time, so that the
// window answers input between slices (a slice takes about kSliceMs); a newer search replaces a
// running one, and a cancelled one reports nothing.
#pragma once

#include "structure/tree_find.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace panes {

class FindRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kSliceMs = 20;

    explicit FindRunner(QObject* parent = nullptr);

    // Starts looking for `text` in `source`, which must outlive the search or see it cancelled
    // first; `from`, `direction` and `includeFrom` as for structure::TreeFind::Start.
    void Start(const structure::NodeSource& source, const QString& text, structure::NodeId from,
               structure::FindDirection direction, bool includeFrom);
    void Cancel();
    bool IsRunning() const { return m_timer.isActive(); }

signals:
    void found(structure::NodeId match);
    void notFound();
    // How far a running search has gone, in thousandths of the tree.
    void progressed(int permille);

private:
    void RunSlice();

    std::optional<structure::TreeFind> m_find;
    QTimer m_timer;
};

} // namespace panes
