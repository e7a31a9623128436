#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantAnimation>
#include <memory>
#include <optional>

class HeadGuardOverlayWindow;
class QScreen;

// Covers every screen while the head guard asks: one window per screen,
// rebuilt on every show and on every change of the screens while shown,
// faded in and out over 0.3 s. It makes no decisions: the controller sets
// its dim, blur radius and message and asks it to show, hide or apply the
// message. Main thread only.
class HeadGuardOverlay : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFadeMs = 300;

    explicit HeadGuardOverlay(QObject *parent = nullptr);
    ~HeadGuardOverlay() override;

    double dim = 0.25;
    int blurRadius = 64;
    std::optional<QString> message;

    bool isShown() const { return m_shown; }
    void show();
    void hide();
    // Copies the message into every window and lays out its label.
    void applyMessage();
    // Copies dim and blur radius into every window and applies them.
    void applyLook();

    // The windows on screen (shown, or still fading out).
    QList<HeadGuardOverlayWindow *> windows() const;
    // The fade in or out; tests jump to its end.
    QVariantAnimation &fade() { return m_fade; }

private:
    void build();
    void screensChanged();

    bool m_shown = false;
    std::vector<std::unique_ptr<HeadGuardOverlayWindow>> m_windows;
    QVariantAnimation m_fade;
};
