// The screens' speed under X, in one run (bench/ui/run.sh starts the X
// server and the try-out profile this needs):
//   - launch -> lock screen painted: the real binary in the try-out profile
//     (software TPM, private Secret Service), timed from just before the
//     spawn to the lock screen's first frame as the binary's own probe
//     (QUILLVANE_FIRST_FRAME_FILE) writes it: a fresh launch (no vault, no
//     key: both are made), a second launch (the key loaded from the
//     keyring and verified in the TPM), and a second launch over a
//     10,000-item vault;
//   - resident memory at the lock screen, from the same launches;
//   - the floor of those launches: this program as a bare Qt window (one
//     label, the same libraries loaded, nothing of ours built), started and
//     timed the same way;
//   - with 10,000 items unlocked and listed, and a keystroke in the search
//     field -> the list repainted: a child of this program that builds the
//     window in-process as the binary does (AppServices, MainWindow through
//     AppDelegate) over a software sealer, since unlocking the binary needs
//     the user's presence.
// Medians with their range, against the targets and a widely used Qt
// password manager measured the same way on this kind of machine.
//
//   bench_ui QUILLVANE_BINARY WORK_DIR [RUNS]
//   bench_ui --window VAULT_FILE RESULTS_FILE ROUNDS   (the child)
//   bench_ui --make-vault FILE   (only the vault, for profiling by hand)
//   bench_ui --bare-window       (the floor)
//   bench_ui --first-frame PROGRAM [ARGS]   (one launch to its first frame,
//                                 printed in ms: for timing whole processes)

#include "LaunchMeasure.h"
#include "WindowMeasure.h"

#include "custody/KeychainStore.h"
#include "support/BenchVault.h"

#include "shell/FirstFrameProbe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

using namespace quillvane;
using namespace quillvane::bench;

