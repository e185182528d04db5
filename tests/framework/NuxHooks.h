// The stand-in framework as the module's tests reach it: the library the module
// loads through framework access, and its test hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/FrameworkAccess.h"
#include "framework/FrameworkServices.h"
#include "foundation/InterfacePtr.h"
#include "platform/win32/module.h"

namespace nuxtest {

// The framework library, reached the way the module reaches it.
inline HMODULE Library() {
  static HMODULE library = [] {
    GetIdRegistry();  // loads and registers the framework when it is not there yet
    return LoadLibraryW(L"Nux.dll");
  }();
  return library;
}

template <class F>
F* Hook(const char* name) {
  F* f = reinterpret_cast<F*>(GetProcAddress(Library(), name));
  if (!f) ADD_FAILURE() << "framework hook missing: " << name;
  return f;
}

inline void RefuseClassNumbers(int count) { Hook<void(int)>("NuxRefuseClassNumbers")(count); }
inline void ForceNextClassNumber(WORD n) { Hook<void(WORD)>("NuxForceNextClassNumber")(n); }
inline int ClassNumberRequests() { return Hook<int()>("NuxClassNumberRequests")(); }
inline int ObserverRecords() { return Hook<int()>("NuxObserverRecordCount")(); }
inline void SetInnerHandledCommand(DWORD id) { Hook<void(DWORD)>("NuxSetInnerHandledCommand")(id); }
inline void WithholdInnerObjects(bool withhold) { Hook<void(int)>("NuxWithholdInnerObjects")(withhold ? 1 : 0); }
// What the framework's inner objects and services were asked since the last call.
inline std::string TakeLog() {
  auto take = Hook<int(char*, int)>("NuxTakeLog");
  static char buffer[1 << 16];
  take(buffer, int(sizeof buffer));
  return buffer;
}

// A new message from the framework's builder.
inline ReleaseInterfacePtr<IMessage> MakeMessage(DWORD id, DWORD flags = 0, void* payload = nullptr) {
  ReleaseInterfacePtr<IMessage> message;
  INUXMessageBuilder* builder = GetMessageBuilder();
  EXPECT_NE(builder, nullptr);
  if (builder) builder->CreateMessage(id, flags, 0, 0, payload, message.Out());
  return message;
}

// The class number the registry gives a GUID (asks the registry directly).
inline WORD ClassNumberOf(const GUID& guid) {
  WORD n = 0;
  GetIdRegistry()->GetClassNumber(&guid, &n);
  return n;
}

}  // namespace nuxtest
