// The persistence class of the settings: made when the library loads, it
// links itself into the class-object list that the registration hands to
// the framework.
#include "engine/PersistSettings.h"

namespace Oxavent {

namespace {
NUXPersistClass<PersistSettings> g_settingsClass;
}  // namespace

}  // namespace Oxavent
