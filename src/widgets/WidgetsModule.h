#pragma once

class Contributions;

// The desktop widgets: their service and their row of the settings page.
void registerWidgets(Contributions &contributions);
