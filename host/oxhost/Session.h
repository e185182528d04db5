// The steps of a run that go through the module's document: opening and
// saving the host document, handing the module its settings, the offline
// calculation and the live sampling. Each step is a seam of its own, so that
// the run reads the same once they are filled in; until the module's
// document and the host document exist, each one throws NotAvailable and the
// run fails with that message. None of them makes up a result.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "host/oxhost/CommandLine.h"
#include "host/oxhost/ModuleLibrary.h"
#include "host/oxhost/ResultTable.h"
#include "host/oxhost/Selection.h"
#include "host/services/RecordingFile.h"

namespace oxhost {

// A step the program cannot take yet.
class NotAvailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One run: the module, the recording and, once it exists, the host document
// with the module's document in it.
class Session {
 public:
  Session(ModuleLibrary& module, const host::RecordingFile& file);

  // Opens a host document saved earlier over the recording; the stored
  // objects are recreated through the persistence classes the module
  // registered.
  void OpenHostDocument(const std::filesystem::path& path);
  // Creates the module's document for the recording (through the document
  // class the module registered), after the host document's stored settings
  // are in place.
  void CreateModuleDocument();
  // Writes the settings given on the command line into the host document as
  // the module's settings stream, before the module's document reads it: the
  // stored settings object (or a new one from the module's persistence class)
  // is saved, read with ReadSettingsStream, changed with
  // ApplySettingsOptions, written with WriteSettingsStream and loaded back
  // through CreateAndLoad under the settings' key.
  void ApplySettings(const SettingsOptions& settings);
  // "OxaventCalculate" over the selection; the result table read back
  // through the module's published interfaces.
  ResultTable Analyse(const Selection& selection);
  // Plays every block to the module's online sink, chunk samples per channel
  // at a time; the result table read back as above.
  ResultTable Sample(int chunk);
  // The host document's file content, after event 0x80050005 let the module
  // store its settings.
  std::vector<unsigned char> SaveHostDocument();

 private:
  ModuleLibrary& module_;
  const host::RecordingFile& file_;
  host::ComPtr<host::Recording> recording_;
};

}  // namespace oxhost
