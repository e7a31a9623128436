#include "security/ChangeGuard.h"

int ChangeGuard::unseenEventCount()
{
    return 0;
}
