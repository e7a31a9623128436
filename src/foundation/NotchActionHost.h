#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <utility>

// What the notch's quick actions, tools page and shelf reach of the other
// features: the quick clean, the main window and its pages, the checkup, the
// region capture, the clipboard panel, the quick tools, filing the desktop's
// screenshots and the file workbench. The application installs its own at
// launch; this base does nothing, and its awaited calls are ready at once.
// Main thread.
class NotchActionHost : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    static NotchActionHost &shared();
    // Takes no ownership; nullptr returns to the base that does nothing.
    static void install(NotchActionHost *host);

    // The one-click clean; ready when it has finished.
    virtual QFuture<void> quickClean();
    // The main window forward with the free-resources sheet.
    virtual void showRelease();
    virtual void showMainWindow();
    // Opens a page of the main window (by page id) and brings it forward.
    virtual void openPage(const QString &page);
    // A checkup run; ready when it has finished.
    virtual QFuture<void> runCheckup();
    // The interactive region capture; ready when it was finished or cancelled.
    virtual QFuture<void> captureRegion();
    virtual void toggleClipboardPanel();
    // Quick tools by raw value: switch one, whether one is on, read them again.
    virtual void toggleQuickTool(const QString &tool);
    virtual bool isQuickToolOn(const QString &tool) const;
    virtual void refreshQuickTools();
    // Files the screenshots on the desktop now; gives how many moved and,
    // when none could be, why (empty when there was nothing to file).
    virtual QFuture<std::pair<int, QString>> fileScreenshots();
    // Hands files to the file workbench and shows it.
    virtual void processInWorkbench(const QList<QUrl> &urls);

signals:
    // A quick tool's on/off state changed.
    void quickToolsChanged();
};
