#pragma once

#include "organizer/OrganizeBatch.h"

#include <QList>
#include <QString>
#include <optional>
#include <span>

// The organizer's journal: one JSON file holding every run ever made, oldest
// first, rewritten as a whole (atomically) before and after each file move so
// that an interrupted run can still be undone. Never trimmed.
class OrganizerJournal
{
public:
    class RunWriter;

    explicit OrganizerJournal(QString path)
        : m_path(std::move(path))
    {
    }

    // "Organizer/history.json" in the program's data folder.
    static OrganizerJournal standard();

    QString path() const { return m_path; }

    // The runs; empty when no file is there. None, with the failure in
    // `error`, when the file cannot be read or any record in it is bad.
    std::optional<QList<OrganizeBatch>> load(QString &error) const;
    // Writes the whole history: its folder is made private (0700) when
    // missing, the file replaced in one step. False with the failure.
    bool save(const QList<OrganizeBatch> &history, QString &error) const;

private:
    // Makes the folder when missing and replaces the file with `pieces`, one
    // after the other.
    bool write(std::span<const QByteArrayView> pieces, QString &error) const;

    QString m_path;
};

// Saves a history in which one run changes while the others stay as they
// are, as while a run is applied or taken back, and writes the same bytes as
// `OrganizerJournal::save` of the whole history would: the other runs are
// encoded once, and of the changing run only the moves that differ from its
// last save.
class OrganizerJournal::RunWriter
{
public:
    // `history` as it stands, and the index of the run that will change.
    RunWriter(OrganizerJournal journal, const QList<OrganizeBatch> &history, qsizetype running);

    // Writes the history with `batch` in the running run's place. False with
    // the failure.
    bool save(const OrganizeBatch &batch, QString &error);

private:
    OrganizerJournal m_journal;
    QByteArray m_before; // "[" and the runs before the changing one, each followed by ","
    QByteArray m_after;  // the runs after it, each preceded by ",", and "]"
    // The changing run as last encoded: its own fields, the text around its
    // moves, and each move with its text.
    std::optional<OrganizeBatch> m_fields; // without moves
    QByteArray m_head;
    QByteArray m_tail;
    QList<OrganizeMove> m_moves;
    QList<QByteArray> m_encoded;
};
