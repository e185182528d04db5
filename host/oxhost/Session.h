// The steps of a run that go through the module: the host document with its
// stored objects, the module's document over the recording, the settings of
// the run, the offline calculation and the live sampling. The module is
// reached only through what it registered with the framework (its document
// class, persistence classes and message classes) and through the interfaces
// of public/OxaventPublic.h.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "host/oxhost/Calibrate.h"
#include "host/oxhost/CommandLine.h"
#include "host/oxhost/ModuleLibrary.h"
#include "host/oxhost/ResultTable.h"
#include "host/oxhost/Selection.h"
#include "host/services/ComPtr.h"
#include "host/services/HostDocument.h"
#include "host/services/HostDocumentFile.h"
#include "host/services/HostSubject.h"
#include "host/services/RecordingFile.h"
#include "platform/host/IPersistClassObject.h"
#include "platform/host/NUXCommands.h"
#include "platform/host/NUXFramework.h"
#include "platform/host/TarvikDocEvents.h"

struct IHostRegisteredObjects;

namespace oxhost {

// A step that failed; what() says which, naming the file it is about.
class SessionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Session {
 public:
  // The framework must be reachable (the module's registration reaches it).
  // The samples of file's blocks move into the host's recording as the
  // blocks are added.
  Session(ModuleLibrary& module, host::RecordingFile& file);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // Detaches the module's document and lets go of the host document.
  ~Session();

  // Opens a host document saved earlier: each stored object is recreated
  // through the persistence class registered for its class (CreateAndLoad)
  // and stored with the host document again. Throws host::HostDocumentFileError
  // naming the file and line of a bad object.
  void OpenHostDocument(const std::filesystem::path& path);
  // The same with the objects of a document file read already; name is the
  // file's name in messages.
  void OpenHostDocument(const std::vector<host::StoredObject>& objects, const std::string& name);
  // Writes the settings given on the command line into the host document as
  // the module's settings stream, over those stored already (or the module's
  // defaults), before the module's document reads them.
  void ApplySettings(const SettingsOptions& settings);
  // Creates the module's document for the recording through the document
  // class the module registered.
  void CreateModuleDocument();
  // "OxaventCalculate" over the selection; the result table read back.
  ResultTable Analyse(const Selection& selection);
  // Plays the block (default: the last) to the module's online sink, chunk
  // samples per channel at a time, after the blocks before it as recorded.
  // beforeStart runs once the blocks before it are in place, before the
  // module is asked to start.
  ResultTable Sample(int chunk, std::optional<int> block, const std::function<void()>& beforeStart = {});
  // Sends the module's document the automation message of that name; false
  // when the module has no such message or the document did not take it.
  bool SendModuleMessage(const std::wstring& name);
  // What the module registered with the framework.
  std::vector<host::ComPtr<IUnknown>> ClassObjects();
  IUnknown* ModuleDocument() const { return moduleDocument_.Get(); }
  // The id of host document event n (0 when the family has no class number).
  DWORD HostDocumentEvent(WORD n) { return ClassId(GUID_TarvikDocEvents, n); }
  // The framework id n of a family (0 when the family has no class number).
  DWORD FamilyId(const GUID& family, WORD n) { return ClassId(family, n); }
  // Runs the module's Run Calibration command as a user would, the last block
  // playing as the host's recording (the blocks before it as recorded
  // already): presses Start, lets the clock run as the recording plays, and
  // presses Stop when the recording ends first. Throws SessionError when the
  // command is disabled or the dialog closes before it starts.
  CalibrationReport Calibrate();  // Calibrate.cpp
  // Runs the module's Print Report command as the menu would and answers the
  // PDF the print service wrote. Throws SessionError when the command is
  // disabled or nothing was printed.
  std::string PrintReport();  // Report.cpp
  // The host document's file content, after event 0x80050005 let the module
  // store its objects.
  std::string SaveHostDocument();

  host::HostDocument& HostDocument() { return *document_.Get(); }

 private:
  template <class F>
  void ForEachClassObject(F&& visit);
  host::ComPtr<IPersistClassObject> PersistClass(DWORD classId);
  DWORD ClassId(const GUID& family, WORD number);
  // The module document's command n, refused with a SessionError naming `name`
  // when the document takes no commands or the command is disabled.
  struct EnabledCommand {
    host::ComPtr<INUXCommandHandler> handler;
    DWORD id = 0;
  };
  EnabledCommand ModuleCommand(WORD n, const char* name);
  ResultTable ReadResults();
  host::ComPtr<IMsgIdMessageClassObject> MessageClass(const std::wstring& name);
  void AddBlock(int block);
  // The file's comments of a block, into the recording's block.
  void AddComments(int fileBlock, int block);

  ModuleLibrary& module_;
  host::RecordingFile& file_;
  host::ComPtr<IHostRegisteredObjects> registered_;
  host::ComPtr<INUXIdRegistry> ids_;
  host::ComPtr<host::HostDocument> document_;
  host::ComPtr<host::HostSubject> subject_;
  host::ComPtr<IUnknown> moduleDocument_;  // its ICustomDocument
  host::ComPtr<IObserver> moduleObserver_;
};

}  // namespace oxhost
