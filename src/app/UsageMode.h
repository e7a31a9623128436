#pragma once

#include <QObject>
#include <QQmlEngine>

// The way the user chose to use the application: simple (the essentials,
// larger text) or full. Stored as "simpleMode" (absent = false) together with
// the text scale "textScale" it brings: 1.15 for simple, 1.0 for full.
class UsageMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool simple READ simple NOTIFY simpleChanged)

public:
    explicit UsageMode(QObject *parent = nullptr);

    bool simple() const;
    // Writes both preferences at once.
    Q_INVOKABLE void choose(bool simple);

signals:
    void simpleChanged();
};
