#pragma once

#include <QObject>

// State of the browser-privacy page.
// The page's own work is added with its subsystem; until then it holds nothing.
class PrivacyModel : public QObject
{
    Q_OBJECT
public:
    explicit PrivacyModel(QObject *parent = nullptr);
};
