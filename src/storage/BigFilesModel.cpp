#include "storage/BigFilesModel.h"

BigFilesModel::BigFilesModel(QObject *parent)
    : QObject(parent)
{
}
