#pragma once

namespace quillvane {

class TpmDevice;

// True when `device` names a TPM simulator (swtpm, or the reference
// simulator behind the mssim TCTI) rather than a chip: its key is only as
// safe as the simulator's state files, so the window says it is a try-out.
bool isSoftwareTpm(const TpmDevice& device);

} // namespace quillvane
