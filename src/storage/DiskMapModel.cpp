#include "storage/DiskMapModel.h"

DiskMapModel::DiskMapModel(QObject *parent)
    : QObject(parent)
{
}
