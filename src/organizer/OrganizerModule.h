#pragma once

class Contributions;

// The Desktop Vesk page and the screenshot filer's place in the launch order.
void registerOrganizer(Contributions &contributions);
