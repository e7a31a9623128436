#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStringList>
#include <QVariantMap>

class Updater;
class WindowState;

// The About window: one window, made on the first show and kept (closing it
// only hides it), with the icon, name and version, the update state and the
// release notes, four actions and links to the product web site. Its texts
// and actions live here; AboutWindow.qml lays them out. `AboutPanel` in QML.
class AboutPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    Q_PROPERTY(QString buildText READ buildText CONSTANT)
    // "checking", "available", "upToDate" or "" (no badge).
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(QString notesHeading READ notesHeading NOTIFY changed)
    Q_PROPERTY(QStringList notes READ notes NOTIFY changed)
    Q_PROPERTY(QStringList visibleNotes READ visibleNotes NOTIFY changed)
    Q_PROPERTY(bool showAllNotes READ showAllNotes WRITE setShowAllNotes NOTIFY changed)
    // The See All / Less button's title; empty when the notes need none.
    Q_PROPERTY(QString notesToggleTitle READ notesToggleTitle NOTIFY changed)
    Q_PROPERTY(QString updateTitle READ updateTitle NOTIFY changed)
    Q_PROPERTY(QString updateSymbol READ updateSymbol NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(QString shareTitle READ shareTitle NOTIFY changed)
    Q_PROPERTY(QString shareSymbol READ shareSymbol NOTIFY changed)
    Q_PROPERTY(QString rightsLine READ rightsLine NOTIFY changed)
public:
    // Tests build their own; the program uses shared().
    AboutPanel(Updater &updater, WindowState &windowState, QVariantMap bundleInfo, QObject *parent = nullptr);

    static AboutPanel &shared();
    static AboutPanel *create(QQmlEngine *engine, QJSEngine *);

    // The product web site's base address (a build-time constant).
    static QString websiteAddress();
    // The notes text split at line feeds, each piece trimmed, empty ones dropped.
    static QStringList releaseNotes(const QString &text);

    QString windowTitle() const;
    QString versionText() const;
    QString buildText() const;
    QString badge() const;
    QString badgeText() const;
    QString notesHeading() const;
    QStringList notes() const;
    QStringList visibleNotes() const;
    bool showAllNotes() const { return m_showAllNotes; }
    void setShowAllNotes(bool value);
    QString notesToggleTitle() const;
    QString updateTitle() const;
    QString updateSymbol() const;
    bool copied() const { return m_copied; }
    QString shareTitle() const;
    QString shareSymbol() const;
    QString rightsLine() const;

    // Brings the About window forward, making it on the first call. Needs the
    // engine the panel was created for (QML's `AboutPanel`).
    Q_INVOKABLE void show();
    QQuickWindow *window() const { return m_window; }
    // Opens the product web site at `path` ("" for its home, "/#faq", …).
    Q_INVOKABLE void openWebsite(const QString &path) const;
    Q_INVOKABLE void toggleNotes() { setShowAllNotes(!m_showAllNotes); }
    // The update button: shows the update sheet when an update is known,
    // otherwise checks again.
    Q_INVOKABLE void update();
    Q_INVOKABLE void feedback();
    // Puts the share sentence and the web address on the clipboard; the
    // button reads "Link Copied" for two seconds.
    Q_INVOKABLE void share();

signals:
    void changed();

private:
    void setEngine(QQmlEngine *engine);
    void appeared();
    void setCopied(bool value);
    bool hasManifest() const;

    Updater &m_updater;
    WindowState &m_windowState;
    QVariantMap m_bundleInfo;
    bool m_showAllNotes = false;
    bool m_copied = false;
    QPointer<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};
