// The test programs that drive the workbench see the program's own tables
// and start-up steps, installed before any test as the program's entry does.
#include "app/application.h"

namespace {

const bool gInstalled = (SorvexInstallApplication(), true);

}  // namespace
