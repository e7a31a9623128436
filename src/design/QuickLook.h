#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

#include <QQuickWindow>

// The preview window that file lists open on a list of files: one file at a
// time, large, with paging through the list. One shared instance.
class QuickLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QList<QUrl> urls READ urls NOTIFY listChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QUrl currentUrl READ currentUrl NOTIFY indexChanged)
public:
    static QuickLook *shared();
    static QuickLook *create(QQmlEngine *engine, QJSEngine *);

    QList<QUrl> urls() const { return m_urls; }
    int index() const { return m_index; }
    void setIndex(int index);
    QUrl currentUrl() const { return itemAt(m_index); }

    // Opens the preview on `urls` at the first entry equal to `focus` (the
    // first file when there is none) and brings it to the front.
    Q_INVOKABLE void show(const QList<QUrl> &urls, const QUrl &focus);
    Q_INVOKABLE int count() const { return int(m_urls.size()); }
    // The file at a position; empty outside the list.
    Q_INVOKABLE QUrl itemAt(int position) const;

    QQuickWindow *window() const { return m_window; }

signals:
    void listChanged();
    void indexChanged();

private:
    explicit QuickLook(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    void openWindow();

    QList<QUrl> m_urls;
    int m_index = 0;
    QPointer<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};
