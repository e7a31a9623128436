/*
 * Stands in for the program's other features when notch actions are tested. It installs itself as
 * the action host for as long as it lives and records what the actions ask for, so a test can
 * compare afterwards.
 */
#pragma once

#include "foundation/NotchActionHost.h"

#include <QPromise>
#include <QSet>
#include <QStringList>

// The other features as the actions reach them: quick tools that switch, and
// a region capture that lasts until the test ends it.
class FakeActionHost : public NotchActionHost
{
public:
    FakeActionHost() { NotchActionHost::install(this); }
    ~FakeActionHost() override { NotchActionHost::install(nullptr); }

    QFuture<void> captureRegion() override
    {
        calls << QStringLiteral("capture");
        // A fresh promise for each capture; its future stays unfinished until the test finishes
        // the promise.
        capture = QPromise<void>();
        capture.start();
        return capture.future();
    }
    QFuture<void> runCheckup() override
    {
        calls << QStringLiteral("checkup");
        return NotchActionHost::runCheckup();
    }
    void openPage(const QString &page) override { calls << QStringLiteral("open ") + page; }
    void showRelease() override { calls << QStringLiteral("release"); }
    void toggleQuickTool(const QString &tool) override
    {
        // remove() returns false if the tool was not on, and only then is it switched on.
        if (!on.remove(tool))
            on.insert(tool);
    }
    bool isQuickToolOn(const QString &tool) const override { return on.contains(tool); }
    void processInWorkbench(const QList<QUrl> &urls) override { workbench = urls; }

    QStringList calls;
    QSet<QString> on;
    QList<QUrl> workbench;
    QPromise<void> capture;
};
