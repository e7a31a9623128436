#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>

// The page catalogue as views see it (`Pages` in QML): identifiers, titles,
// symbols, palette slots, sections and unread counts. `titles` is announced
// again when the language changes; `revision` grows when the language or
// simple mode changes, so bindings that read it re-evaluate.
class PageCatalogue : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Pages)
    QML_SINGLETON
    Q_PROPERTY(QStringList all READ all CONSTANT)
    Q_PROPERTY(QStringList sections READ sections CONSTANT)
    // Every page's title by identifier, in the current language.
    Q_PROPERTY(QVariantMap titles READ titles NOTIFY titlesChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    static PageCatalogue *shared();
    static PageCatalogue *create(QQmlEngine *, QJSEngine *);

    QStringList all() const;
    QStringList sections() const;
    QVariantMap titles() const;
    int revision() const { return m_revision; }

    Q_INVOKABLE bool isPage(const QString &id) const;
    // The page an outside identifier opens ("" for none); earlier identifiers too.
    Q_INVOKABLE QString fromLegacyID(const QString &id) const;
    Q_INVOKABLE QString title(const QString &id) const;
    Q_INVOKABLE QString symbol(const QString &id) const;
    Q_INVOKABLE QString accent(const QString &id) const;
    Q_INVOKABLE bool isSection(const QString &id) const;
    Q_INVOKABLE QString section(const QString &id) const;
    Q_INVOKABLE QStringList children(const QString &id) const;
    Q_INVOKABLE QStringList visibleChildren(const QString &id, const QString &keep = QString()) const;
    Q_INVOKABLE int unreadCount(const QString &id) const;
    // The address of the view its module contributed for the page; empty
    // when no module builds it (the window shows a placeholder).
    Q_INVOKABLE QString view(const QString &id) const;

signals:
    void titlesChanged();
    void revisionChanged();

private:
    explicit PageCatalogue(QObject *parent = nullptr);
    int m_revision = 0;
};
