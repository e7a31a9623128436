#pragma once

#include <QRasterWindow>
#include <QString>
#include <optional>

class QScreen;

// One screen's cover of the head guard: a frameless window over the whole
// screen that never takes focus or input, black at alpha max(dim, 0.01),
// with the message centred in white (several lines when it has line breaks)
// and blur of what lies behind where the window manager offers it.
class HeadGuardOverlayWindow : public QRasterWindow
{
    Q_OBJECT
public:
    explicit HeadGuardOverlayWindow(QScreen *screen);

    double dim = 0.25;
    int blurRadius = 64;
    std::optional<QString> message;

    // The black layer's alpha: max(dim, 0.01).
    double dimAlpha() const;
    void applyDim();
    // Whether the window manager took the blur (false: dim only).
    bool applyBlur(int radius);
    // The label's text, empty (and the label hidden) without a message.
    void layoutLabel();
    QString labelText() const { return m_label; }
    bool labelVisible() const { return !m_label.isEmpty(); }

    // Draws the cover into `painter` over `size` (the window's own painting,
    // and pictures of it).
    void render(QPainter &painter, QSize size) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};
