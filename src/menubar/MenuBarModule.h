#pragma once

class Contributions;

// The application's tray item among the services (behind the
// "menuBarEnabled" switch).
void registerMenuBar(Contributions &contributions);
