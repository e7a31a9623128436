#pragma once

class Contributions;

// What the modules not built yet will add, holding their places: the
// toolbox's text for their tools, and their services in the launch order
// (each starts and stops doing nothing). A module that arrives takes its
// lines from here into its own registration.
void registerPlanned(Contributions &contributions);
