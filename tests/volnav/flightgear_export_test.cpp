// volnav export-plan --flightgear, loaded into FlightGear's own route manager: FlightGear is
// started (scripts/flightgear.sh), told to load each written route, and its route is read back
// from /autopilot/route-manager/route. Skipped, with the figures, where FlightGear is not
// installed or the machine cannot host it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "navdata/format.h"
#include "navdata/text.h"
#include "support/flightgear_host.h"
#include "test_util.h"
#include "volnav/convert_plan.h"
#include "volnav/export_plan.h"

using namespace volmira;
using namespace volmira::volnav;
using namespace volmira::volnav::test;
namespace fs = std::filesystem;

namespace {

constexpr double kLeastMemoryMb = 3000;  // fgfs holds about 2 GB under software rendering

std::string Script() {
    return "bash '" + SourcePath("scripts/flightgear.sh") + "'";
}

// A FlightGear of this test's own: its port, its state folder (which keeps FlightGear's
// navigation cache for the next run).
class FlightGear {
  public:
    explicit FlightGear(int port)
        : port_(port),
          // A folder of this process's own: two runs of the tests at once may find the same port
          // free.
          dir_((fs::temp_directory_path() /
                Format("volmira-fg-volnav-%d-%d", port, static_cast<int>(getpid())))
                   .string()) {
        auto t0 = std::chrono::steady_clock::now();
        started_ =
            std::system((Script() + Format(" start --xvfb --port %d --timeout 300 --dir '", port) +
                         dir_ + "' >/dev/null")
                            .c_str()) == 0;
        startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The folder (its log and a copy of the navigation cache) is kept when the test failed.
    ~FlightGear() {
        std::system((Script() + " stop --dir '" + dir_ + "'").c_str());
        std::error_code ignored;
        if (!::testing::Test::HasFailure()) fs::remove_all(dir_, ignored);
    }
    bool Started() const { return started_; }
    std::string Log() const { return dir_ + "/fgfs.log"; }

    std::string Get(const std::string& property) const {
        std::string command = Script() + " get '" + property + Format("' --port %d", port_);
        std::string out;
        if (std::FILE* f = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, f))
                out += buffer;
            pclose(f);
        }
        return Trim(out);
    }
    void Set(const std::string& property, const std::string& value) const {
        std::system((Script() + " set '" + property + "' '" + value + Format("' --port %d", port_))
                        .c_str());
    }

