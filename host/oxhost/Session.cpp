#include "host/oxhost/Session.h"

namespace oxhost {

namespace {

[[noreturn]] void Missing(const char* step) {
  throw NotAvailable(std::string(step) + " is not available yet: the host needs the module's document for it");
}

}  // namespace

Session::Session(ModuleLibrary& module, const host::RecordingFile& file)
    : module_(module), file_(file), recording_(host::MakeRecording(file)) {}

void Session::OpenHostDocument(const std::filesystem::path&) { Missing("opening a host document"); }

void Session::CreateModuleDocument() { Missing("creating the module's document"); }

void Session::ApplySettings(const SettingsOptions&) { Missing("setting the calculation settings"); }

ResultTable Session::Analyse(const Selection&) { Missing("the offline calculation"); }

ResultTable Session::Sample(int) { Missing("live sampling"); }

std::vector<unsigned char> Session::SaveHostDocument() { Missing("saving the host document"); }

}  // namespace oxhost
