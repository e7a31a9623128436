#pragma once

#include "foundation/NotchActionHost.h"

// What the notch's actions reach in this program: the junk model's quick
// clean, the window and its pages, the checkup, the quick tools, the
// clipboard panel, the capture studio's region capture, the screenshot
// filing and the file workbench.
class AppNotchActionHost final : public NotchActionHost
{
    Q_OBJECT
public:
    static AppNotchActionHost &shared();

    QFuture<void> quickClean() override;
    void showRelease() override;
    void showMainWindow() override;
    void openPage(const QString &page) override;
    QFuture<void> runCheckup() override;
    QFuture<void> captureRegion() override;
    void toggleClipboardPanel() override;
    void toggleQuickTool(const QString &tool) override;
    bool isQuickToolOn(const QString &tool) const override;
    void refreshQuickTools() override;
    QFuture<std::pair<int, QString>> fileScreenshots() override;
    void processInWorkbench(const QList<QUrl> &urls) override;

private:
    AppNotchActionHost();
};
