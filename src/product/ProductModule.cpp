/*
 * Registers the self-update service with the contributions it is given.
 */
#include "product/ProductModule.h"

#include "foundation/Contributions.h"
#include "product/UpdaterService.h"

void registerProduct(Contributions &contributions)
{
    contributions.addService<UpdaterService>(4, {});
}
