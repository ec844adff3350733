// The order window's speed on the offscreen platform: one calculation run with every label update
// as a keystroke triggers it, and the program's start until its window is shown. Both read the
// default Tessaroquint.DAT beside this program, as the program does.

#include "app/start_up.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

const char *g_program = nullptr;

std::int64_t monotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// The program's own start-up, as main() does it, ending once the window is shown and painted.
// Prints the monotonic clock at that moment for the parent to subtract its start time from.
int startUntilShown(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    ProgramWindows windows;
    windows.MainWindow.show();
    QApplication::processEvents();
    std::printf("%lld\n", static_cast<long long>(monotonicNanoseconds()));
    return 0;
}

template <typename T> T *control(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    return found;
}

// A typical order typed in, then the piece count changing at each iteration, as a customer does.
// Label updates belong to the run; painting them follows later in the event loop and is measured
// apart.
void runXChange(benchmark::State &state, bool paint)
{
    ProgramWindows windows;
    TTessaroquintform &window = windows.Tessaroquintform;
    windows.MainWindow.show();
    QApplication::processEvents();

    control<QRadioButton>(window, "Oboustranna")->click();
    control<QRadioButton>(window, "Cinovani")->click();
    control<QRadioButton>(window, "StrojneVrtana")->click();
    control<QRadioButton>(window, "Eagle")->click();
    control<QCheckBox>(window, "DigitalizaceVrtacky")->click();
    control<QLineEdit>(window, "DigitalizacePocet")->setText(QStringLiteral("120"));
    control<QLineEdit>(window, "X")->setText(QStringLiteral("10"));
    control<QLineEdit>(window, "Y")->setText(QStringLiteral("8"));
    QLineEdit *pocet = control<QLineEdit>(window, "Pocet");
    QLabel *cena = control<QLabel>(window, "Cena");
    QApplication::processEvents();

    int runs = 0;
    QObject::connect(&window, &TTessaroquintform::calculated, &window, [&runs] { ++runs; });
    const QString counts[] = {QStringLiteral("20"), QStringLiteral("21")};
    std::size_t i = 0;
    for (auto _ : state) {
        pocet->setText(counts[i]);
        if (paint)
            QApplication::processEvents();
        i ^= 1;
    }
    if (runs != state.iterations())
        state.SkipWithError("a text change did not run exactly one calculation");
    state.SetLabel(cena->text().toStdString());
}

void BM_XChangeWithLabels(benchmark::State &state)
{
    runXChange(state, false);
}
BENCHMARK(BM_XChangeWithLabels)->Unit(benchmark::kMicrosecond);

void BM_XChangeAndPaint(benchmark::State &state)
{
    runXChange(state, true);
}
BENCHMARK(BM_XChangeAndPaint)->Unit(benchmark::kMicrosecond);

// A fresh process each time: loading the libraries, the platform plugin and fonts is most of a
// start. The time runs from just before the process is spawned to the moment it reports shown.
void BM_StartToShown(benchmark::State &state)
{
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char mode[] = "--start-until-shown";
        char *argv[] = {const_cast<char *>(g_program), mode, nullptr};
        const std::int64_t started = monotonicNanoseconds();
        pid_t child;
        const int spawned = posix_spawn(&child, g_program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            state.SkipWithError("cannot start the program");
            return;
        }
        char text[32] = {};
        const ssize_t count = read(out[0], text, sizeof text - 1);
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (count <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not report its window shown");
            return;
        }
        const long long shown = std::atoll(text);
        state.SetIterationTime(static_cast<double>(shown - started) / 1e9);
    }
}
BENCHMARK(BM_StartToShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform, so the benchmark runs without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 2 && std::strcmp(argv[1], "--start-until-shown") == 0)
        return startUntilShown(argc, argv);

    g_program = "/proc/self/exe";
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
