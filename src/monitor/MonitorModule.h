#pragma once

class Contributions;

// The status tool of the toolbox.
void registerMonitor(Contributions &contributions);
