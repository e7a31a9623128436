#pragma once

#include "app/Page.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The toolbox's tables: its titled sections, the "more tools" group, and each
// tool's subtitle and search words; and the rule that matches a tool to a search.
namespace Toolbox {

struct Section
{
    QString title; // in the current language
    QList<Page> tools;
};

// The sections in display order: "Check & Fix", then "Everyday Care".
QList<Section> sections();
// The eight tools of the collapsible "more tools" group, in order.
const QList<Page> &moreTools();

// The line under a tool's title, in the current language; empty for other pages.
QString subtitle(Page tool);
// Search words in both languages; none for other pages.
const QStringList &keywords(Page tool);

// The search trimmed of white space and line breaks; empty means no search.
QString trimmedSearch(const QString &search);
// The first of the tool's title, subtitle and keywords that holds the
// trimmed search (case-insensitive); none when none holds it, or when there
// is no search.
std::optional<QString> matchedTerm(Page tool, const QString &search);
// Whether the tool shows under this search: always without a search.
bool matches(Page tool, const QString &search);

} // namespace Toolbox
