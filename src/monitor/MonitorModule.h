#pragma once

class Contributions;

// The status tool of the toolbox and the menu bar group of the settings page.
void registerMonitor(Contributions &contributions);
