#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// One table from the symbol names the views use ("trash", "sparkles",
// "exclamationmark.triangle.fill") to the icon images shipped with the
// application. A name missing from the table falls back to its nearest
// shorter name ("trash.circle" -> "trash"), then to a plain circle, so every
// name draws something.
class Symbols : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Symbols *shared();
    static Symbols *create(QQmlEngine *, QJSEngine *);

    // The icon file's base name for a symbol name; empty only for an exact miss.
    static QString exactFile(const QString &symbol);
    static QString fileFor(const QString &symbol);
    // The resource path of the icon ("qrc:/Vesk/Design/icons/trash3.svg").
    Q_INVOKABLE static QString source(const QString &symbol);
    static QString resourcePath(const QString &symbol);
    static QStringList knownSymbols();

private:
    explicit Symbols(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
