/*
 * Hands the launch step over to the shared BrandFont's prefetch.
 */
#include "design/BrandFontService.h"

#include "design/BrandFont.h"

QString BrandFontService::name() const
{
    return QStringLiteral("BrandFont");
}

void BrandFontService::start()
{
    BrandFont::shared()->prefetchAppFonts();
}
