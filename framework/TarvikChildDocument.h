// The document of one host recording: the document base plus the host
// recording document's services, fetched once at construction. Only the
// recording document itself is held with a reference; the host keeps the
// others alive while it holds the document. After Detach every one of them is
// gone and the accessors answer null.
#pragma once

#include "framework/Document.h"
#include "platform/host/ITarvikDocument.h"

class TarvikChildDocument : public NUXDocument {
 public:
  TarvikChildDocument(IUnknown* parent, IUnknown* classObject, DWORD flags);
  ~TarvikChildDocument() override;

  // Releases the host recording document and forgets its services, then the
  // sender's owner.
  HRESULT STDMETHODCALLTYPE Detach() override;

  // Borrowed; null without a host document and after Detach.
  ITarvikDocument* GetTarvikDocument() const { return m_tarvikDocument; }
  IRecordData* GetRecordData() const { return m_recordData; }
  ITarvikRecording* GetRecording() const { return m_recording; }
  ITarvikSelection* GetSelection() const { return m_selection; }
  ITarvikSampler* GetSampler() const { return m_sampler; }
  ITarvikChannelInfo* GetChannelInfo() const { return m_channelInfo; }
  ITarvikObjectStore* GetObjectStore() const { return m_objectStore; }

 private:
  void ForgetHost();

  ITarvikDocument* m_tarvikDocument = nullptr;  // one reference
  IRecordData* m_recordData = nullptr;
  ITarvikRecording* m_recording = nullptr;
  ITarvikSelection* m_selection = nullptr;
  IUnknown* m_otherInterface2 = nullptr;
  ITarvikSelectionExtra* m_selectionExtra = nullptr;
  ITarvikSampler* m_sampler = nullptr;
  IUnknown* m_otherInterface1 = nullptr;
  ITarvikChannelInfo* m_channelInfo = nullptr;
  ITarvikObjectStore* m_objectStore = nullptr;
};
