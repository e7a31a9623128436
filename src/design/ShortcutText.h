#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

// The text a menu shows for an action's shortcut, in the platform's own
// writing of keys (QKeySequence's native text).
class ShortcutText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static ShortcutText *shared();
    static ShortcutText *create(QQmlEngine *, QJSEngine *);

    // `shortcut` as an Action holds it: a key sequence, its portable text
    // ("Ctrl+K") or a standard key (its first binding here). Empty for none.
    Q_INVOKABLE static QString of(const QVariant &shortcut);

private:
    explicit ShortcutText(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
