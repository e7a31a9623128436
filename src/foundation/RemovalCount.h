#pragma once

#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"

#include <QPointer>
#include <QString>
#include <functional>

class QObject;

// How far a page's removal of the files the user selected got, for the page
// to show while it runs: the deletion engine tells of each file on its
// worker, and the count moves on the owner's thread, at most once per
// percent of the files, where `changed` is called. Lives as a member of its
// owner.
class RemovalCount
{
public:
    RemovalCount(QObject *owner, std::function<void()> changed);
    RemovalCount(const RemovalCount &) = delete;
    RemovalCount &operator=(const RemovalCount &) = delete;

    // A removal of `total` files in `mode` begins; the answer is the
    // engine's progress for its request. Calls `changed`.
    DeletionEngine::Progress begin(qsizetype total, DeleteMode mode);
    // The removal is over (what it still posts is ignored). Calls `changed`.
    void end();

    bool running() const { return m_running; }
    int done() const { return m_done; }
    int total() const { return m_total; }
    // "Moving to the Trash… 12 of 240" or "Deleting… 12 of 240" in the
    // language of the moment; empty when no removal runs.
    QString text() const;

private:
    QPointer<QObject> m_owner;
    std::function<void()> m_changed;
    bool m_running = false;
    bool m_permanent = false;
    int m_done = 0;
    int m_total = 0;
    quint64 m_run = 0; // which removal the engine's counts belong to
};
