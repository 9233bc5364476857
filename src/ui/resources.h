#pragma once

namespace tle {

// Registers the pictures and the help document that live in the library's resources; a static
// library's resources are only found after this.
void InitResources();

}  // namespace tle
