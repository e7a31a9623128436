/*
 * Clamps the stored text-size factor on each read and passes changes of the setting on as
 * changed().
 */
#include "design/TextScale.h"

#include "design/DesignSettings.h"

#include <cmath>

TextScale::TextScale(QObject *parent)
    : QObject(parent)
{
    DesignSettings::textScale.onChanged(this, [this] { emit changed(); });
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
    const double value = DesignSettings::textScale.get();
    // NaN compares false with everything, so without its own test it would slip past both limits.
    if (std::isnan(value) || value < 1.0)
        return 1.0;
    if (value > 1.4)
        return 1.4;
    return value;
}

#include "moc_TextScale.cpp"
