#pragma once

class Contributions;

// The mascot: its work rhythm among the services and its tab of the settings page.
void registerMascot(Contributions &contributions);
