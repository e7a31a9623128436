#include "photos/SimilarModel.h"

SimilarModel::SimilarModel(QObject *parent)
    : QObject(parent)
{
}
