#pragma once

class Contributions;

// The security check tool and the watch for removed applications (behind
// the "watchUninstalls" switch, off in safe mode) with its settings row.
void registerSecurity(Contributions &contributions);
