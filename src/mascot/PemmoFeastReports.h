#pragma once

#include "foundation/Feedback.h"

#include <QList>
#include <QObject>
#include <QUrl>

// Where fed meals and dropped applications leave the mascot: the
// application shows the toasts and opens the uninstaller. One shared
// instance on the GUI thread.
class PemmoFeastReports : public QObject
{
    Q_OBJECT
public:
    static PemmoFeastReports &shared();

signals:
    void feedback(const Feedback &feedback);
    void appsDropped(const QList<QUrl> &apps);
};
