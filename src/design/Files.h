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
    // A tooltip's text that shows `text` as written. Qt's tooltips read a
    // text that looks like markup as markup, and names from outside (a
    // file's, a program's, a track's) may look so: "<b>x</b> <img src=…>"
    // would show in bold with the named picture loaded. Such a text is
    // escaped; any other comes back as it is.
    Q_INVOKABLE static QString asWritten(const QString &text);

private:
    explicit Files(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
