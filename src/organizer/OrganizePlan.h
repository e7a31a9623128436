#pragma once

#include "organizer/OrganizeCategory.h"
#include "organizer/OrganizeFingerprint.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One planned move of a loose file into its category folder.
struct OrganizeMove
{
    QUuid id = QUuid::createUuid();
    QString source;      // where the file lies now
    QString destination; // root / organized folder / category title / name
    OrganizeFingerprint fingerprint;
    OrganizeCategory::Category category = OrganizeCategory::other;
    bool oldInstaller = false; // an installer at least 30 days old
    bool selected = true;
    QString status = QStringLiteral("pending");
    std::optional<QString> issue;
};

// The preview of one organizer run: the moves in the order the entries were
// examined, and how many entries did not become a move.
struct OrganizePlan
{
    QString root;
    QList<OrganizeMove> moves;
    int skipped = 0;
};
