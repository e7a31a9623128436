#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// File helpers the file rows use: showing an item in the file manager, and
// the short forms of a path.
class Files : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Files *shared();
    static Files *create(QQmlEngine *, QJSEngine *);

    // Shows exactly this file or folder in the file manager; reports nothing.
    Q_INVOKABLE static void reveal(const QUrl &url);
    // The same for a path as it is (no URL parsing of '%', '#' or '?').
    Q_INVOKABLE static void revealPath(const QString &path);
    // The path with the user's home folder written as "~" at its start, and
    // its last component, as labels: a line break in a name shows as "⏎"
    // (oneLineName), so neither is for use as a path.
    Q_INVOKABLE static QString tildePath(const QString &path);
    Q_INVOKABLE static QString lastComponent(const QString &path);
    Q_INVOKABLE static QString pathOf(const QUrl &url) { return url.toLocalFile(); }
    // The file URL of a path as it is: '#', '?' and '%' in a name are
    // escaped, where "file://" + path would read them as URL syntax.
    Q_INVOKABLE static QUrl urlOf(const QString &path) { return QUrl::fromLocalFile(path); }

private:
    explicit Files(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
