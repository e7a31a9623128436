/*
 * Hands out one set of junk page hooks, shared across the program.
 */
#include "cleaning/JunkPageServices.h"

JunkPageServices &JunkPageServices::shared()
{
    static JunkPageServices services;
    return services;
}
