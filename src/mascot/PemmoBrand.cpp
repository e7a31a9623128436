/*
 * Gives QML one shared brand object, whose picture is loaded from the resources on first use and
 * kept; without a picture the address is empty.
 */
#include "mascot/PemmoBrand.h"

namespace {

const QString kResource = QStringLiteral(":/BrandMascot.png");

} // namespace

PemmoBrand *PemmoBrand::create(QQmlEngine *, QJSEngine *)
{
    static PemmoBrand *brand = new PemmoBrand;
    // Later calls return the same object, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(brand, QJSEngine::CppOwnership);
    return brand;
}

const QImage &PemmoBrand::brandImage()
{
    static const QImage image(kResource);
    return image;
}

QUrl PemmoBrand::source()
{
    return available() ? QUrl(QStringLiteral("qrc") + kResource) : QUrl();
}

#include "moc_PemmoBrand.cpp"
