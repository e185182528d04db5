// LocaleInfo: the process's record of the user's regional settings:
// separators, AM/PM texts, the 12/24-hour rule and the date and time formats.
// Created on first use. When it finds the run-time library still in the "C"
// numeric locale it also sets the process's locale up: the run-time library's
// numeric and time categories and the global std::locale, with numbers
// written without grouping and the module's date and time parser. Settings the
// module cannot work with are reported in task-modal message boxes, shown once
// the record exists.
#pragma once

#include <atomic>
#include <clocale>
#include <cstdint>
#include <locale>

#include "foundation/WYKString.h"

class LocaleInfo {
 public:
  // What construction asks of the run-time library.
  struct Runtime {
    char* (*setLocale)(int category, const char* name) = &std::setlocale;
  };

  // The record, created (and its warnings shown) on first use.
  static const LocaleInfo& Get();

  // Reads the settings and sets the process's locale up; shows nothing. Get
  // makes the one record of the process; tests make their own with another
  // run-time.
  LocaleInfo();
  explicit LocaleInfo(const Runtime& runtime);
  LocaleInfo(const LocaleInfo&) = delete;
  LocaleInfo& operator=(const LocaleInfo&) = delete;
  virtual ~LocaleInfo();

  // Shows what construction found, at most once per record; a box's own
  // message loop may ask for the record meanwhile.
  void ShowWarnings();

  char decimalSeparatorA[8] = {};
  wchar_t decimalSeparator[8] = {};
  wchar_t thousandsSeparator[8] = {};
  wchar_t timeSeparator[8] = {};
  wchar_t dateSeparator[8] = {};
  wchar_t listSeparator[8] = {};
  wchar_t amText[16] = {};
  wchar_t pmText[16] = {};
  WYK::String timeFormat;
  WYK::String shortDateFormat;
  WYK::String longDateFormat;
  // The global locale at construction, or the one the record installed.
  std::locale locale;
  std::uint16_t oemCodePage = 0;
  bool is24Hour = false;
  bool timeMarkerFirst = false;
  bool installedLocale = false;

 private:
  // False at the first value that cannot be read.
  bool ReadValues();
  // Every value left unread takes a United States user's value.
  void FillDefaults();
  void InstallLocale(const Runtime& runtime);

  bool m_valuesMissing = false;
  WYK::String m_warning;
  std::atomic<bool> m_warningsShown{false};
};
