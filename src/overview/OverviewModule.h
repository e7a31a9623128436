#pragma once

class Contributions;

// The overview module's pages and services: the weekly report and its
// Monday digest.
void registerOverview(Contributions &contributions);
