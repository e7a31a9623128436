#pragma once

class Contributions;

// The security check tool and the watch for removed applications (behind
// the "watchUninstalls" switch, off in safe mode).
void registerSecurity(Contributions &contributions);
