#pragma once

class Contributions;

// The window's own parts: the file manager's menu page, and among the
// services notifications (a click opens a page, the uninstaller or the
// window), global shortcuts and usage events.
void registerShell(Contributions &contributions);
