#pragma once

#include "foundation/CleanRecord.h"
#include "overview/JournalEntry.h"

#include <QList>
#include <QString>
#include <variant>

// One line of the journal: a clean-up or a note.
class TimelineItem
{
public:
    TimelineItem(CleanRecord record) : m_value(std::move(record)) {}
    TimelineItem(JournalEntry note) : m_value(std::move(note)) {}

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

// The journal notes store ("pemmoJournal", newest first, at most 300) and the
// timeline of notes and clean records. Callable from any thread; every write
// and every removal announces through CleanHistory::historyChanged.
//
// A stored value that cannot be read loads as no notes and is copied aside
// ("pemmoJournal.unreadable", then ".2", ...) before the next note replaces it.
namespace Journal {

inline constexpr int capacity = 300;
extern const QString key;      // "pemmoJournal"
extern const QString asideKey; // "pemmoJournal.unreadable"

QList<JournalEntry> load();
// Records and notes newest first; at equal dates records come before notes,
// each in its store's order.
QList<TimelineItem> timeline(const QList<CleanRecord> &records, const QList<JournalEntry> &notes);
// Deletes one store (after any write in progress) and announces.
void removeStore(const QString &storeKey);
// Deletes the clean history and the notes, announcing each; files in the
// Trash stay where they are.
void clearAll();

// Puts `entry` first, keeps 300, saves and announces; one writer at a time.
void add(const JournalEntry &entry);

} // namespace Journal
