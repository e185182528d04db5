/*
 * Carries a run through the module, using the framework's registry to find the module's classes
 * and one host document to hold the recording and the stored objects. Stored objects and settings
 * go into the document's store first, the module's document is then created over it, and Analyse
 * or Sample fills the recording and reads the result table back. Saving raises an event for the
 * module's document, then turns the store into file text. Adding a block moves its samples out of
 * the recording file, so a file block can be added or played with its samples just once.
 */
#include "host/oxhost/Session.h"

#include <climits>
#include <cstdio>

#include "host/framework/registered_objects.h"
#include "host/services/HostDocumentFile.h"
#include "host/services/HostMessage.h"
#include "host/services/HostString.h"
#include "host/services/ObjectStream.h"
#include "host/services/SamplingDriver.h"
#include "host/oxhost/SettingsStream.h"
#include "public/OxaventPublic.h"
#include "platform/host/NUXDocuments.h"
#include "platform/host/TarvikDocEvents.h"
#include "platform/win32/com.h"
#include "platform/win32/oleconv.h"

namespace oxhost {

namespace {

// Eight digits with leading zeros, so E_FAIL reads 0x80004005; the ten characters and the
// terminator fit the buffer.
std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
  return text;
}

// Takes over the string and frees it, so the caller must not use b afterwards. The length comes
// from the BSTR itself, and a null BSTR, which is a valid empty one, gives an empty string.
std::wstring TakeBstr(BSTR b) {
  std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
  SysFreeString(b);
  return s;
}

// A null object and an unsupported interface both give an empty pointer, so callers test the
// result and need no HRESULT.
template <class I>
host::ComPtr<I> Query(IUnknown* object) {
  host::ComPtr<I> out;
  if (object) object->QueryInterface(uuidof<I>(), reinterpret_cast<void**>(out.Out()));
  return out;
}

}  // namespace

Session::Session(ModuleLibrary& module, host::RecordingFile& file) : module_(module), file_(file) {
  CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, uuidof<IHostRegisteredObjects>(),
                   reinterpret_cast<void**>(registered_.Out()));
  CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, uuidof<INUXIdRegistry>(),
                   reinterpret_cast<void**>(ids_.Out()));
  // The results of the two calls above are not looked at; an interface that did not arrive shows
  // as an empty pointer here.
  if (!registered_ || !ids_)
    throw SessionError(module_.Path().string() + ": the module did not connect to the framework");
  document_ = host::ComPtr<host::HostDocument>::Adopt(host::HostDocument::Create());
  subject_ = host::ComPtr<host::HostSubject>::Adopt(host::HostSubject::Create());
  if (!document_ || !subject_) throw SessionError("out of memory");
  host::Recording& recording = document_->GetRecordingObject();
  // Channels go in before the conversions, which refer to them by channel.
  for (const host::RecordingFileChannel& c : file_.channels) recording.AddChannel(c.title, c.units);
  for (const host::RecordingFileConversion& c : file_.conversions)
    recording.SetConversion(c.channel, host::Recording::Conversion{c.slope, c.offset, c.units});
  if (file_.startTimeOfDay) recording.SetStartTimeOfDay(*file_.startTimeOfDay);
}

// The order matters: the observer leaves the subject while both still exist, and the module's
// document is detached while the host document it was created over is still held. When no module
// document was ever created, both steps are skipped.
Session::~Session() {
  if (moduleObserver_) subject_->Detach(moduleObserver_.Get());
  moduleObserver_.Reset();
  if (auto document = Query<ICustomDocument>(moduleDocument_.Get())) document->Detach();
  moduleDocument_.Reset();
  document_.Reset();
  subject_.Reset();
}

// Entries that fail or come back null are skipped. The pointer passed to visit is borrowed: the
// loop lets go of its reference after the call, so a visitor that keeps the object needs a
// reference of its own.
template <class F>
void Session::ForEachClassObject(F&& visit) {
  int count = 0;
  registered_->GetClassObjectCount(&count);
  for (int i = 0; i < count; ++i) {
    host::ComPtr<IUnknown> object;
    if (SUCCEEDED(registered_->GetClassObject(i, object.Out())) && object) visit(object.Get());
  }
}

