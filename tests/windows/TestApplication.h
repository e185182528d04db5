// One host application for the whole test program: the framework keeps the
// first one it finds, so every test of the program sets up this one.
#pragma once

#include "host/services/host_application.h"

namespace windowstest {

inline host::HostApplication& App() {
  static host::HostApplication* app = [] {
    auto* made = new host::HostApplication;
    made->Register();
    return made;
  }();
  return *app;
}

}  // namespace windowstest
