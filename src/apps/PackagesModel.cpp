#include "apps/PackagesModel.h"

PackagesModel::PackagesModel(QObject *parent)
    : QObject(parent)
{
}
