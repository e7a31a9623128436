#pragma once

#include "foundation/Toast.h"

#include <QObject>
#include <QQmlEngine>

// The tools page's own buttons and what its toggle tiles show: the quick
// tools' on/off state (`version` changes with it), the assistant, the main
// window, the clipboard panel and filing the desktop's screenshots, whose
// count peeks in the notch for 3 s. The page collapses the notch itself
// where a tile asks for it. Main thread.
class NotchToolsActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int version READ version NOTIFY versionChanged)

public:
    explicit NotchToolsActions(QObject *parent = nullptr);

    int version() const { return m_version; }
    Q_INVOKABLE bool isOn(const QString &tool, int version = 0) const;
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void ask();
    Q_INVOKABLE void openApp();
    Q_INVOKABLE void toggleClipboard();
    Q_INVOKABLE void fileScreenshots();

    // The peek after filing `count` screenshots; with a `failure`, why none
    // could be filed.
    static Toast screenshotsToast(int count, const QString &failure = {});

signals:
    void versionChanged();

private:
    int m_version = 0;
};
