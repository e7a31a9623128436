#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

// The shortcuts tab of the settings page: one recorder per quick action and
// the key held for window snapping. The trigger follows the user defaults
// while the page lives and is written at once. Main thread only.
class ShortcutsSettingsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    // { id, title } per action and { value, label } per trigger, in the
    // language of the moment they are read.
    Q_PROPERTY(QVariantList hotkeyActions READ hotkeyActions CONSTANT)
    Q_PROPERTY(QVariantList snapTriggers READ snapTriggers CONSTANT)
    Q_PROPERTY(QString snapTrigger READ snapTrigger NOTIFY changed)

public:
    explicit ShortcutsSettingsSection(QObject *parent = nullptr);

    QVariantList hotkeyActions() const;
    QVariantList snapTriggers() const;
    QString snapTrigger() const;

    // A raw value that names no trigger changes nothing.
    Q_INVOKABLE void setSnapTrigger(const QString &raw);

signals:
    void changed();
};