// Packs the family's class number into the high word and the number into the low word: class
// number 3 with number 5 gives 0x00030005. A class number of 0 counts as unknown, so callers can
// take a result of 0 as "no such class".
DWORD Session::ClassId(const GUID& family, WORD number) {
  WORD classNumber = 0;
  if (FAILED(ids_->GetClassNumber(&family, &classNumber)) || !classNumber) return 0;
  return (DWORD(classNumber) << 16) | number;
}

namespace {

// The host's state of a command, as its enable query leaves it.
class CommandState final : public INUXCommandEnabler {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<INUXCommandEnabler>())) return E_NOINTERFACE;
    *ppv = static_cast<INUXCommandEnabler*>(this);
    return S_OK;
  }
  // The object lives on the stack of ModuleCommand, so the counts are constants and Release
  // deletes nothing. A handler must not keep the pointer after UpdateState returns.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Accepted and ignored, since the query is only about whether the command is enabled.
  HRESULT STDMETHODCALLTYPE SetText(IWYKString*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Enable(VARIANT_BOOL on) override {
    // Every value other than VARIANT_FALSE enables, not just VARIANT_TRUE, which is -1.
    enabled = on != VARIANT_FALSE;
    return S_OK;
  }
  // Starts off, so a handler that never calls Enable leaves the command disabled.
  bool enabled = false;
};

}  // namespace

Session::EnabledCommand Session::ModuleCommand(WORD n, const char* name) {
  EnabledCommand command;
  if (moduleDocument_)
    moduleDocument_->QueryInterface(uuidof<INUXCommandHandler>(), reinterpret_cast<void**>(command.handler.Out()));
  command.id = ClassId(Oxavent::kOxaventClassId, n);
  if (!command.handler || !command.id)
    throw SessionError(module_.Path().string() + ": the module's document takes no commands");
  CommandState state;
  // The return value is not used; what the handler did to state decides.
  command.handler->UpdateState(command.id, &state);
  if (!state.enabled)
    throw SessionError(std::string("the module's ") + name +
                       " command is disabled (is the module enabled? give --enable)");
  return command;
}

// The walk cannot be stopped early, so the test of found keeps the first match and skips the
// queries' results for later objects. Empty when no registered class has the id.
host::ComPtr<IPersistClassObject> Session::PersistClass(DWORD classId) {
  host::ComPtr<IPersistClassObject> found;
  ForEachClassObject([&](IUnknown* object) {
    auto persist = Query<IPersistClassObject>(object);
    int id = 0;
    if (!found && persist && SUCCEEDED(persist->GetClassId(&id)) && DWORD(id) == classId) found = persist;
  });
  return found;
}

void Session::OpenHostDocument(const std::filesystem::path& path) {
  OpenHostDocument(host::ReadHostDocumentFile(path), path.string());
}

// Objects are stored one by one, so when a later one throws, those before it are already in the
// store.
void Session::OpenHostDocument(const std::vector<host::StoredObject>& objects, const std::string& name) {
  for (const host::StoredObject& o : objects) {
    const std::string what = "the object of class " + host::GuidText(o.family) + " " + std::to_string(o.number);
    // The file names a class by family GUID and number; the class number is looked up afresh here,
    // so the file does not depend on the value the framework gave it when it was saved.
    const DWORD classId = ClassId(o.family, o.number);
    host::ComPtr<IPersistClassObject> cls = classId ? PersistClass(classId) : host::ComPtr<IPersistClassObject>();
    if (!cls) throw host::HostDocumentFileError(name, o.line, what + ": no module loaded makes it");
    auto stream = host::ComPtr<host::ObjectInStream>::Adopt(host::ObjectInStream::Create(o.stream));
    host::ComPtr<IPersistObject> object;
    const HRESULT hr = cls->CreateAndLoad(nullptr, stream.Get(), object.Out());
    if (FAILED(hr) || !object)
      throw host::HostDocumentFileError(name, o.line, what + " cannot be loaded (" + Hex(hr) + ")");
    // Bytes left over mean the class stopped short of what was stored, so the object is refused
    // before it reaches the store.
    if (stream->Remaining())
      throw host::HostDocumentFileError(name, o.line, what + " has bytes after its end");
    // The key is made from the class id, the same way ApplySettings makes the key it finds the
    // settings by.
    auto key = host::ComPtr<host::HostMessage>::Adopt(host::HostMessage::Create(classId));
    document_->GetStore().PutObject(key.Get(), object.Get());
  }
}

