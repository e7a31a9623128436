#pragma once

class Contributions;

// The brand font, installed among the services.
void registerDesign(Contributions &contributions);