    // Loads the route file through the route manager; the number of its waypoints once it is
    // `expected`, or the last number seen within 30 s.
    int Load(const std::string& file, int expected) const {
        Set("/autopilot/route-manager/file-path", file);
        Set("/autopilot/route-manager/input", "@LOAD");
        std::string n;
        for (int i = 0; i < 60; ++i) {
            n = Get("/autopilot/route-manager/route/num");
            if (n == Format("%d", expected)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return n.empty() || !IsDigits(n) ? -1 : ToInteger(n);
    }

    double startSeconds = 0;

  private:
    int port_;
    std::string dir_;
    bool started_ = false;
};

struct Point {
    const char* id;
    double lat, lon;  // where FlightGear has it; 0, 0: not checked (a runway)
};

}  // namespace

TEST(FlightGearExport, TheRouteLoadsInFlightGearsRouteManager) {
    if (!fs::exists("/usr/games/fgfs"))
        GTEST_SKIP() << "FlightGear is not installed (apt-get install flightgear): not loaded";
    const double memory = volmira::testing::AvailableMemoryKb() / 1024;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    if (memory < kLeastMemoryMb || cores < 2)
        GTEST_SKIP() << Format(
            "the machine cannot host FlightGear now (%.0f MB available, %d "
            "cores; it needs %.0f MB and 2 cores): not loaded",
            memory, static_cast<int64_t>(cores), kLeastMemoryMb);
    const int port = volmira::testing::FreeLoopbackPort(5490, 5499);
    if (port == 0) GTEST_SKIP() << "no free port from 5490 to 5499: not loaded";

    // The sample plan (SID, route, STAR), a converted bush trip (user points, which stay where
    // the plan has them, by their whole names) and a plan whose arrival has no runway (the
    // airport a navaid at its place).
    TempDir dir("flightgear-export");
    Console quiet;
    std::vector<std::string> said;
    quiet.line = [&said](const std::string& s) { said.push_back(s); };
    ASSERT_EQ(
        ExportPlan({SourcePath("sample/FLPN/KSEAKPDX.VRT"), dir.Path("ksea-kpdx.xml")}, quiet), 0);
    ASSERT_EQ(ConvertPlan({SourcePath("tests/volnav/fixtures/kshn-kolm-bush-trip.pln"),
                           dir.Path("FLPN/BUSH.VRT"), SourcePath("sample/DATA")},
                          quiet),
              0);
    ASSERT_EQ(ExportPlan({dir.Path("FLPN/BUSH.VRT"), dir.Path("bush.xml")}, quiet), 0);
    ASSERT_EQ(ConvertPlan({SourcePath("tests/volnav/fixtures/ksea-kpdx-fs9.pln"),
                           dir.Path("FLPN/NORWY.VRT"), SourcePath("sample/DATA")},
                          quiet),
              0);
    ASSERT_EQ(ExportPlan({dir.Path("FLPN/NORWY.VRT"), dir.Path("norwy.xml")}, quiet), 0);
    struct Route {
        std::string file;
        std::vector<Point> points;
    } routes[] = {
        {dir.Path("ksea-kpdx.xml"),
         {{"KSEA-16L", 0, 0},
          {"FOURT", 47.297764, -122.484147},
          {"BUWZO", 46.952275, -122.309617},
          {"SUMMA", 46.617858, -121.988322},
          {"PAAGE", 46.422778, -121.745556},
          {"TROTS", 45.938506, -121.546017},
          {"LAVAA", 45.746667, -121.855556},
          {"HHOOD", 45.529478, -121.715014},
          {"NOLGE", 45.512414, -122.434467},
          {"KPDX-28L", 0, 0}}},
        {dir.Path("bush.xml"),
         {{"KSHN-05", 0, 0},
          {"L1 POI1", 47.2, -123.05},
          {"L1 POI2", 47.17, -123.0},
          {"L2 POI1", 47.14, -122.98},
          {"L2 POI2", 47.11, -122.96},
          {"L3 POI1", 47.08, -122.95},
          {"L10 POI1", 47.06, -122.94},
          {"L10 POI2", 47.04, -122.93},
          {"L10 POI3", 47.02, -122.92},
          {"L10 POI4", 47.0, -122.91},
          {"L11 POI4", 46.99, -122.905},
          {"KOLM-26", 0, 0}}},
        {dir.Path("norwy.xml"),
         {{"KSEA-16L", 0, 0},
          {"SEA", 47.435361, -122.309611},
          {"GRF", 47.150306, -122.604639},
          {"OLM", 46.971639, -122.901833},
          {"COKAM", 46.498056, -122.7027},
          {"BTG", 45.747806, -122.591528},
          {"KPDX", 0, 0}}},  // FlightGear's airport, at its own place
    };

    FlightGear fg(port);
    ASSERT_TRUE(fg.Started()) << "FlightGear did not start within 300 s; see " << fg.Log();
    std::cout << Format("FlightGear flying after %.1f s on port %d (%.0f MB available, %d cores)\n",
                        fg.startSeconds, static_cast<int64_t>(port), memory,
                        static_cast<int64_t>(cores));
    for (const Route& r : routes) {
        SCOPED_TRACE(r.file);
        const int n = static_cast<int>(r.points.size());
        ASSERT_EQ(fg.Load(r.file, n), n) << "see " << fg.Log();
        for (int i = 0; i < n; ++i) {
            const std::string wp = Format("/autopilot/route-manager/route/wp[%d]/", i);
            EXPECT_EQ(fg.Get(wp + "id"), r.points[i].id) << i;
            if (r.points[i].lat == 0) continue;
            EXPECT_NEAR(ToDecimal(fg.Get(wp + "latitude-deg")), r.points[i].lat, 1e-5) << i;
            EXPECT_NEAR(ToDecimal(fg.Get(wp + "longitude-deg")), r.points[i].lon, 1e-5) << i;
        }
    }
}
