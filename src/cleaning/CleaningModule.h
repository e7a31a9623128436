#pragma once

class Contributions;

// The cleaning pages (caches and temporary files, chat files, caches by
// application, privacy) and the scheduled clean-up among the services.
void registerCleaning(Contributions &contributions);
