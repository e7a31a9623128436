#pragma once

class Contributions;

// The head guard's page and its service (stage 2, off in safe mode).
void registerHeadGuard(Contributions &contributions);
