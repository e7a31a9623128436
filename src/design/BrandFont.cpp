/*
 * Chooses the family for brand text and caches whether both cuts exist. The first request in the
 * Chinese interface, or the prefetch at launch, fills the cache; a finished download request
 * clears it and signals, so bindings ask again.
 */
#include "design/BrandFont.h"

#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "platform/desktop/FontDownloads.h"

#include <QFont>
#include <QFontDatabase>
#include <QMetaObject>
#include <QPointer>

BrandFont::BrandFont(QObject *parent)
    : QObject(parent)
    , m_lookup([](const QString &face) { return QFontDatabase::families().contains(face); })
{
}

BrandFont *BrandFont::shared()
{
    static BrandFont *font = new BrandFont;
    return font;
}

BrandFont *BrandFont::create(QQmlEngine *, QJSEngine *)
{
    BrandFont *font = shared();
    // Without this the QML engine could delete the instance that C++ callers share.
    QJSEngine::setObjectOwnership(font, QJSEngine::CppOwnership);
    return font;
}

void BrandFont::lookUp()
{
    // The bold cut first, then the regular one; both must exist.
    const bool bold = m_lookup(QString::fromLatin1(kBoldFace));
    const bool regular = bold && m_lookup(QString::fromLatin1(kRegularFace));
    m_availability = (bold && regular) ? Availability::Available : Availability::Unavailable;
}

QString BrandFont::family(int weight)
{
    // Returns before the lookup, so English text never costs a search of the font catalogue.
    if (Lang::isEnglish())
        return {};
    if (m_availability == Availability::Unknown)
        lookUp();
    if (m_availability != Availability::Available)
        return {};
    // Medium (500) still takes the regular cut; 600 and above take the bold one.
    const bool light = weight <= QFont::Medium;
    return QString::fromLatin1(light ? kRegularFace : kBoldFace);
}

void BrandFont::prefetchAppFonts()
{
    if (m_availability == Availability::Unknown)
        lookUp();
    if (m_availability == Availability::Available)
        return;
    if (!CoreSettings::networkFeatures.get())
        return;
    // The request may outlive this object, hence the guarded pointer; the queued call moves the
    // reset to the object's own thread.
    QPointer<BrandFont> self(this);
    platform::requestFontDownload({QString::fromLatin1(kRegularFace), QString::fromLatin1(kBoldFace)}, [self] {
        // Matching finished: look the faces up again at the next brand text.
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->resetAvailability();
            },
            Qt::QueuedConnection);
    });
}

void BrandFont::setFaceLookup(std::function<bool(const QString &)> lookup)
{
    m_lookup = std::move(lookup);
    m_availability = Availability::Unknown;
}

void BrandFont::resetAvailability()
{
    m_availability = Availability::Unknown;
    // Raised before the signal, so bindings that re-evaluate read the new number.
    ++m_revision;
    emit changed();
}

#include "moc_BrandFont.cpp"
