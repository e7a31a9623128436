#pragma once

#include <QObject>

// State of the similar-photos page.
// The page's own work is added with its subsystem; until then it holds nothing.
class SimilarModel : public QObject
{
    Q_OBJECT
public:
    explicit SimilarModel(QObject *parent = nullptr);
};
