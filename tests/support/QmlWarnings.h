#pragma once

#include <QStringList>

// Collects QML warnings and errors (and any qWarning/qCritical) while it lives,
// so a test can fail when a view complains.
class QmlWarnings
{
public:
    QmlWarnings();
    ~QmlWarnings();
    QStringList messages() const;
    void clear();
};
