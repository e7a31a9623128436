#pragma once

class Contributions;

// What the photos module adds to the program: its pages (similar photos,
// Photos & Screenshots, photo privacy).
void registerPhotos(Contributions &contributions);
