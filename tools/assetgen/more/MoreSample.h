#pragma once
// A sample cross-promotion catalogue with its images, for the demo script and the end-to-end
// tests: two catalogues (one per scene layout) of 14 made-up games with every decoration image.
// Image addresses in the catalogues start with "@BASE@", which whoever serves the folder replaces
// by its own address.

#include "Manifest.h"

namespace assetgen {

// Everything of the sample, named relative to the sample folder.
Manifest buildMoreSampleManifest();

}  // namespace assetgen
