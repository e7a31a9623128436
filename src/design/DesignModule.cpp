#include "design/DesignModule.h"

#include "design/BrandFontService.h"
#include "foundation/Contributions.h"

void registerDesign(Contributions &contributions)
{
    contributions.addService<BrandFontService>(2, {});
}
