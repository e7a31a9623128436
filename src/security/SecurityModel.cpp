#include "security/SecurityModel.h"

SecurityModel::SecurityModel(QObject *parent)
    : QObject(parent)
{
}
