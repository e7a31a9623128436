#pragma once

#include <QObject>
#include <QQmlEngine>
#include <optional>

// The trackpad ticks. One process-wide "last haptic" time keeps them at least
// 0.08 s apart: a tap within that time of the previous haptic stays silent.
class Haptics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr qint64 kSpacingMs = 80;

    static Haptics *shared();
    static Haptics *create(QQmlEngine *, QJSEngine *);

    // A light tick (page changes and the like); answers whether it played.
    Q_INVOKABLE bool tap();
    // The level-change pattern; always plays and stamps the time.
    Q_INVOKABLE void levelChange();

    // Back to "never" (for tests).
    void reset() { m_last.reset(); }

private:
    explicit Haptics(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    std::optional<qint64> m_last; // monotonic ms; none: the distant past
};