// The host changes the settings only as a stream: the current object is saved to bytes, the bytes
// are read into StoredSettings, the options are laid over them, and the module's class loads a new
// object from the rewritten bytes. Settings not named by an option thus keep their stored or
// default values.
void Session::ApplySettings(const SettingsOptions& options) {
  const DWORD classId = ClassId(Oxavent::kOxaventClassId, WORD(Oxavent::kOxaventSettingsClassNumber));
  host::ComPtr<IPersistClassObject> cls = classId ? PersistClass(classId) : host::ComPtr<IPersistClassObject>();
  if (!cls) throw SessionError(module_.Path().string() + ": the module registered no settings class");
  auto key = host::ComPtr<host::HostMessage>::Adopt(host::HostMessage::Create(classId));

  // The settings as they stand: stored ones, else the module's defaults.
  host::ComPtr<IPersistObject> current;
  document_->GetStore().FindObject(key.Get(), current.Out());
  if (!current) cls->CreateInstance(nullptr, uuidof<IPersistObject>(), reinterpret_cast<void**>(current.Out()));
  if (!current) throw SessionError(module_.Path().string() + ": the module made no settings object");
  auto written = host::ComPtr<host::ObjectOutStream>::Adopt(host::ObjectOutStream::Create());
  HRESULT hr = current->Save(written.Get());
  StoredSettings settings;
  if (SUCCEEDED(hr)) {
    auto in = host::ComPtr<host::ObjectInStream>::Adopt(host::ObjectInStream::Create(written->Bytes()));
    hr = ReadSettingsStream(in.Get(), &settings);
  }
  // hr holds the failure of either Save or the read after it, since the read runs only when Save
  // succeeded.
  if (FAILED(hr)) throw SessionError(module_.Path().string() + ": the module's settings cannot be read (" + Hex(hr) + ")");

  ApplySettingsOptions(options, settings);
  auto out = host::ComPtr<host::ObjectOutStream>::Adopt(host::ObjectOutStream::Create());
  hr = WriteSettingsStream(out.Get(), settings);
  host::ComPtr<IPersistObject> made;
  if (SUCCEEDED(hr)) {
    auto in = host::ComPtr<host::ObjectInStream>::Adopt(host::ObjectInStream::Create(out->Bytes()));
    hr = cls->CreateAndLoad(nullptr, in.Get(), made.Out());
  }
  // The module's own loader has the last word on the new values; when it fails, the store still
  // holds what it held before.
  if (FAILED(hr) || !made)
    throw SessionError(module_.Path().string() + ": the module refused the settings (" + Hex(hr) + ")");
  document_->GetStore().PutObject(key.Get(), made.Get());
}

// Finds the module's document class by its registered name and creates the document over the host
// document. It must run before Analyse, Sample or a module command, which all go through
// moduleDocument_.
void Session::CreateModuleDocument() {
  host::ComPtr<ICustomDocClass> documentClass;
  ForEachClassObject([&](IUnknown* object) {
    auto cls = Query<ICustomDocClass>(object);
    BSTR name = nullptr;
    // The tests run left to right: once a class is found no further name is asked for, and
    // TakeBstr frees each name received whether it matches or not.
    if (!documentClass && cls && SUCCEEDED(cls->GetName(&name)) &&
        TakeBstr(name) == Oxavent::kOxaventDocumentClassName)
      documentClass = cls;
  });
  if (!documentClass)
    throw SessionError(module_.Path().string() + ": the module registered no document class \"OxaventDocument\"");
  documentClass->OnRegistered(nullptr);
  const HRESULT hr = documentClass->CreateInstance(nullptr, static_cast<ITarvikDocument*>(document_.Get()), 0,
                                                   moduleDocument_.Out());
  if (FAILED(hr) || !moduleDocument_)
    throw SessionError(module_.Path().string() + ": the module's document cannot be made (" + Hex(hr) + ")");
  // The pointer is kept so that the destructor detaches the very observer attached here. A
  // document without IObserver is simply not attached to the subject.
  moduleObserver_ = Query<IObserver>(moduleDocument_.Get());
  if (moduleObserver_) subject_->Attach(moduleObserver_.Get());
}

