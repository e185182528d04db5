// One host application for the whole test program: the framework keeps the
// first one it finds, so every test file uses this one.
#pragma once

#include "host/services/host_application.h"

inline host::HostApplication& TestHostApplication() {
  static host::HostApplication* app = [] {
    auto* made = new host::HostApplication;
    made->Register();
    return made;
  }();
  return *app;
}
