// The stand-in framework's text sink: what message classes write when the host
// records a command or lists its messages. Lines are kept in order, each with
// its kind and flags; the builders join their texts plainly:
//   command   <target>.<command> <name>:=<value>, ...  (string values quoted)
//   value     <variable> = <value>
//   array     <name>_array = {<element>, ...}          (variable <name>_array)
#pragma once

#include <string>
#include <vector>

#include "platform/host/NUXAutomation.h"

namespace nux {

struct SinkLine {
  bool description;  // WriteDescriptionLine, else WriteLine
  DWORD flags;
  std::wstring text;
};

// A new sink with one reference, writing commands against target.
INUXTextSink* NewTextSink(const std::wstring& target);
// The lines the sink was given so far (the sink must be one of NewTextSink).
std::vector<SinkLine> SinkLines(INUXTextSink* sink);

}  // namespace nux
