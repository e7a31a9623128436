/*
 * Builds the toolbox lists for QML anew on each read, filtered through Toolbox with the text in
 * m_search. No list is cached, so the search, the expanded setting and ChangeGuard only have to
 * lead to the one changed signal, after which bound properties are read again.
 */
#include "app/ToolboxModel.h"

#include "app/AppSettings.h"
#include "app/Toolbox.h"
#include "security/ChangeGuard.h"

#include <QVariantMap>

namespace {

QVariantList toolList(const QList<Page> &tools, const QString &search)
{
    QVariantList list;
    for (Page tool : tools) {
        if (!Toolbox::matches(tool, search))
            continue;
        list << QVariantMap{
            {QStringLiteral("id"), tool.rawValue()},
            {QStringLiteral("title"), tool.title()},
            {QStringLiteral("subtitle"), Toolbox::subtitle(tool)},
            {QStringLiteral("symbol"), tool.symbol()},
            {QStringLiteral("accent"), tool.accent()},
            {QStringLiteral("unread"), tool.unreadCount()},
            {QStringLiteral("matched"), Toolbox::matchedTerm(tool, search).value_or(QString())},
        };
    }
    return list;
}

} // namespace

ToolboxModel::ToolboxModel(QObject *parent)
    : QObject(parent)
{
    // setMoreExpanded emits nothing itself; a new value reaches QML through this observer, also
    // when other code changes the setting.
    AppSettings::toolboxMoreExpanded.onChanged(this, [this] { emit changed(); });
    connect(&ChangeGuard::shared(), &ChangeGuard::changed, this, &ToolboxModel::changed);
}

void ToolboxModel::setSearch(const QString &search)
{
    // Compares the raw text, so an added space still signals a change although the trimmed search
    // gives the same results.
    if (m_search == search)
        return;
    m_search = search;
    emit changed();
}

bool ToolboxModel::searching() const
{
    return !Toolbox::trimmedSearch(m_search).isEmpty();
}

QVariantList ToolboxModel::sections() const
{
    QVariantList list;
    for (const Toolbox::Section &section : Toolbox::sections()) {
        const QVariantList tools = toolList(section.tools, m_search);
        // A section without a matching tool is left out with its title; noMatch depends on this to
        // see an empty list.
        if (!tools.isEmpty())
            list << QVariantMap{{QStringLiteral("title"), section.title}, {QStringLiteral("tools"), tools}};
    }
    return list;
}

QVariantList ToolboxModel::moreTools() const
{
    return toolList(Toolbox::moreTools(), m_search);
}

int ToolboxModel::moreToolCount() const
{
    // Counts the whole group, not the matches, which is why the property can be CONSTANT.
    return int(Toolbox::moreTools().size());
}

bool ToolboxModel::moreExpanded()
{
    return AppSettings::toolboxMoreExpanded.get();
}

void ToolboxModel::setMoreExpanded(bool value)
{
    AppSettings::toolboxMoreExpanded.set(value);
}

int ToolboxModel::moreUnread()
{
    int total = 0;
    for (Page tool : Toolbox::moreTools())
        total += tool.unreadCount();
    return total;
}

bool ToolboxModel::noMatch() const
{
    // Without the searching test, an empty list alone would count as a failed search.
    return searching() && sections().isEmpty() && moreTools().isEmpty();
}

#include "moc_ToolboxModel.cpp"
