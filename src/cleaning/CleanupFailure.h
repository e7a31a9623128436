#pragma once

#include <QString>
#include <QUuid>

// One line of the junk page's failure list after a clean-up.
struct CleanupFailure
{
    QUuid id = QUuid::createUuid();
    QString url; // path of the item that could not be removed
    QString reason;
};
