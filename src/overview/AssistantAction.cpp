/*
 * Builds button values and turns them into a map for the view. Both factories leave the fields
 * they don't set at their defaults, so whoever calls make adds the URL afterwards when the kind
 * needs one.
 */
#include "overview/AssistantAction.h"

#include "overview/AssistantPages.h"

AssistantAction AssistantAction::forPage(const QString &page, const AssistantPages *pages)
{
    AssistantAction action;
    action.kind = Kind::page;
    action.page = page;
    // Without a page list the raw name serves as the title and the symbol stays empty.
    action.title = pages ? pages->title(page) : page;
    action.symbol = pages ? pages->symbol(page) : QString();
    return action;
}

AssistantAction AssistantAction::make(Kind kind, const QString &title, const QString &symbol)
{
    AssistantAction action;
    action.kind = kind;
    action.title = title;
    action.symbol = symbol;
    return action;
}

QString AssistantAction::kindName(Kind kind)
{
    // With no default case, compilers can warn about a new kind that lacks a name here.
    switch (kind) {
    case Kind::page:
        return QStringLiteral("page");
    case Kind::scan:
        return QStringLiteral("scan");
    case Kind::release:
        return QStringLiteral("release");
    case Kind::eject:
        return QStringLiteral("eject");
    case Kind::feedback:
        return QStringLiteral("feedback");
    }
    return {};
}

QVariantMap AssistantAction::toVariant() const
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("symbol"), symbol},
            {QStringLiteral("kind"), kindName(kind)},
            {QStringLiteral("page"), page},
            {QStringLiteral("url"), url}};
}
