#pragma once

#include <QObject>

class QWindow;

// Announces every change of a window's exposure (shown, covered, minimised),
// which Qt tells only as an event. Lives as long as the window.
class WindowExposure : public QObject
{
    Q_OBJECT
public:
    explicit WindowExposure(QWindow &window);

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
