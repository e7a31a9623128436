#pragma once

class Contributions;

// The quick tools, the file workbench and window snapping in the toolbox.
void registerTools(Contributions &contributions);
