#pragma once

class Contributions;

// The mascot: its work rhythm among the services.
void registerMascot(Contributions &contributions);
