// The settings pages: what they show, what they write back, their enable
// states, notes and channel choices, and the questions they ask.
#include "tests/windows/SettingsDialogFixture.h"

namespace settingstest {
namespace {

using Oxavent::OxaventSettingsDlg;

// Drives the settings dialog one page at a time and compares what its controls show with what the
// record holds before and after. Tests first fill the recording, make the document and write the
// record, because the pages take their contents from it on opening. Simple cases go through Run,
// which queues one act per idle step; cases where a notice may open install an idle script that
// tells the windows apart. Controls are read while the dialog is open and the record is checked
// once it has closed. Message boxes are answered and logged by the fixture's responder.
class PagesTest : public SettingsTest {
 protected:
  // Runs the dialog at a tab; each act is one idle step; Escape ends the run
  // unless an act ended it.
  INT_PTR Run(int tab, std::vector<std::function<void(OxaventSettingsDlg&)>> acts) {
    OxaventSettingsDlg dlg(nullptr, Doc(), tab);
    // The act is copied into the step, while the dialog is held by reference; it outlives the
    // steps because they run inside Execute below.
    for (auto& act : acts) Step([&dlg, act] { act(dlg); });
    Step([] { PressKey(VK_ESCAPE); });
    return dlg.Execute();
  }
};

TEST_F(PagesTest, HumidityShowsInPercentAndGenderSurvivesATabChange) {
  GasChannels();
  MakeDoc();
  Settings().environment.humidity = 0.5;
  std::wstring shown;
  // -1 is also CB_ERR, the answer for no selection, so a lost choice cannot be taken for the 2
  // picked.
  int genderBack = -1;
  // Gender is picked on tab 1, left for tab 0 and read after coming back, so the choice has to
  // survive the page being left. OK then closes from a different page than the one opened, and the
  // humidity must still be written back correctly.
  Run(2, {[&](OxaventSettingsDlg& d) { shown = Text(PageItem(d, 528)); },
          [&](OxaventSettingsDlg& d) { ClickTab(d, 1); },
          [&](OxaventSettingsDlg& d) { Pick(PageItem(d, 510), 2); },
          [&](OxaventSettingsDlg& d) { ClickTab(d, 0); },
          [&](OxaventSettingsDlg& d) { ClickTab(d, 1); },
          [&](OxaventSettingsDlg& d) {
            genderBack = int(SendMessageW(PageItem(d, 510), CB_GETCURSEL, 0, 0));
            PressKey(VK_RETURN);
          }});
  EXPECT_EQ(shown, L"50");
  EXPECT_EQ(genderBack, 2);
  EXPECT_EQ(Settings().subject.gender, 2);
  // An exact comparison works here: 50 divided by 100 gives 0.5, which a double holds exactly.
  EXPECT_EQ(Settings().environment.humidity, 0.5);
}

// The unit changes both labels and both ranges; the values stay as typed.
TEST_F(PagesTest, TemperatureUnitChangesLabelsAndRangesNotValues) {
  GasChannels();
  MakeDoc();
  // Measuring inspired volume enables the air temperature field, so the test can type into it.
  Settings().environment.volumeType = Oxavent::Inspired;
  struct Case {
    int unit;
    const wchar_t* label;
    const wchar_t* air;
    bool valid;
  };
  // The rows fit one span in three units. 23.15 K is -250 °C and 523.15 K is 250 °C, which in
  // Fahrenheit is -418 to 482. So 300 is too high in Celsius but valid in Fahrenheit, -419 falls
  // one short, and 23.14 K lies just below the limit.
  const Case cases[] = {
      {0, L"\u00B0C", L"300", false},   {1, L"\u00B0F", L"300", true},  {1, L"\u00B0F", L"-419", false},
      {2, L"K", L"23.15", true},        {2, L"K", L"23.14", false},     {2, L"K", L"523.15", true},
  };
  for (const Case& c : cases) {
    std::wstring airLabel, breathLabel, airText;
    bool valid = false;
    // Typed before the unit is picked, so the same text is judged again under the new range. Run
    // ends with Escape, so neither the text nor the unit carries over to the next case.
    Run(2, {[&](OxaventSettingsDlg& d) { TypeInto(PageItem(d, 524), c.air); },
            [&](OxaventSettingsDlg& d) {
              Pick(PageItem(d, 530), c.unit);
              auto* page = dynamic_cast<Oxavent::EnvironmentPage*>(d.CurrentPage());
              valid = Oxavent::FieldValid(page->airTemperature.edit);
              airLabel = Text(PageItem(d, 531));
              breathLabel = Text(PageItem(d, 532));
              airText = Text(PageItem(d, 524));
            }});
    EXPECT_EQ(airLabel, c.label);
    EXPECT_EQ(breathLabel, c.label);
    EXPECT_EQ(airText, c.air) << "not converted";
    EXPECT_EQ(valid, c.valid) << c.air << " in unit " << c.unit;
  }
  // The double nearest to 273.15 lies slightly below it, and taking away 250 leaves this value
  // instead of 23.15. The typed 23.15 is therefore just above the minimum and passes.
  EXPECT_EQ(Oxavent::EnvironmentPage::TemperatureRange(2).min, 23.149999999999977);
}

TEST_F(PagesTest, MeasuringEnablesItsFieldsAndTheNoteFollowsTheChannels) {
  GasChannels();
  MakeDoc();
  struct Case {
    int volumeType, setup, temperatureChannel;
    bool airEnabled;
    const wchar_t* note;
  };
  // With Automatic the note names the temperature in use and calls it a fallback. With Manual and
  // channel 3 given, the typed temperature is ignored. The preset with channel -1 shows no note at
  // all.
  const Case cases[] = {
      {0, Oxavent::Automatic, -1, false,
       L"Breath temperature will only be used if a temperature channel cannot be found."},
      {1, Oxavent::Automatic, -1, true, L"Air temperature will only be used if a temperature channel cannot be found."},
      {0, Oxavent::Manual, 3, false,
       L"Breath temperature will be ignored because a temperature channel has been specified."},
      {1, Oxavent::Ambrel8M, -1, true, L""},
  };
  for (const Case& c : cases) {
    // Written before Run, since the page takes its enable states and note from the record when it
    // opens.
    Settings().environment.volumeType = c.volumeType;
    Settings().channels.channelSetup = c.setup;
    Settings().channels.temperatureChannel = c.temperatureChannel;
    bool air = false, humidity = false, breath = false;
    std::wstring note;
    Run(2, {[&](OxaventSettingsDlg& d) {
      air = IsWindowEnabled(PageItem(d, 524));
      humidity = IsWindowEnabled(PageItem(d, 528));
      breath = IsWindowEnabled(PageItem(d, 526));
      note = Text(PageItem(d, 824));
    }});
    EXPECT_EQ(air, c.airEnabled);
    EXPECT_EQ(humidity, c.airEnabled);
    // Breath temperature is enabled exactly when the other two are not, so one of the two groups
    // is always open for input.
    EXPECT_EQ(breath, !c.airEnabled);
    EXPECT_EQ(note, c.note);
  }
}

// A disabled field is still checked on OK, and an inspired set-up refuses a
// pressure at or below the water-vapour pressure at the breath temperature.
TEST_F(PagesTest, EnvironmentRefusesDisabledInvalidFieldsAndTooLowAPressure) {
  GasChannels();
  MakeDoc();
  Settings().environment.airTemperature = 300;  // invalid in Celsius, field disabled when expired
  int notices = 0;
  // Counts a window that is not the dialog and closes it with Return, so that the dialog's own
  // loop can go on.
  auto countNotices = [&](const IdleLoop& loop) {
    ++notices;
    PressKey(VK_RETURN);
    (void)loop;
    return IdleResult::Acted;
  };
  {
    // In a block of its own, so this dialog is gone before the record is changed for the second
    // part.
    OxaventSettingsDlg dlg(nullptr, Doc(), 2);
    int step = 0;
    SetIdleScript([&](const IdleLoop& loop) {
      if (loop.window != dlg.GetHandle()) return countNotices(loop);
      if (step++ == 0) {
        PressKey(VK_RETURN);
        return IdleResult::Acted;
      }
      // The dialog is idle again after its Return, so OK was refused; the script ends the run, and
      // the result is IDCANCEL instead of IDOK.
      return IdleResult::Finish;
    });
    EXPECT_EQ(dlg.Execute(), IDCANCEL);
    SetIdleScript(nullptr);
    EXPECT_EQ(notices, 1);
  }

  // Puts the first part's bad value right, so that only the pressure can be refused now.
  Settings().environment.airTemperature = 25;
  Settings().environment.volumeType = Oxavent::Inspired;
  Settings().environment.breathTemperature = 37;  // about 47 mmHg of water vapour
  notices = 0;
  OxaventSettingsDlg dlg(nullptr, Doc(), 2);
  int step = 0;
  SetIdleScript([&](const IdleLoop& loop) {
    if (loop.window != dlg.GetHandle()) return countNotices(loop);
    switch (step++) {
      // 40 is less than the 47 or so of water vapour at 37 °C, yet the field itself takes it, as
      // no invalid-settings notice is expected.
      case 0: TypeInto(PageItem(dlg, 522), L"40"); return IdleResult::Acted;
      case 1: PressKey(VK_RETURN); return IdleResult::Acted;
      default: return IdleResult::Finish;
    }
  });
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  SetIdleScript(nullptr);
  EXPECT_EQ(notices, 0) << "the page's own message, not the invalid-settings notice";
  // The page's message goes to the responder's log and not to the idle script, which is why it
  // shows up here while the count of notices stays 0.
  const auto boxes = MessageBoxCalls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, L"Oxavent");
  EXPECT_NE(boxes[0].text.find(L"water-vapour pressure"), std::wstring::npos) ;
  // The refused page has written nothing: the record still has its earlier pressure.
  EXPECT_EQ(Settings().environment.pressure, 760);
}

// Texts of a combo box in list order. CB_GETLBTEXT is given no buffer size, so an item must stay
// under 128 characters. If the count fails it is -1 and the list comes back empty.
std::vector<std::wstring> Items(HWND combo) {
  std::vector<std::wstring> items;
  for (int i = 0, n = int(SendMessageW(combo, CB_GETCOUNT, 0, 0)); i < n; ++i) {
    wchar_t text[128] = {};
    SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// Takes the combo box's window text, which for a drop-down list is the selected item and is empty
// when nothing is selected.
std::wstring Selected(HWND combo) {
  wchar_t text[128] = {};
  GetWindowTextW(combo, text, 128);
  return text;
}

// A stored channel the recording lacks gets one item of its own, never a list
// sized from the number, and stays selected through OK.
TEST_F(PagesTest, ChannelListsCoverTheRecordingAndEachMissingChannel) {
  GasChannels();
  MakeDoc();
  Settings().channels.channelSetup = Oxavent::Manual;
  // Channels are stored from 0 but shown from 1: the recording has 0 to 3, so 12 is missing and
  // appears as 13.
  Settings().channels.flowChannel = 12;
  // The largest number that can still be shown plus one without overflowing an int: it appears as
  // 2147483647. A list with an item for every number up to it could not be built.
  Settings().channels.temperatureChannel = 2147483646;
  std::vector<std::wstring> flow, temperature;
  std::wstring flowSelected;
  Run(3, {[&](OxaventSettingsDlg& d) {
    flow = Items(PageItem(d, 542));
    temperature = Items(PageItem(d, 545));
    flowSelected = Selected(PageItem(d, 542));
    PressKey(VK_RETURN);
  }});
  const std::vector<std::wstring> recording = {L"Flow (L/s)", L"Oxygen (%O2)", L"Carbon dioxide (%CO2)",
                                               L"Temperature (\u00B0C)"};
  std::vector<std::wstring> expected = recording;
  // Both missing channels are expected in both lists, not just in the list of the field that
  // stores them.
  expected.push_back(L"missing 13");
  expected.push_back(L"missing 2147483647");
  EXPECT_EQ(flow, expected);
  // The extra first item moves the temperature list's channels down by one, so a list position
  // there is not a channel number.
  expected.insert(expected.begin(), L"Use Constant");
  EXPECT_EQ(temperature, expected);
  EXPECT_EQ(flowSelected, L"missing 13");
  // The selected item stood at position 4 of the list, yet 12 must be written back: OK has to turn
  // the position into the channel it stands for.
  EXPECT_EQ(Settings().channels.flowChannel, 12);
  EXPECT_EQ(Settings().channels.temperatureChannel, 2147483646);
}

TEST_F(PagesTest, AutomaticWarnsOfMissingChannelsAndPresetSelectsItsOwn) {
  // These three take channels 0, 1 and 2; none of them measures %CO2.
  rec->AddChannel(L"Flow", L"L/s");
  rec->AddChannel(L"Oxygen", L"%O2");
  rec->AddChannel(L"Temperature", L"\u00B0C");
  AddBlock(10);
  MakeDoc();
  Settings().channels.channelSetup = Oxavent::Manual;
  Settings().channels.co2Channel = 5;  // kept by the detection: the recording has no %CO2
  std::wstring co2AfterAutomatic, flow, o2, co2, temperature;
  int boxesAfterAutomatic = 0;
  bool flowEnabled = true, temperatureEnabled = false;
  Run(3, {[&](OxaventSettingsDlg& d) { Pick(PageItem(d, 541), Oxavent::Automatic); },
          [&](OxaventSettingsDlg& d) {
            co2AfterAutomatic = Selected(PageItem(d, 544));
            // Counted before the preset is picked in the same step, so the box can only belong to
            // the automatic detection.
            boxesAfterAutomatic = int(MessageBoxCalls().size());
            Pick(PageItem(d, 541), Oxavent::Ambrel8M);
          },
          [&](OxaventSettingsDlg& d) {
            flow = Selected(PageItem(d, 542));
            o2 = Selected(PageItem(d, 543));
            co2 = Selected(PageItem(d, 544));
            temperature = Selected(PageItem(d, 545));
            flowEnabled = IsWindowEnabled(PageItem(d, 542));
            temperatureEnabled = IsWindowEnabled(PageItem(d, 545));
            PressKey(VK_RETURN);
          }});
  // Fatal on a mismatch, because the first box is read next.
  ASSERT_EQ(boxesAfterAutomatic, 1);
  const auto box = MessageBoxCalls()[0];
  EXPECT_EQ(box.caption, L"Oxavent");
  EXPECT_NE(box.text.find(L"%CO2"), std::wstring::npos);
  EXPECT_EQ(co2AfterAutomatic, L"missing 6");
  // The preset's channels get items even where the recording lacks them.
  EXPECT_EQ(flow, L"missing 7");
  EXPECT_EQ(o2, L"missing 4");
  // Channel 2 exists, so the list shows its real name although it measures temperature: the preset
  // goes by number and not by unit. The others, 6, 3 and 4, lie beyond the recording and show as
  // missing 7, 4 and 5.
  EXPECT_EQ(co2, L"Temperature (\u00B0C)");
  EXPECT_EQ(temperature, L"missing 5");
  EXPECT_FALSE(flowEnabled);
  EXPECT_TRUE(temperatureEnabled);
  const Oxavent::ChannelSettings& c = Settings().channels;
  EXPECT_EQ(c.channelSetup, Oxavent::Ambrel8M);
  EXPECT_EQ(c.flowChannel, 6);
  EXPECT_EQ(c.o2Channel, 3);
  EXPECT_EQ(c.co2Channel, 2);
  EXPECT_EQ(c.temperatureChannel, 4);
}

// Each question comes once per OK, both when both sums are too high; No keeps
// the page open without the invalid-settings notice, Yes accepts.
TEST_F(PagesTest, GasSumQuestionsAreAskedOnceAndNoKeepsThePage) {
  GasChannels();
  MakeDoc();
  // answers holds the replies to the first gas's question and questions how often it is asked; the
  // second gas's question comes on top in every case.
  struct Case {
    const wchar_t *o2, *co2;
    std::vector<int> answers;
    int questions;
    bool closes;
  };
  // 90 and 20 make 110 and raise the question; 20 and 5 make 25 and do not.
  const Case cases[] = {
      {L"90", L"20", {IDNO}, 1, false},
      {L"90", L"20", {IDYES}, 1, true},
      {L"20", L"5", {}, 0, true},
  };
  for (const Case& c : cases) {
    Settings() = Oxavent::OxaventSettingsRecord();
    Settings().calibration.secondGasO2Percent = 99;  // with 4 %: the second question too
    // Drops the boxes and answers of the case before, so the count below covers this case alone.
    ResetResponder();
    for (int a : c.answers) QueueMessageBoxAnswer(a);
    // Queued last because the second gas is asked about last, even when the first question was
    // answered with No.
    QueueMessageBoxAnswer(IDYES);  // the second gas
    OxaventSettingsDlg dlg(nullptr, Doc(), 4);
    int notices = 0, step = 0;
    SetIdleScript([&](const IdleLoop& loop) {
      if (loop.window != dlg.GetHandle()) {
        ++notices;
        PressKey(VK_RETURN);
        return IdleResult::Acted;
      }
      switch (step++) {
        case 0: TypeInto(PageItem(dlg, 583), c.o2); break;
        case 1: TypeInto(PageItem(dlg, 584), c.co2); break;
        case 2: PressKey(VK_RETURN); break;
        // Reached only if Return left the dialog open, as it must after a No; Escape then gives
        // IDCANCEL.
        case 3: PressKey(VK_ESCAPE); break;
        default: return IdleResult::Finish;
      }
      return IdleResult::Acted;
    });
    const INT_PTR result = dlg.Execute();
    SetIdleScript(nullptr);
    const auto boxes = MessageBoxCalls();
    ASSERT_EQ(int(boxes.size()), c.questions + 1) << c.o2;
    if (c.questions) {
      EXPECT_EQ(boxes[0].caption, L"Gas Concentration Warning");
      EXPECT_EQ(boxes[0].text,
                L"The sum of the first gas concentrations exceeds 100%.\nDo you wish to accept these values?");
    }
    // The last box, not the one at index 1, since the first question may not have been asked.
    EXPECT_EQ(boxes.back().text,
              L"The sum of the second gas concentrations exceeds 100%.\nDo you wish to accept these values?");
    EXPECT_EQ(result, c.closes ? IDOK : IDCANCEL) << c.o2;
    EXPECT_EQ(notices, 0);
    if (c.closes) {
      EXPECT_EQ(Settings().calibration.firstGasO2Percent, std::stod(c.o2));
    }
  }
}

}  // namespace
}  // namespace settingstest
