#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <optional>

// One note of the journal: something the program did for the user that
// cannot be undone from the journal (a startup item turned off, a drive
// ejected, files filed away). Kept newest first under "pemmoJournal".
struct JournalEntry
{
    QUuid id = QUuid::createUuid();
    QDateTime date;
    QString title;               // the action in a few words, in the language of the moment
    QString detail;              // one line, may be empty
    QString symbol;              // the row's icon
    std::optional<QString> page; // the page its "Open" button shows

    // "page" is written only when present.
    QJsonObject toJson() const;
    // None unless "id", "date", "title", "detail" and "symbol" are there with
    // their types; a "page" of another type fails too.
    static std::optional<JournalEntry> fromJson(const QJsonObject &object);

    // Adds one note (callers pass the current moment) and announces the
    // write, from any thread. `page` is the raw name of a page.
    static void record(const QString &title, const QString &symbol, const QString &detail,
                       const std::optional<QString> &page, const QDateTime &date);

    friend bool operator==(const JournalEntry &a, const JournalEntry &b)
    {
        return a.id == b.id && a.date == b.date && a.title == b.title && a.detail == b.detail && a.symbol == b.symbol
               && a.page == b.page;
    }
};
