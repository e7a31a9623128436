#pragma once

class Contributions;

// The cleaning pages (caches and temporary files, chat files, caches by
// application, privacy), the scheduled clean-up among the services, and the
// cleaning sections of the settings page.
void registerCleaning(Contributions &contributions);