// The samples are moved, not copied, so a caller that needs the block's length must read it first.
// The recording gives the new block its own index, which need not equal b.
void Session::AddBlock(int b) {
  host::Recording& recording = document_->GetRecordingObject();
  host::RecordingFileBlock& block = file_.blocks[std::size_t(b)];
  const int at = recording.AddBlock(block.sampleInterval);
  for (std::size_t c = 0; c < block.samples.size(); ++c) recording.TakeSamples(at, int(c), std::move(block.samples[c]));
  AddComments(b, at);
}

void Session::AddComments(int fileBlock, int block) {
  for (const host::RecordingFileComment& c : file_.comments)
    if (c.block == fileBlock) document_->GetRecordingObject().AddComment(block, c.position, c.channel, c.text);
}

ResultTable Session::Analyse(const Selection& selection) {
  // The blocks after the selected one are added too. As they go in by file order into a recording
  // that has none yet, the file's block number in the selection also fits the recording.
  for (int b = 0; b < int(file_.blocks.size()); ++b) AddBlock(b);
  // Each pair is an offset and a block; the end offset is one past the last selected sample.
  document_->SetSelection({selection.start, selection.block}, {selection.end, selection.block});

  host::ComPtr<IMsgIdMessageClassObject> calculate = MessageClass(Oxavent::kOxaventCalculateMessage);
  if (!calculate) throw SessionError(module_.Path().string() + ": the module has no message \"OxaventCalculate\"");
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  host::ComPtr<IMessage> message;
  HRESULT hr = calculate->CreateMessage(0, &none, message.Out());
  auto handler = Query<IMessageHandler>(moduleDocument_.Get());
  if (FAILED(hr) || !message || !handler)
    throw SessionError(module_.Path().string() + ": \"OxaventCalculate\" cannot be sent (" + Hex(hr) + ")");
  // HandleMessage answers nonzero when the document took the message. The calculation is expected
  // to be finished by then, since the results are read straight afterwards.
  if (!handler->HandleMessage(message.Get()))
    throw SessionError(module_.Path().string() + ": the module's document did not take \"OxaventCalculate\"");
  return ReadResults();
}

// Compares the whole name, case included, and stops at the first match; empty when there is none.
host::ComPtr<IMsgIdMessageClassObject> Session::MessageClass(const std::wstring& wanted) {
  host::ComPtr<IMsgIdMessageClassObject> found;
  int count = 0;
  registered_->GetMessageClassCount(&count);
  for (int i = 0; i < count && !found; ++i) {
    host::ComPtr<IMsgIdMessageClassObject> cls;
    BSTR name = nullptr;
    if (SUCCEEDED(registered_->GetMessageClass(i, cls.Out())) && cls && SUCCEEDED(cls->GetName(&name)) &&
        TakeBstr(name) == wanted)
      found = cls;
  }
  return found;
}

// Unlike Analyse, which throws with a reason, this folds every failure into false and leaves it to
// the caller to decide what that means.
bool Session::SendModuleMessage(const std::wstring& name) {
  host::ComPtr<IMsgIdMessageClassObject> cls = MessageClass(name);
  if (!cls) return false;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  host::ComPtr<IMessage> message;
  auto handler = Query<IMessageHandler>(moduleDocument_.Get());
  if (FAILED(cls->CreateMessage(0, &none, message.Out())) || !message || !handler) return false;
  return handler->HandleMessage(message.Get()) != 0;
}

std::vector<host::ComPtr<IUnknown>> Session::ClassObjects() {
  std::vector<host::ComPtr<IUnknown>> all;
  ForEachClassObject([&](IUnknown* object) { all.emplace_back(object); });
  return all;
}

