#pragma once

#include "cleaning/JunkCategory.h"

#include <QList>
#include <QString>

// The display texts of the junk categories, both languages per category id:
// a scan's result keeps the ids, and its cards show the texts of the language
// chosen now, also after the language changes while the result is shown.
namespace JunkCategoryTexts {

// The category's title and subtitle in the current language; empty texts for
// an id with none of its own.
QString title(const QString &id);
QString subtitle(const QString &id);

// Sets the texts of each category with an id of the table to the current
// language's; true when any text changed. Categories of other ids keep theirs.
bool relabel(QList<JunkCategory> &categories);

} // namespace JunkCategoryTexts
