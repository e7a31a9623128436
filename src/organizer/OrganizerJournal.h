#pragma once

#include "organizer/OrganizeBatch.h"

#include <QList>
#include <QString>
#include <optional>

// The organizer's journal: one JSON file holding every run ever made, oldest
// first, rewritten as a whole (atomically) before and after each file move so
// that an interrupted run can still be undone. Never trimmed.
class OrganizerJournal
{
public:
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
    QString m_path;
};
