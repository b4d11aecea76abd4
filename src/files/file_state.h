#pragma once

namespace okb {

// Host-side state of the file layer: what stands behind the file control blocks on the host.
struct FileState {};

}  // namespace okb
