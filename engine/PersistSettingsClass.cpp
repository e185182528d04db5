// The settings' persistence class object, made as the library loads.
#include "engine/PersistSettings.h"
#include "framework/FrameworkIds.h"
#include "framework/PersistClass.h"

namespace Oxavent {

namespace {
NUXPersistClass<PersistSettings, &DocObjIdClass<1>::Get> g_settingsClass("struct");
}  // namespace

}  // namespace Oxavent
