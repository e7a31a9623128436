#pragma once

class Contributions;

// System care: the power watch among the services and the maintenance tool.
void registerCare(Contributions &contributions);
