/*
 * At quit, cleans up through the shared capture studio.
 */
#include "capture/CaptureStudioService.h"

#include "capture/CaptureStudio.h"

void CaptureStudioService::stop()
{
    CaptureStudio::shared().removeTemporaryExports();
}