namespace {

constexpr int keystrokeRounds = 3;
const auto lockScreenSettle = std::chrono::milliseconds(1500);

struct Spread
{
    double median = 0;
    double min = 0;
    double max = 0;
};

Spread spreadOf(std::vector<double> values)
{
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

// /proc reports kB (KiB); figures are in MB (10^6 bytes).
double megabytes(long kilobytes)
{
    return double(kilobytes) * 1024 / 1e6;
}

void sqlite(sqlite3* db, const std::string& statement)
{
    char* error = nullptr;
    if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(statement + ": " + message);
    }
}

// The benchmarks' 10,000-item vault, copied to `path` with its Trash
// emptied back into the list, so that all 10,000 items are listed.
void makeVault(const std::filesystem::path& path)
{
    const BenchVault vault;
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(vault.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot open the benchmark vault");
    }
    sqlite(db, "VACUUM INTO '" + path.string() + "'");
    sqlite3_close(db);
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite(db, "UPDATE items SET deleted_at = NULL");
    sqlite3_close(db);
}

int runWindowChild(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillvane"));
    QApplication::setApplicationName(QStringLiteral("quillvane"));
    const WindowFigures figures = measureWindow(QString::fromLocal8Bit(argv[2]), std::stoi(argv[4]));
    std::ofstream out(argv[3]);
    const auto memory = [&](const char* name, const ProcessMemory& m) {
        out << name << "_rss " << m.rss << '\n' << name << "_peak " << m.peak << '\n'
            << name << "_anonymous " << m.anonymous << '\n' << name << "_file " << m.fileBacked << '\n';
    };
    out << "to_lock_screen_ms " << figures.toLockScreenMs << '\n';
    memory("lock", figures.atLockScreen);
    out << "unlock_to_listed_ms " << figures.unlockToListedMs << '\n' << "rows " << figures.rows << '\n';
    memory("listed", figures.listed);
    memory("typed", figures.afterTyping);
    for (const KeystrokeFigure& key : figures.keystrokes) {
        const QString shown = key.searchText.isEmpty() ? QStringLiteral("<empty>") : key.searchText;
        out << "key " << shown.toStdString() << ' ' << key.toRepaintMs << ' ' << key.rows << '\n';
    }
    return 0;
}

// The launch floor: a main window of the same size with one label, with
// the first-frame probe on the label.
int runBareWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto* label = new QLabel(QStringLiteral("Quillvane"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1120, 720);
    FirstFrameProbe::installFromEnvironment(*label);
    window.show();
    return QApplication::exec();
}

struct WindowResults
{
    std::map<std::string, double> values;
    // Per search text, in typing order: the times and the rows.
    std::vector<std::pair<std::string, std::vector<double>>> keys;
    std::map<std::string, int> rowsOf;
};

WindowResults readWindowResults(const std::filesystem::path& file)
{
    WindowResults results;
    std::ifstream in(file);
    for (std::string name; in >> name;) {
        if (name == "key") {
            std::string text;
            double ms = 0;
            int rows = 0;
            in >> text >> ms >> rows;
            auto found = std::find_if(results.keys.begin(), results.keys.end(),
                                      [&](const auto& entry) { return entry.first == text; });
            if (found == results.keys.end()) {
                results.keys.push_back({text, {}});
                found = results.keys.end() - 1;
            }
            found->second.push_back(ms);
            results.rowsOf[text] = rows;
        } else {
            in >> results.values[name];
        }
    }
    return results;
}

void printRow(const char* figure, const Spread& measured, const char* unit, double target, double peerLow,
              double peerHigh)
{
    char peer[32];
    char ratio[32];
    if (peerLow == peerHigh) {
        std::snprintf(peer, sizeof peer, "%.0f", peerLow);
        std::snprintf(ratio, sizeof ratio, "%.2f", measured.median / peerLow);
    } else {
        std::snprintf(peer, sizeof peer, "%.0f-%.0f", peerLow, peerHigh);
        std::snprintf(ratio, sizeof ratio, "%.2f-%.2f", measured.median / peerHigh, measured.median / peerLow);
    }
    std::printf("  %-46s %7.1f %-2s [%6.1f-%6.1f] %6.0f %6.2f  %-9s %s\n", figure, measured.median, unit, measured.min,
                measured.max, target, measured.median / target, peer, ratio);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--window") {
        return runWindowChild(argc, argv);
    }
    if (argc == 2 && std::string(argv[1]) == "--bare-window") {
        return runBareWindow(argc, argv);
    }
    if (argc >= 3 && std::string(argv[1]) == "--first-frame") {
        const std::filesystem::path frame =
            std::filesystem::temp_directory_path() / ("quillvane-first-frame-" + std::to_string(getpid()));
        const LaunchFigures figures = launchToLockScreen(std::vector<std::string>(argv + 2, argv + argc), {}, frame,
                                                         "/dev/null", std::chrono::milliseconds(0));
        std::filesystem::remove(frame);
        std::printf("%.1f\n", figures.toFirstFrameMs);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--make-vault") {
        makeVault(std::filesystem::absolute(argv[2]));
        return 0;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s QUILLVANE_BINARY WORK_DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string binary = std::filesystem::absolute(argv[1]).string();
    const std::filesystem::path work = std::filesystem::absolute(argv[2]);
    const int runs = argc == 4 ? std::stoi(argv[3]) : 5;
    std::filesystem::create_directories(work / "runtime");
    std::filesystem::permissions(work / "runtime", std::filesystem::perms::owner_all);
    const std::filesystem::path log = work / "quillvane.log";

    std::printf("Making the 10,000-item vault...\n");
    std::fflush(stdout);
    const std::filesystem::path tenThousand = work / "vault-10k.db";
    makeVault(tenThousand);

    const auto environment = [&](const std::string& data) {
        return std::map<std::string, std::string>{{"QT_QPA_PLATFORM", "xcb"},
                                                  {"XDG_CONFIG_HOME", (work / "config").string()},
                                                  {"XDG_RUNTIME_DIR", (work / "runtime").string()},
                                                  {"XDG_DATA_HOME", (work / data).string()}};
    };
    std::filesystem::create_directories(work / "data-10k");
    std::filesystem::copy_file(tenThousand, work / "data-10k" / "zem-secret.db",
                               std::filesystem::copy_options::overwrite_existing);

    // Launches, one warm-up round first (the libraries' first read from
    // disk is not what a user sees twice).
    std::map<std::string, std::vector<double>> launchMs;
    std::map<std::string, std::vector<ProcessMemory>> lockMemory;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const char* kinds[] = {"fresh", "second", "10k", "bare"};
    for (int run = -1; run < runs; ++run) {
        std::printf("Launch round %d of %d...\n", run + 1, runs);
        std::fflush(stdout);
        for (const std::string kind : kinds) {
            if (kind == "fresh") {
                std::filesystem::remove_all(work / "data-empty");
                KeychainStore().deleteMasterKeyBlob();
            }
            const auto command = kind == "bare" ? std::vector<std::string>{self, "--bare-window"}
                                                : std::vector<std::string>{binary};
            const LaunchFigures figures = launchToLockScreen(
                command, environment(kind == "10k" ? "data-10k" : "data-empty"), work / "frame", log, lockScreenSettle);
            if (run >= 0) {
                launchMs[kind].push_back(figures.toFirstFrameMs);
                lockMemory[kind].push_back(figures.atLockScreen);
            }
        }
    }

    std::printf("The window with 10,000 items (in-process)...\n");
    std::fflush(stdout);
    const std::filesystem::path windowVault = work / "vault-window.db";
    std::filesystem::copy_file(tenThousand, windowVault, std::filesystem::copy_options::overwrite_existing);
    auto windowEnvironment = environment("data-window");
    windowEnvironment["XDG_CONFIG_HOME"] = (work / "config-window").string();
    const pid_t child = spawn({self, "--window",
                               windowVault.string(), (work / "window.txt").string(), std::to_string(keystrokeRounds)},
                              windowEnvironment, work / "window.log");
    if (finish(child, false) != 0) {
        std::fprintf(stderr, "the window measurement failed; see %s\n", (work / "window.log").c_str());
        return 1;
    }
    const WindowResults window = readWindowResults(work / "window.txt");

    const auto memorySpread = [](const std::vector<ProcessMemory>& all, long ProcessMemory::*field) {
        std::vector<double> values;
        for (const ProcessMemory& memory : all) {
            values.push_back(megabytes(memory.*field));
        }
        return spreadOf(values);
    };
    const auto one = [](double value) { return Spread{value, value, value}; };
    std::vector<double> allKeys;
    for (const auto& [text, times] : window.keys) {
        allKeys.insert(allKeys.end(), times.begin(), times.end());
    }

    std::printf("\nQuillvane UI benchmark: Xvfb, xcb; %d launches of each kind after a warm-up; medians "
                "[min-max]; MB = 10^6 bytes\n",
                runs);
    std::printf("  %-46s %10s [%13s] %6s %6s  %-9s %s\n", "figure", "measured", "range", "target", "ratio", "peer",
                "ratio to peer");
    printRow("launch -> lock screen painted, fresh", spreadOf(launchMs["fresh"]), "ms", 200, 338, 423);
    printRow("launch -> lock screen painted, second", spreadOf(launchMs["second"]), "ms", 200, 338, 423);
    printRow("launch -> lock screen painted, 10,000 items", spreadOf(launchMs["10k"]), "ms", 200, 338, 423);
    printRow("resident at the lock screen, second", memorySpread(lockMemory["second"], &ProcessMemory::rss), "MB", 60,
             121, 121);
    printRow("resident at the lock screen, 10,000 items", memorySpread(lockMemory["10k"], &ProcessMemory::rss), "MB",
             60, 121, 121);
    printRow("resident, 10,000 items unlocked and listed *",
             one(megabytes(long(window.values.at("listed_rss")))), "MB", 86, 173, 173);
    printRow("keystroke -> list repainted, 10,000 items *", spreadOf(allKeys), "ms", 75, 289, 316);

    std::printf("\n  * in-process window over a software sealer (%d rows listed)\n", int(window.values.at("rows")));
    const Spread floor = spreadOf(launchMs["bare"]);
    std::printf("\nFloor: a bare Qt window (same libraries, one label) %.1f ms [%.1f-%.1f] to its first frame, "
                "%.1f MB resident;\n  launch over the floor: fresh %.2f, second %.2f, 10,000 items %.2f\n",
                floor.median, floor.min, floor.max, memorySpread(lockMemory["bare"], &ProcessMemory::rss).median,
                spreadOf(launchMs["fresh"]).median / floor.median, spreadOf(launchMs["second"]).median / floor.median,
                spreadOf(launchMs["10k"]).median / floor.median);
    std::printf("\nDetails:\n");
    std::printf("  lock screen, second launch: peak %.1f MB, anonymous %.1f MB, file-backed %.1f MB\n",
                memorySpread(lockMemory["second"], &ProcessMemory::peak).median,
                memorySpread(lockMemory["second"], &ProcessMemory::anonymous).median,
                memorySpread(lockMemory["second"], &ProcessMemory::fileBacked).median);
    std::printf("  lock screen, 10,000 items:  peak %.1f MB, anonymous %.1f MB, file-backed %.1f MB\n",
                memorySpread(lockMemory["10k"], &ProcessMemory::peak).median,
                memorySpread(lockMemory["10k"], &ProcessMemory::anonymous).median,
                memorySpread(lockMemory["10k"], &ProcessMemory::fileBacked).median);
    const auto& v = window.values;
    std::printf("  in-process window: built -> lock screen painted %.1f ms; resident there %.1f MB\n",
                v.at("to_lock_screen_ms"), megabytes(long(v.at("lock_rss"))));
    std::printf("  in-process window: unlock -> 10,000 rows painted %.1f ms; listed: peak %.1f MB, anonymous "
                "%.1f MB, file-backed %.1f MB\n",
                v.at("unlock_to_listed_ms"), megabytes(long(v.at("listed_peak"))),
                megabytes(long(v.at("listed_anonymous"))), megabytes(long(v.at("listed_file"))));
    std::printf("  after typing: resident %.1f MB, peak %.1f MB\n", megabytes(long(v.at("typed_rss"))),
                megabytes(long(v.at("typed_peak"))));
    std::printf("  keystrokes (search text after the key: median [min-max] ms, rows):\n");
    for (const auto& [text, times] : window.keys) {
        const Spread spread = spreadOf(times);
        std::printf("    %-8s %7.1f [%6.1f-%6.1f] %6d\n", text.c_str(), spread.median, spread.min, spread.max,
                    window.rowsOf.at(text));
    }
    return 0;
}
