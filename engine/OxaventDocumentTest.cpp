/*
 * Checks the formulas on single values and then a whole run of the processor on a small in-memory
 * table, so that a wrong formula is named before the window that uses it. A mismatch or a failed
 * set-up step throws UnitTestException, which ends the test at that point. The runner gets
 * TestCalculations through AddTests, bound to this object.
 */
#include "engine/OxaventDocumentTest.h"

#include <boost/bind/bind.hpp>
#include <cmath>

#include "engine/COxaventProcessor.h"
#include "engine/GasFormulas.h"
#include "engine/OxaventCalcs.h"
#include "engine/PersistSettings.h"
#include "foundation/FormatStream.h"
#include "graph/CTabulatedData.h"

namespace Oxavent {

namespace {

// Relative to the expected value (absolute near 0).
void Check(const wchar_t* what, double got, double expected, double tolerance) {
  // With a tolerance of 1e-5, an expected 60 allows an error of 0.0006 and an expected 0.75 allows
  // 0.00001.
  double scale = std::fabs(expected) > 1.0 ? std::fabs(expected) : 1.0;
  // A NaN fails this comparison and so is reported as a mismatch.
  if (std::fabs(got - expected) <= tolerance * scale) return;
  WYK::OFormatStringStream text(L"%1: got %2, expected %3");
  text << what << got << expected;
  throw UnitTestException(text.str());
}

void CheckFormulas() {
  const CExpiredCalcs expired;
  const CInspiredCalcs inspired;
  // 13.955 - 24.3608 + 57.3611 = 46.9553.
  Check(L"water vapour pressure at 37 C", WaterVapourPressure(37.0), 46.9553, 1e-9);
  Check(L"inspired STPD volume", inspired.CorrectVolume(600.0, 760.0, 37.0, 1.0, Celsius), 495.774098624, 1e-9);
  Check(L"expired VO2", expired.CalcVO2(50.0, 0.2093, 0.7904, 0.17, 0.04), 1.95970394737, 1e-9);
  Check(L"RER", CalcRER(1.5, 2.0), 0.75, 1e-12);
  Check(L"REE", CalcREE(2.0, 1.5), 39.539, 1e-9);
  Check(L"MET", CalcMET(2.8, 70), 11.4285714286, 1e-9);
}

template <class I>
struct Held {
  // Public so that its address can receive a new reference; the destructor releases it even when a
  // check throws. A copy would release it twice.
  I* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
};

// Four samples of -1 L/s (expired), 16 %O2 and 4 %CO2 at 100 Hz, worked as
// one 0.04 s window with the default environment and a 70 kg subject.
void CheckWindow() {
  Held<GUILib::CTabulatedData> input, output;
  input.p = new GUILib::CTabulatedData(0);
  input.p->AddRef();
  output.p = new GUILib::CTabulatedData(0);
  output.p->AddRef();
  const float samples[3] = {-1.0f, 16.0f, 4.0f};
  for (int c = 0; c < 3; ++c) {
    input.p->AddColumn(WYK::String(L"in").Rep(), WYK::String(L"").Rep());
    for (int i = 0; i < 4; ++i) input.p->AppendValue(c, samples[c]);
  }
  for (int c = 0; c < COxaventProcessor::kRowColumns; ++c)
    output.p->AddColumn(WYK::String(L"out").Rep(), WYK::String(L"").Rep());

  Held<PersistSettings> settings;
  if (FAILED(PersistSettings::Create(&settings.p)) || !settings.p) throw UnitTestException(L"no settings object");
  // MET is worked out per kilogram and would be 0 without a weight above 0.
  settings.p->Record().subject.weight = 70;

  IRecordData* record = static_cast<IRecordData*>(input.p);
  Held<IEnumFloatEx> channels[3];
  for (int c = 0; c < 3; ++c)
    if (FAILED(record->CreateEnumerator(0, c, RecordPosition{0, 0}, 4, 0, &channels[c].p)))
      throw UnitTestException(L"no enumerator over the sample table");

  COxaventProcessor processor;
  processor.SetSettings(settings.p, Celsius);
  processor.SetTable(output.p);
  // 0.04 s at 0.01 s per sample is four samples, so the table fills exactly one window.
  if (!processor.Reset(0.0, 0.01, 0.04, channels[0].p, channels[1].p, channels[2].p, nullptr) ||
      !processor.Process())
    throw UnitTestException(L"the processor refused the window");
  processor.EndRun();

  float row[COxaventProcessor::kRowColumns] = {};
  IRecordData* results = static_cast<IRecordData*>(output.p);
  for (int c = 0; c < COxaventProcessor::kRowColumns; ++c) {
    Held<IEnumFloatEx> column;
    int read = 0;
    // The order matters: column.p is used only after its creation succeeded.
    if (FAILED(results->CreateEnumerator(0, c, RecordPosition{0, 0}, 1, 0, &column.p)) ||
        FAILED(column.p->Next(1, &row[c], &read)) || read != 1)
      throw UnitTestException(L"the window gave no row");
  }
  // Mean flow -1 L/s x 60 is -60, and the expired type negates it. The tolerance is wider than in
  // CheckFormulas because the values are read back as floats.
  Check(L"VE(BTPS)", row[2], 60.0, 1e-5);
  Check(L"VO2", row[3], 2.577017914, 1e-5);
  Check(L"VCO2", row[4], 1.973265181, 1e-5);
  Check(L"RER", row[5], 0.765716517, 1e-5);
  Check(L"REE", row[6], 51.13274469, 1e-5);
  Check(L"MET", row[7], 10.51844047, 1e-5);
}

}  // namespace

HRESULT Oxavent_Document::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IUnitTest>())) return E_NOINTERFACE;
  *ppv = static_cast<IUnitTest*>(this);
  AddRef();
  return S_OK;
}

// The bound pointer adds no reference, so this object must outlive the registered test.
void Oxavent_Document::AddTests(LONG, LONG, void*) {
  AddTest(boost::bind(&Oxavent_Document::TestCalculations, this),
          WYK::String("Oxavent_Document::TestCalculations", 0), 60.0);
}

void Oxavent_Document::SetAuthor() { m_author = L"maintainers@oxavent.example"; }

void Oxavent_Document::TestCalculations() {
  CheckFormulas();
  CheckWindow();
}

}  // namespace Oxavent
