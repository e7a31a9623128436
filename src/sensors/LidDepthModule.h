#pragma once

class Contributions;

// The lid depth effect's service and page.
void registerLidDepth(Contributions &contributions);
