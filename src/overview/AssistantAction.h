#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

class AssistantPages;

// One button under an assistant's reply: its title (in the language of the
// moment it was made), its symbol and what it does. A page travels by its
// raw name; an eject carries the volume's URL.
struct AssistantAction
{
    enum class Kind { page, scan, release, eject, feedback };

    QString title;
    QString symbol;
    Kind kind = Kind::page;
    QString page; // kind page
    QUrl url;     // kind eject

    bool operator==(const AssistantAction &) const = default;

    // The standard button of a page: the page's own title and symbol.
    static AssistantAction forPage(const QString &page, const AssistantPages *pages);
    static AssistantAction make(Kind kind, const QString &title, const QString &symbol);

    static QString kindName(Kind kind);
    // For the view: title, symbol, kind, page and url.
    QVariantMap toVariant() const;
};
