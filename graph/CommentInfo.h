// The comment marks of one time plot: the drawing object and the comments of
// the plot's channel within the table's source range.
#pragma once

#include <vector>

#include "foundation/InterfacePtr.h"
#include "foundation/SmartPtr.h"
#include "graph/CommentPlot.h"
#include "platform/host/IRecordComments.h"

namespace GUILib {

struct CommentInfo {
  CommentInfo() = default;
  CommentInfo(const CommentInfo&) = delete;
  CommentInfo& operator=(const CommentInfo&) = delete;
  ~CommentInfo() { ReleaseComments(); }

  void ReleaseComments() {
    for (IRecordComment* c : comments)
      if (c) c->Release();
    comments.clear();
  }

  bool valid = false;
  double sampleInterval = 0.0;
  RefCountPtr<CommentPlot> commentPlot;
  std::vector<IRecordComment*> comments;  // one reference each
  ReleaseInterfacePtr<IEnumComments> commentEnum;
};

}  // namespace GUILib
