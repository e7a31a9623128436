#pragma once

class Contributions;

// The quick tools, the file workbench and window snapping in the toolbox,
// and the shortcuts tab of the settings page.
void registerTools(Contributions &contributions);
