#include "installer/form.h"

namespace installer {

// The installation sequence: the second stage of a Next click whose details passed every check.
// Nothing on the machine has been changed before it starts.
void TForm1::RunInstallation() {}

}  // namespace installer
