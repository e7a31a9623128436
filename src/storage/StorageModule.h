#pragma once

class Contributions;

// The storage pages (space map, large files and duplicates, space growth,
// system data), the daily space record and the external drives watch.
void registerStorage(Contributions &contributions);
