// oxhost with the module's windows: opening them, their pictures, copies and
// printouts, and the command-line errors of the window options.
#include <gtest/gtest.h>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/Programs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

// An ARGB32 picture's pixels (white behind).
class Picture {
 public:
  explicit Picture(cairo_surface_t* surface) : surface_(surface) { cairo_surface_flush(surface_); }
  ~Picture() { cairo_surface_destroy(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  static std::unique_ptr<Picture> FromPng(const fs::path& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return nullptr;
    }
    return std::make_unique<Picture>(s);
  }
  static std::unique_ptr<Picture> FromSvg(const fs::path& path, int width, int height) {
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!svg) {
      if (error) g_error_free(error);
      return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    rsvg_handle_render_document(svg, cr, &viewport, nullptr);
    cairo_destroy(cr);
    g_object_unref(svg);
    return std::make_unique<Picture>(s);
  }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }
  Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {255, 255, 255};
    const auto* row = cairo_image_surface_get_data(surface_) + std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface_);
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
  }
  // Whether a pixel within `radius` of (x, y) passes the test.
  bool Near(int x, int y, int radius, const std::function<bool(Rgb)>& test) const {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (test(At(x + dx, y + dy))) return true;
    return false;
  }

 private:
  cairo_surface_t* surface_;
};

// The trace of a VO2 time plot is drawn in the O2 channel's colour: red, nothing else.
bool Trace(Rgb c) { return c.r > 120 && c.g < 60 && c.b < 60; }
bool Black(Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; }

struct Row {
  double time, vo2;
};

std::vector<Row> ReadCsv(const std::string& text) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<double> cells;
    std::stringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, ',')) cells.push_back(std::stod(cell));
    if (cells.size() >= 3) rows.push_back({cells[0], cells[2]});  // Time, VE, VO2, ...
  }
  return rows;
}

// The pixel of a value on an axis from `from` of `length` pixels over
// [low, high], high end at the end (x) or at the start (y).
int AxisPixel(double value, double low, double high, int from, int length, bool upward) {
  const double f = (value - low) / (high - low) * length;
  return from + int(upward ? length - f : f);
}

struct OxhostWindows : ::testing::Test {
  oxtest::TempFolder folder;
  const std::string example = hosttest::SourcePath("host/examples/example.oxr").string();
};

}  // namespace

