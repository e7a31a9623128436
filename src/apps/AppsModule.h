#pragma once

class Contributions;

// The applications pages: uninstall, updates, browser extensions, launch
// items, plug-ins and installer leftovers.
void registerApps(Contributions &contributions);
