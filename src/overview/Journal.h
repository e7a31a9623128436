#pragma once

#include "foundation/CleanRecord.h"
#include "foundation/JournalNotes.h"

#include <QList>
#include <QString>
#include <variant>

// One line of the journal: a clean-up or a note.
class TimelineItem
{
public:
    TimelineItem(CleanRecord record)
        : m_value(std::move(record))
    {
    }
    TimelineItem(JournalEntry note)
        : m_value(std::move(note))
    {
    }

    bool isClean() const { return std::holds_alternative<CleanRecord>(m_value); }
    bool isNote() const { return !isClean(); }
    // Only for the matching kind.
    const CleanRecord &record() const { return std::get<CleanRecord>(m_value); }
    const JournalEntry &note() const { return std::get<JournalEntry>(m_value); }

    QUuid id() const;
    QDateTime date() const;
    QString title() const;

private:
    std::variant<CleanRecord, JournalEntry> m_value;
};

// The timeline of notes and clean records, and the removal of both stores.
// The notes store itself (Journal::load, Journal::add) is in the foundation,
// so that any feature can leave a note. Every removal announces through
// CleanHistory::historyChanged.
namespace Journal {

// Records and notes newest first; at equal dates records come before notes,
// each in its store's order.
QList<TimelineItem> timeline(const QList<CleanRecord> &records, const QList<JournalEntry> &notes);
// Deletes one store (after any write in progress) and announces.
void removeStore(const QString &storeKey);
// Deletes the clean history and the notes, announcing each; files in the
// Trash stay where they are.
void clearAll();

} // namespace Journal
