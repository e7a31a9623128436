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

// The notes a scan gives items for a reason of its own, whatever category
// they are in.
enum class Note {
    incomplete, // the measurement did not finish
    offline,    // holds offline web content
    running,    // the owning application runs
    needsAdmin, // removing it needs an administrator
    suspected,  // a leftover inferred from its name only
};
QString note(Note note);

// Sets the texts of each category with an id of the table, and the notes of
// its items that are one of the notes above, to the current language's; true
// when any text changed. Other texts stay as they are.
bool relabel(QList<JunkCategory> &categories);

} // namespace JunkCategoryTexts
