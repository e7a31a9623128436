#pragma once

#include <QObject>
#include <QQmlEngine>
#include <optional>

// Keeps the sidebar column of the split view within the limits of its form:
// 78 pt when it shows icons only, 212–260 pt (times the text scale) otherwise.
// A width that already fits is kept; otherwise the column moves to the
// form's default width. The first move after the window opens is instant,
// later ones animate over 0.24 s when motion is allowed.
class SidebarWidthSync : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY animatedChanged)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY limitsChanged)
    Q_PROPERTY(double minimum READ minimum NOTIFY limitsChanged)
    Q_PROPERTY(double maximum READ maximum NOTIFY limitsChanged)
    Q_PROPERTY(double defaultWidth READ defaultWidth NOTIFY limitsChanged)
public:
    static constexpr int kAnimationMs = 240;

    // What one application decided.
    struct Move
    {
        double target = 0;
        bool animated = false;
        bool operator==(const Move &) const = default;
    };

    explicit SidebarWidthSync(QObject *parent = nullptr);

    bool compact() const { return m_compact; }
    void setCompact(bool value);
    bool animated() const { return m_animated; }
    void setAnimated(bool value);
    double textScale() const { return m_textScale; }
    void setTextScale(double value);

    double minimum() const;
    double maximum() const;
    double defaultWidth() const;

    // Applies the limits to a column that is `currentWidth` wide: none when
    // nothing has to move.
    std::optional<Move> apply(double currentWidth);

    // QML side: the new width, or -1 when the column stays;
    // lastMoveAnimated() tells whether to animate the move.
    Q_INVOKABLE double applyTo(double currentWidth);
    Q_INVOKABLE bool lastMoveAnimated() const { return m_lastMoveAnimated; }

signals:
    void compactChanged();
    void animatedChanged();
    void limitsChanged();

private:
    bool m_compact = false;
    bool m_animated = true;
    double m_textScale = 1.0;
    std::optional<bool> m_last; // the form last applied
    bool m_ready = false;       // a width has been applied once
    bool m_lastMoveAnimated = false;
};
