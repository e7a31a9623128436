#include "app/UsageMode.h"

#include "foundation/Defaults.h"

UsageMode::UsageMode(QObject *parent)
    : QObject(parent)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String("simpleMode"))
            emit simpleChanged();
    });
}

bool UsageMode::simple() const
{
    return Defaults::shared().boolOr(QStringLiteral("simpleMode"), false);
}

void UsageMode::choose(bool simple)
{
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("simpleMode"), simple);
    defaults.setValue(QStringLiteral("textScale"), simple ? 1.15 : 1.0);
}
