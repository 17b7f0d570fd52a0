// Writes the image archive: "bmst.bin" with the counts and one data file
// "bmdt0.bin" holding every picture in image order (image n = item n),
// then the mask items they name. Identical masks are stored once.
#pragma once
#include <string>
#include <vector>

#include "tools/artwork/picture.h"

namespace art {

// False when a file could not be written.
bool writeArchive(const std::string& directory, const std::vector<Picture>& pictures);

}  // namespace art
