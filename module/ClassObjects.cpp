// The module's class-object list: the persistence class of the settings, made
// as the library loads (it fetches its class id, which may load the framework).
#include "engine/PersistSettings.h"
#include "framework/LinkedClassObject.h"

namespace Oxavent {
namespace {
WYK::ListedClassObject<NUXPersistClass<PersistSettings>> g_persistSettingsClass;
}  // namespace
}  // namespace Oxavent