TEST_F(OxhostWindows, WrongWindowOptionsAreCommandLineErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--show", "Vol_Wrong"}, "--show needs all, Log, Vol_VO2, Vol_VCO2, VCO2_VO2, RER_Time, REE_Time, VO2_Time, VCO2_Time, Vol_Time"},
      {{"--show", "vo2_time,"}, "--show needs all"},
      {{"--window-size", "0x600"}, "--window-size needs a size WIDTHxHEIGHT"},
      {{"--window-size", "800"}, "--window-size needs a size WIDTHxHEIGHT"},
      {{"--png", ""}, "--png needs a folder"},
      {{"--print", example}, "is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"analyse", example};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = hosttest::RunProgram("oxhost", args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// The picture, the copy and the printout of "VO2 vs Time": the trace passes
// through the pixels that the rows' values map to on the axes.
TEST_F(OxhostWindows, APlotsPictureCopyAndPrintoutShowItsRows) {
  const fs::path out = folder / "out";  // made by the run
  const fs::path csv = folder / "rows.csv";
  const auto r = hosttest::RunProgram(
      "oxhost", {"analyse", example, "--enable", "--weight", "70", "--show", "vo2_time", "--png", out.string(),
                 "--copy", out.string(), "--print", out.string(), "--csv", csv.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Row> rows = ReadCsv(oxtest::ReadFile(csv));
  ASSERT_EQ(rows.size(), 30u);
  double maxTime = 0, minTime = 1e9, maxVO2 = 0;
  for (const Row& row : rows) {
    maxTime = std::max(maxTime, row.time);
    minTime = std::min(minTime, row.time);
    maxVO2 = std::max(maxVO2, row.vo2);
  }
  // The axes after a calculation: time from the first row to 1.2 x the last,
  // VO2 from 0 to 1.2 x its maximum.
  const double timeHigh = maxTime * 1.2, vo2High = maxVO2 * 1.2;
  const std::size_t chosen[] = {0, 14, 18, 20, 29};

  // On screen (800 x 600): the graph stands at (60, 20)-(780, 540); the axes
  // run over its width and height less one pixel.
  auto png = Picture::FromPng(out / "VO2 vs Time.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->Width(), 800);
  EXPECT_EQ(png->Height(), 600);
  for (std::size_t i : chosen) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    const int x = AxisPixel(rows[i].time, minTime, timeHigh, 60, 719, false);
    const int y = AxisPixel(rows[i].vo2, 0, vo2High, 20, 519, true);
    EXPECT_TRUE(png->Near(x, y, 2, Trace)) << x << "," << y;
  }
  EXPECT_FALSE(png->Near(400, 530, 3, Trace));  // below the trace at mid-time: nothing

  // The copy: the graph's frame, found by its black lines, holds the trace.
  auto svg = Picture::FromSvg(out / "VO2 vs Time.svg", 800, 600);
  ASSERT_TRUE(svg);
  auto darkInColumn = [&](int x) {
    int n = 0;
    for (int y = 0; y < 600; ++y) n += Black(svg->At(x, y));
    return n;
  };
  auto darkInRow = [&](int y) {
    int n = 0;
    for (int x = 0; x < 800; ++x) n += Black(svg->At(x, y));
    return n;
  };
  int left = 0, bottom = 0;
  for (int x = 0; x < 400; ++x)
    if (darkInColumn(x) > 300) left = x;  // the rightmost of the y scale's axis and the frame
  for (int y = 599; y > 300; --y)
    if (darkInRow(y) > 400) bottom = y;  // the uppermost of the frame and the x scale's axis
  ASSERT_GT(left, 0);
  ASSERT_GT(bottom, 0);
  // The frame's far ends (comment marks cross it in their own colour).
  int top = 0;
  while (top < bottom && !Black(svg->At(left, top))) ++top;
  int right = left;
  for (int x = left; x < 800; ++x)
    if (Black(svg->At(x, bottom))) right = x;
  for (std::size_t i : chosen) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    const int x = AxisPixel(rows[i].time, minTime, timeHigh, left, right - left, false);
    const int y = AxisPixel(rows[i].vo2, 0, vo2High, top, bottom - top, true);
    EXPECT_TRUE(svg->Near(x, y, 2, Trace)) << x << "," << y;
  }

  // The printout: one page.
  const std::string pdf = oxtest::ReadFile(out / "VO2 vs Time.pdf");
  ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
  std::size_t pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    pages += pdf.compare(at, 12, "/Type /Pages") != 0;
  EXPECT_EQ(pages, 1u);
}

// Sampling with the windows open: after the run they show the same ranges as
// the calculation over the recording.
TEST_F(OxhostWindows, SamplingDrawsTheSamePlotAsTheCalculation) {
  const fs::path analysed = folder / "analysed", sampled = folder / "sampled";
  auto r = hosttest::RunProgram("oxhost", {"analyse", example, "--enable", "--show", "RER_Time", "--png",
                                           analysed.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  r = hosttest::RunProgram("oxhost", {"sample", example, "--enable", "--show", "RER_Time", "--png", sampled.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto a = Picture::FromPng(analysed / "RER vs Time.png");
  auto b = Picture::FromPng(sampled / "RER vs Time.png");
  ASSERT_TRUE(a && b);
  int differing = 0;
  for (int y = 0; y < a->Height(); ++y)
    for (int x = 0; x < a->Width(); ++x) {
      const Rgb p = a->At(x, y), q = b->At(x, y);
      differing += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  EXPECT_EQ(differing, 0);
}

// The log window's copy, data pad and printout hold the table's rows as the
// window shows them: Time with 1 decimal, the other values with 3.
TEST_F(OxhostWindows, TheLogWindowsCopyDataPadAndPrintoutHoldTheRowsAsShown) {
  const fs::path out = folder / "out";
  const fs::path pad = folder / "pad.txt";
  const fs::path csv = folder / "rows.csv";
  const auto r = hosttest::RunProgram(
      "oxhost", {"analyse", example, "--enable", "--weight", "70", "--show", "Log", "--png", out.string(), "--copy",
                 out.string(), "--print", out.string(), "--data-pad", pad.string(), "--csv", csv.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Row> rows = ReadCsv(oxtest::ReadFile(csv));
  ASSERT_EQ(rows.size(), 30u);
  auto lines = [](const std::string& text, const std::string& end) {
    std::vector<std::string> got;
    std::size_t at = 0;
    for (std::size_t e; (e = text.find(end, at)) != std::string::npos; at = e + end.size())
      got.push_back(text.substr(at, e - at));
    return got;
  };
  auto fields = [](const std::string& line) {
    std::vector<std::string> got;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) got.push_back(f);
    return got;
  };
  auto format = [](double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return std::string(text);
  };
  const std::vector<std::string> copied = lines(oxtest::ReadFile(out / "Log Window.txt"), "\r\n");
  std::vector<std::string> padLines = lines(oxtest::ReadFile(pad), "\n");
  ASSERT_EQ(copied.size(), 31u);
  ASSERT_EQ(padLines.size(), 32u);
  EXPECT_EQ(padLines[0], "");  // an empty pad is filled from row 1
  padLines.erase(padLines.begin());
  EXPECT_EQ(padLines, copied);
  EXPECT_EQ(fields(copied[0]).at(1), "Time (s)");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto f = fields(copied[i + 1]);
    ASSERT_EQ(f.size(), 8u) << copied[i + 1];
    EXPECT_EQ(f[0], std::to_string(i + 1));
    EXPECT_EQ(f[1], format(rows[i].time, 1));
    EXPECT_EQ(f[3], format(rows[i].vo2, 3));
  }
  EXPECT_TRUE(Picture::FromPng(out / "Log Window.png"));
  const std::string pdf = oxtest::ReadFile(out / "Log Window.pdf");
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
}

TEST_F(OxhostWindows, TheDataPadNeedsTheLogWindow) {
  const auto r = hosttest::RunProgram(
      "oxhost", {"analyse", example, "--show", "vo2_time", "--data-pad", (folder / "p.txt").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--data-pad needs the Log window"), std::string::npos) << r.err;
}
