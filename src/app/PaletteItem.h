#pragma once

#include <QString>
#include <functional>

// One entry of the quick search: an action, a page or a quick tool. All fields
// are set at creation; `keywords` holds the entry's search text, not the
// extra words it was given.
struct PaletteItem
{
    PaletteItem(QString id, QString title, QString subtitle, QString symbol, const QString &extraWords,
                std::function<void()> run);

    // The lowercase text the quick search matches against: the title, the
    // subtitle, the title's pinyin without tone marks run together and as
    // initials (one letter per syllable), and the extra words, in this order.
    static QString searchText(const QString &title, const QString &subtitle, const QString &extraWords);

    QString id;
    QString title;
    QString subtitle;
    QString symbol;
    QString keywords;
    std::function<void()> run;
};
