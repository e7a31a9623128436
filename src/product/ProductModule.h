#pragma once

class Contributions;

// The self-update among the services.
void registerProduct(Contributions &contributions);
