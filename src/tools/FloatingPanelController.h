#pragma once

#include "foundation/Feedback.h"
#include "tools/ClipboardPanelModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRect>
#include <QTimer>
#include <cstdint>
#include <memory>

class ClipboardHistory;

// The clipboard panel's window: a frameless window over the other programs
// that takes the keyboard, made at the first show and kept; each show gives
// it new content (empty search, first row), each close drops it. It
// remembers the window that was active before it opened and gives the focus
// back to it after a paste or Escape.
class FloatingPanelController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the clipboard history")
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
public:
    explicit FloatingPanelController(ClipboardHistory &history, QObject *parent = nullptr);
    ~FloatingPanelController() override;

    void show(int width, int height);
    // Closes the panel when it is open; the focus goes nowhere.
    Q_INVOKABLE void close();
    void closeAndReactivate();
    bool isVisible() const;
    // After a paste: types the paste keys into the window used before 0.12 s
    // later, or, where keys cannot be typed, tells the user the entry is on
    // the clipboard.
    void autoPaste();

    QQuickWindow *window() const { return m_window; }
    ClipboardPanelModel *content() const { return m_content; }
    std::uint32_t previousWindow() const { return m_previousWindow; }
    // The paste keys are waiting for their moment.
    bool pastePending() const { return m_pasteDelay.isActive(); }

    // The panel's frame on a screen's available area: centred across, its
    // top 0.22 of the area's height below the area's top.
    static QRect frameFor(const QRect &available, const QSize &size);

signals:
    void visibleChanged();
    void feedback(const Feedback &feedback);

private:
    bool createWindow();
    bool isOwnWindow(std::uint32_t window) const;

    ClipboardHistory &m_history;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<ClipboardPanelModel> m_content;
    std::uint32_t m_previousWindow = 0;
    QTimer m_pasteDelay;
    bool m_windowEnglish = true;
};
