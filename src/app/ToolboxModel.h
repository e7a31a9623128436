#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// What the toolbox overview shows for its search: the sections with their
// matching tools, the "more tools" group, its folded state (kept in
// "toolboxMoreExpanded") and unread total, and whether nothing matched. A
// tool is a map of id, title, subtitle, symbol, accent, unread and matched
// (the term the search found, empty without a search).
class ToolboxModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QVariantList moreTools READ moreTools NOTIFY changed)
    Q_PROPERTY(int moreToolCount READ moreToolCount CONSTANT)
    Q_PROPERTY(bool moreExpanded READ moreExpanded WRITE setMoreExpanded NOTIFY changed)
    Q_PROPERTY(bool moreShownExpanded READ moreShownExpanded NOTIFY changed)
    Q_PROPERTY(int moreUnread READ moreUnread NOTIFY changed)
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY changed)
public:
    explicit ToolboxModel(QObject *parent = nullptr);

    QString search() const { return m_search; }
    void setSearch(const QString &search);
    bool searching() const;

    QVariantList sections() const;
    QVariantList moreTools() const;
    int moreToolCount() const;
    static bool moreExpanded();
    static void setMoreExpanded(bool value);
    // Expanded while searching, whatever the setting says.
    bool moreShownExpanded() const { return searching() || moreExpanded(); }
    // Unread alerts of the group's tools, whatever the search.
    static int moreUnread();
    bool noMatch() const;

    Q_INVOKABLE void toggleMore() { setMoreExpanded(!moreExpanded()); }

signals:
    void changed();

private:
    QString m_search;
};
