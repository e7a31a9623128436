#include "design/TextScale.h"

#include "foundation/Defaults.h"

#include <cmath>

TextScale::TextScale(QObject *parent)
    : QObject(parent)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String("textScale"))
            emit changed();
    });
}

TextScale *TextScale::shared()
{
    static TextScale *scale = new TextScale;
    return scale;
}

TextScale *TextScale::create(QQmlEngine *, QJSEngine *)
{
    TextScale *scale = shared();
    QJSEngine::setObjectOwnership(scale, QJSEngine::CppOwnership);
    return scale;
}

double TextScale::current()
{
    const double value = Defaults::shared().doubleOr(QStringLiteral("textScale"), 0.0);
    if (std::isnan(value) || value < 1.0)
        return 1.0;
    if (value > 1.4)
        return 1.4;
    return value;
}