ResultTable Session::Sample(int chunk, std::optional<int> block, const std::function<void()>& beforeStart) {
  // With no block given and an empty recording this is -1, which the range check below refuses.
  const int played = block ? *block : int(file_.blocks.size()) - 1;
  if (played < 0 || played >= int(file_.blocks.size()))
    throw SessionError("the recording has no block " + std::to_string(played + 1));
  for (int b = 0; b < played; ++b) AddBlock(b);
  host::RecordingFileBlock& source = file_.blocks[std::size_t(played)];
  // Must be read before the samples move into the driver below.
  const int length = source.Length();
  host::SamplingDriver driver(&document_->GetRecordingObject(), &document_->Sinks());
  driver.SetChunkSize(chunk);
  driver.SetSampleInterval(source.sampleInterval);
  driver.SetSamples(std::move(source.samples));
  driver.SetRunLength(length);
  if (beforeStart) beforeStart();
  // The index the played block will get once the driver opens it: with two blocks before it, live
  // is 2. It is counted after beforeStart, so blocks added there are allowed for.
  const int live = document_->GetRecordingObject().BlockCount();
  if (!driver.Start(0)) {
    const std::string why = Utf8(driver.RefusalText());
    throw SessionError("the module refused to start sampling" + (why.empty() ? std::string() : ":\n" + why));
  }
  // The comments of the played block go in as sampling reaches them, as the
  // person sampling writes them.
  host::Recording& recording = document_->GetRecordingObject();
  std::size_t nextComment = 0;
  // Adds the comments whose position the recording has reached. nextComment only moves forward, so
  // none is added twice, and the first one still ahead ends the pass. After 200 samples a comment
  // at 200 goes in, while one at 250 waits until the block is at least that long.
  auto addReached = [&] {
    if (recording.BlockCount() <= live) return;
    for (; nextComment < file_.comments.size(); ++nextComment) {
      const host::RecordingFileComment& c = file_.comments[nextComment];
      if (c.block != played) continue;
      if (c.position > recording.BlockLength(live)) break;
      recording.AddComment(live, c.position, c.channel, c.text);
    }
  };
  // Comments at position 0 go in before the first chunk.
  addReached();
  while (driver.IsSampling()) {
    // An empty block has no chunk to deliver, so the driver is stopped directly; otherwise the
    // loop runs until the driver no longer reports sampling.
    if (length == 0) driver.Stop();
    else driver.DeliverChunk();
    addReached();
  }
  return ReadResults();
}

// The common end of Analyse and Sample. A document without the interface and one that hands out no
// data give the same error.
ResultTable Session::ReadResults() {
  auto child = Query<Oxavent::IOxaventChildDoc>(moduleDocument_.Get());
  host::ComPtr<IRecordData> data;
  if (child) child->GetRecordData(data.Out());
  if (!data) throw SessionError(module_.Path().string() + ": the module's document gives no result table");
  ResultTable table;
  const HRESULT hr = ReadResultTable(data.Get(), &table);
  if (FAILED(hr)) throw SessionError(module_.Path().string() + ": the module's result table cannot be read (" + Hex(hr) + ")");
  return table;
}

std::string Session::SaveHostDocument() {
  // Raised before the walk, so that objects the module stores in answer to the event are part of
  // the file.
  subject_->Raise(kTarvikStoreObjectsEvent, nullptr);
  std::vector<host::StoredObject> objects;
  std::string failure;
  document_->GetStore().ForEach([&](DWORD key, IPersistObject* object) {
    // The callback has no way to end the walk, so after the first failure the remaining objects
    // are passed over and that first message is the one thrown.
    if (!failure.empty()) return;
    const std::string what = "the stored object " + Hex(HRESULT(key));
    int id = 0;
    GUID family{};
    HRESULT hr = object->GetClassId(&id);
    if (FAILED(hr)) {
      failure = what + " gives no class (" + Hex(hr) + ")";
      return;
    }
    // The reverse of ClassId: from 0x00030005 the class number 3 gives the family's GUID, and the
    // low word 5 is stored beside it as the number.
    hr = ids_->GetGuid(WORD(DWORD(id) >> 16), &family);
    if (FAILED(hr)) {
      failure = what + " has a class of no known family (" + Hex(hr) + ")";
      return;
    }
    auto out = host::ComPtr<host::ObjectOutStream>::Adopt(host::ObjectOutStream::Create());
    hr = object->Save(out.Get());
    if (FAILED(hr)) {
      failure = what + " cannot be saved (" + Hex(hr) + ")";
      return;
    }
    objects.push_back({family, WORD(id & 0xFFFF), out->Bytes(), 0});
  });
  if (!failure.empty()) throw SessionError("the host document cannot be saved: " + failure);
  return host::FormatHostDocumentFile(objects);
}

}  // namespace oxhost
