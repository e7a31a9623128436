#pragma once

class Contributions;

// The window's own parts: the file manager's menu page, and among the
// services notifications (a click opens a page, the uninstaller or the
// window), global shortcuts and usage events, and the application's own
// sections of the settings page.
void registerShell(Contributions &contributions);
