// The data file where POSIX systems have more to go wrong: files that are not files, symbolic
// links, owners, permissions, signals and other processes saving the same file.

#include "data/platform_posix.h"
#include "data/price_data_file.h"
#include "data/price_data_file_testing.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The tag goes into two tables and a plain member, so sets with different tags compare unequal and
// a mixture of an old and a new save equals neither.
PriceDataSet tagged(const std::string &tag)
{
    PriceDataSet prices;
    prices.MaterialyJ.setCell(0, 1, tag);
    prices.SazbaDPS = tag;
    prices.ExF.setCell(2, 49, tag);
    return prices;
}

// A DataFileError passes through to the caller; tests that expect one catch it themselves.
PriceDataSet loaded(const fs::path &path)
{
    PriceDataSet prices;
    LoadPriceData(prices, path);
    return prices;
}

// Lists hidden files and links by their own names, dangling ones included, so a temporary file
// left by a save shows up in a comparison.
std::set<std::string> namesIn(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// An id without an entry in the system's user or group database is given as its number. The names
// for nobody differ between systems, so the expected text is built here rather than written out.
std::string ownerName(uid_t uid, gid_t gid)
{
    const passwd *user = ::getpwuid(uid);
    const group *grp = ::getgrgid(gid);
    return (user ? std::string(user->pw_name) : std::to_string(uid)) + ":"
        + (grp ? std::string(grp->gr_name) : std::to_string(gid));
}

constexpr uid_t Nobody = 65534;

// Runs `work` in a child process as the user nobody; what it returned, or what it threw.
std::string asNobody(const std::function<std::string()> &work)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    // Giving up root cannot be undone, so it happens in a child and the test process keeps its
    // rights.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string result;
        // The order matters: groups first, then gid, and uid last, because once the uid is given
        // up the process may no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) {
            result = "cannot become nobody";
        } else {
            // An exception must not leave the child's branch, or the child would go on running the
            // test as a second copy of the parent.
            try {
                result = work();
            } catch (const std::exception &error) {
                result = error.what();
            }
        }
        // The pipe is the only way back, so the result has to be text. The child then leaves by
        // _exit, which skips the exit handlers and stream buffers it inherited from the parent.
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char buffer[4096];
    // Reading ends only when every copy of the write end is closed, hence the parent's own close
    // above. Reading before waiting also keeps a long result from blocking the child on a full
    // pipe.
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(count));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

// Folds success, a changed owner and an error into one string, which can be compared directly and
// can also pass through the pipe of asNobody.
std::string saveOutcome(const PriceDataSet &prices, const fs::path &path)
{
    try {
        const DataFileSaveReport report = SavePriceData(prices, path);
        return report.ownerKept() ? "saved" : report.oldOwner + " -> " + report.newOwner;
    } catch (const DataFileError &error) {
        return error.what();
    }
}

// Gives each test a new folder of its own, so a check of the names in it sees only what that test
// and its saves made.
class PosixDataFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X's, so it needs a string it may change.
        std::string pattern = (fs::path(::testing::TempDir()) / "tq-posix-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        // A test may have taken the write permission from the folder, and without it the entries
        // could not be removed.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_dir);
    }

    fs::path file() const { return m_dir / DataFileName; }

    fs::path m_dir;
};

} // namespace

TEST_F(PosixDataFile, WhatIsNotARegularFileIsRefused)
{
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", m_dir / "zero");
    // A load that waits for a writer or reads for ever ends the test rather than blocking it.
    ::alarm(60);
    // The link is there to show that the check applies to what a path leads to, not to the link
    // itself.
    for (const fs::path &path : {fifo, fs::path("/dev/zero"), m_dir / "zero"}) {
        SCOPED_TRACE(path);
        PriceDataSet prices = tagged("old");
        try {
            LoadPriceData(prices, path);
            ADD_FAILURE() << "no error";
        } catch (const DataFileError &error) {
            EXPECT_STREQ(error.what(), "Not a regular file");
        }
        // A refused load leaves the caller's data as it was.
        EXPECT_EQ(prices, tagged("old"));
    }
    ::alarm(0);

    // Nor is a save put in place of one.
    try {
        SavePriceData(tagged("new"), fifo);
        ADD_FAILURE() << "no error";
    } catch (const DataFileError &error) {
        EXPECT_STREQ(error.what(), "Not a regular file");
    }
    // A save that put its new file at this path would have turned the FIFO into a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(namesIn(m_dir), (std::set<std::string>{"fifo", "zero"}));
}

TEST_F(PosixDataFile, SaveThroughASymbolicLinkReplacesTheFileItPointsTo)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<std::string, std::string>> links; // link name in m_dir, its text
        std::string target; // the file that ends the chain, from m_dir
        bool targetExists;
    };
    const std::string absolute = (m_dir / "store" / "abs.DAT").string();
    const Case cases[] = {
        {"beside the target", {{DataFileName, "real.DAT"}}, "real.DAT", true},
        {"relative, into another folder", {{DataFileName, "store/Cenik.DAT"}}, "store/Cenik.DAT",
            true},
        {"absolute", {{DataFileName, absolute}}, "store/abs.DAT", true},
        {"chain of two", {{DataFileName, "hop"}, {"hop", "store/real.DAT"}}, "store/real.DAT",
            true},
        {"dangling", {{DataFileName, "store/new.DAT"}}, "store/new.DAT", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so each starts by emptying it of the previous case's links
        // and files.
        fs::remove_all(m_dir / "store");
        for (const auto &entry : fs::directory_iterator(m_dir))
            fs::remove_all(entry.path());
        fs::create_directories(m_dir / "store");
        const fs::path target = m_dir / c.target;
        if (c.targetExists)
            SavePriceData(tagged("old"), target);
        for (const auto &[name, text] : c.links)
            fs::create_symlink(text, m_dir / name);
        // Taken just before the save: afterwards both folders must hold the same names, so a
        // temporary file left in either is noticed.
        const auto mainNames = namesIn(m_dir);
        const auto storeNames = namesIn(m_dir / "store");

        SavePriceData(tagged("new"), file());

        for (const auto &[name, text] : c.links) {
            EXPECT_TRUE(fs::is_symlink(m_dir / name)) << name;
            // The link's text must be unchanged, a relative one still relative, not merely lead to
            // the same file.
            EXPECT_EQ(fs::read_symlink(m_dir / name), text) << name;
        }
        EXPECT_EQ(loaded(target), tagged("new"));
        EXPECT_EQ(loaded(file()), tagged("new"));
        auto expectedStore = storeNames;
        // Only the dangling case gains a name, new.DAT. For a target that already existed in the
        // store the insert changes nothing, and real.DAT beside the link is not in the store at
        // all.
        if (target.parent_path() == m_dir / "store")
            expectedStore.insert(target.filename().string());
        EXPECT_EQ(namesIn(m_dir), mainNames);
        EXPECT_EQ(namesIn(m_dir / "store"), expectedStore);
    }
}

TEST_F(PosixDataFile, OwnerAndGroupAreKeptOrTheirLossIsReported)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    SavePriceData(tagged("old"), file());
    ASSERT_EQ(::chown(file().c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(file().c_str(), 0640), 0);

    // Root may give files away, so the saved file gets its old owner back and there is no loss to
    // report.
    EXPECT_EQ(saveOutcome(tagged("root"), file()), "saved");
    struct stat facts
    {
    };
    ASSERT_EQ(::stat(file().c_str(), &facts), 0);
    EXPECT_EQ(facts.st_uid, 4321u);
    EXPECT_EQ(facts.st_gid, 4322u);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(facts.st_mode & 07777, 0640u);

    // A user who may write the file and its folder, but may not give a file away.
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);
    // mkdtemp makes the folder private to its owner, so both the folder and the file have to be
    // opened before nobody can save here.
    ASSERT_EQ(::chmod(file().c_str(), 0666), 0);
    EXPECT_EQ(asNobody([&] { return saveOutcome(tagged("nobody"), file()); }),
        "4321:4322 -> " + ownerName(Nobody, Nobody));
    ASSERT_EQ(::stat(file().c_str(), &facts), 0);
    // The owner changes because the save puts a new file in place of the old one. The permissions
    // are carried over all the same.
    EXPECT_EQ(facts.st_uid, Nobody);
    EXPECT_EQ(facts.st_mode & 07777, 0666u);
    EXPECT_EQ(loaded(file()), tagged("nobody"));
}

TEST_F(PosixDataFile, FolderThatCannotBeWrittenIsNamed)
{
    SavePriceData(tagged("old"), file());
    const std::string oldBytes = readFile(file());
    // The file itself may be written; only its folder may not.
    ASSERT_EQ(::chmod(file().c_str(), 0666), 0);
    std::string outcome;
    DataFileWriteAccess::Kind access = DataFileWriteAccess::Allowed;
    // Permission bits do not hold root back. Run as root, the test leaves the folder writable by
    // root alone and saves as nobody; otherwise it takes the write permission from its own user.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(m_dir.c_str(), 0755), 0);
        outcome = asNobody([&] { return saveOutcome(tagged("new"), file()); });
        // The kind comes back through the pipe as a number in text. Anything else, an error
        // message included, becomes Allowed and fails the check below.
        access = asNobody([&] { return std::to_string(CheckDataFileWriteAccess(file()).kind); })
                == std::to_string(DataFileWriteAccess::ReadOnlyFolder)
            ? DataFileWriteAccess::ReadOnlyFolder
            : DataFileWriteAccess::Allowed;
    } else {
        ASSERT_EQ(::chmod(m_dir.c_str(), 0555), 0);
        outcome = saveOutcome(tagged("new"), file());
        access = CheckDataFileWriteAccess(file()).kind;
    }
    EXPECT_EQ(outcome, "Permission denied: the folder " + m_dir.string() + " cannot be written");
    EXPECT_EQ(access, DataFileWriteAccess::ReadOnlyFolder);
    EXPECT_EQ(readFile(file()), oldBytes);
}

TEST_F(PosixDataFile, InterruptedSaveLeavesOnlyTheOldFile)
{
    SavePriceData(tagged("old"), file());
    const std::string oldBytes = readFile(file());
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        // EXPECT_EXIT runs this in a child process, so neither the signal nor the changed handler
        // reaches the test itself.
        const auto interruptedSave = [&] {
            // As in a program started from a terminal, whatever this test runner ignores.
            std::signal(signal, SIG_DFL);
            ScopedDataFileSaveFaults faults({.signalAtLine = 4000, .signal = signal});
            SavePriceData(tagged("new"), file());
        };
        // The process has to die of the signal, not exit with a code. A save that finished before
        // the fault struck would fail here as well.
        EXPECT_EXIT(interruptedSave(), testing::KilledBySignal(signal), "");
        EXPECT_EQ(readFile(file()), oldBytes);
        // The partial file is gone although the signal ended the process, so the save has to clean
        // up before it dies.
        EXPECT_EQ(namesIn(m_dir), std::set<std::string>{DataFileName});
    }
}

namespace {
// A signal handler may portably write to little else than this type.
volatile std::sig_atomic_t g_hangups = 0;
}

TEST_F(PosixDataFile, SignalTheProgramHandlesLetsTheSaveFinish)
{
    // A long-running program that reloads on SIGHUP is not ended by it; its save must go on.
    struct sigaction handler
    {
    };
    // Keeps the earlier handler, which is put back after the save so that later tests are not
    // affected.
    struct sigaction previous
    {
    };
    handler.sa_handler = [](int) { g_hangups = g_hangups + 1; };
    sigemptyset(&handler.sa_mask);
    ASSERT_EQ(::sigaction(SIGHUP, &handler, &previous), 0);
    g_hangups = 0;
    {
        ScopedDataFileSaveFaults faults({.signalAtLine = 4000, .signal = SIGHUP});
        SavePriceData(tagged("new"), file());
    }
    ::sigaction(SIGHUP, &previous, nullptr);
    // The program's handler must run exactly once: the save neither swallows the signal nor passes
    // it on twice.
    EXPECT_EQ(g_hangups, 1);
    EXPECT_EQ(loaded(file()), tagged("new"));
    EXPECT_EQ(namesIn(m_dir), std::set<std::string>{DataFileName});
}

TEST_F(PosixDataFile, NextSaveClearsLeftoversOfTheSameFileOnly)
{
    SavePriceData(tagged("old"), file());
    // Returns the names that a save killed halfway adds to the folder. SIGKILL cannot be caught,
    // so no cleanup runs and the partial file stays.
    const auto killedSave = [&](const fs::path &path) {
        const auto save = [&] {
            ScopedDataFileSaveFaults faults({.signalAtLine = 4000, .signal = SIGKILL});
            SavePriceData(tagged("killed"), path);
        };
        const auto before = namesIn(m_dir);
        EXPECT_EXIT(save(), testing::KilledBySignal(SIGKILL), "");
        std::set<std::string> added;
        // set_difference needs both ranges sorted, which std::set guarantees.
        std::ranges::set_difference(namesIn(m_dir), before, std::inserter(added, added.end()));
        return added;
    };
    const auto leftover = killedSave(file());
    const auto otherLeftover = killedSave(m_dir / "Jiny.DAT");
    ASSERT_EQ(leftover.size(), 1u) << "SIGKILL leaves the partial file behind";
    ASSERT_EQ(otherLeftover.size(), 1u);

    // Another process in the middle of saving the same file, stopped there.
    const auto before = namesIn(m_dir);
    // A plain fork instead of EXPECT_EXIT, because this child has to stay alive, stopped in
    // mid-save, while the parent saves the same file.
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 1;
        try {
            ScopedDataFileSaveFaults faults({.signalAtLine = 4000, .signal = SIGSTOP});
            SavePriceData(tagged("live"), file());
            // Reached only if the save completes after SIGCONT, so exit code 0 later proves that
            // it did.
            status = 0;
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    // WUNTRACED makes the wait return when the child stops; without it the test would wait for an
    // exit that cannot come yet.
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    std::set<std::string> live;
    std::ranges::set_difference(namesIn(m_dir), before, std::inserter(live, live.end()));
    ASSERT_EQ(live.size(), 1u);

    SavePriceData(tagged("new"), file());
    // Only the dead save's leftover for this file is missing here. The one of Jiny.DAT belongs to
    // another file, and the live one is still in use by the stopped process.
    std::set<std::string> expected{DataFileName, *otherLeftover.begin(), *live.begin()};
    EXPECT_EQ(namesIn(m_dir), expected);
    EXPECT_EQ(loaded(file()), tagged("new"));

    ::kill(child, SIGCONT);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The resumed save turns its temporary file into the data file, so that name disappears.
    expected.erase(*live.begin());
    EXPECT_EQ(namesIn(m_dir), expected);
    // Whichever save finishes last wins: the resumed one replaces the "new" data written while it
    // was stopped.
    EXPECT_EQ(loaded(file()), tagged("live"));
}

TEST_F(PosixDataFile, ProgramFolderWithoutProc)
{
    const fs::path program = m_dir / "bin" / "tessaroquint-quote";
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!\n";
    const fs::path procLink = m_dir / "exe";
    // The expected folder comes from the link's text; the test does not create the program it
    // points to.
    fs::create_symlink("/opt/tessaroquint/bin/tessaroquint", procLink);
    // A path that does not exist plays the part of a system without /proc, which leaves only the
    // name the program was started by.
    const fs::path noProc = m_dir / "no-proc" / "self" / "exe";
    // Relative to the working directory, yet the folder found from it has to be the absolute one.
    const std::string relative = fs::relative(program, fs::current_path()).string();

    EXPECT_EQ(platform::ProgramDirectoryFrom(procLink, nullptr), "/opt/tessaroquint/bin");
    EXPECT_EQ(platform::ProgramDirectoryFrom(noProc, program.c_str()), program.parent_path());
    EXPECT_EQ(platform::ProgramDirectoryFrom(noProc, relative.c_str()), program.parent_path());
    // Without a name to go by there is no folder, rather than the working directory.
    for (const char *execName : {static_cast<const char *>(nullptr), "", "missing/program"}) {
        SCOPED_TRACE(execName ? execName : "no name");
        EXPECT_THROW(platform::ProgramDirectoryFrom(noProc, execName), std::system_error);
    }
}

// The firm's own list is passed over for the package's only when it is not there at all. One that
// is there in any form but cannot be read is the one chosen, so that loading it fails and names
// it, rather than the package's prices standing in for the firm's without a word.
TEST_F(PosixDataFile, FirmsListThatCannotBeReadIsChosenNotPassedOver)
{
    const fs::path program = m_dir / "bin";
    const fs::path firm = m_dir / "etc";
    const fs::path installed = m_dir / "share";
    fs::create_directories(program);
    fs::create_directories(installed);
    SavePriceData(tagged("package"), installed / DataFileName);
    // Root reads past any permission; the unenterable folder is tried as nobody.
    ASSERT_EQ(::chmod(m_dir.c_str(), 0755), 0);
    // The file must be readable by nobody, or the cases that fall back on the package's list would
    // fail for the wrong reason.
    ASSERT_EQ(::chmod((installed / DataFileName).c_str(), 0644), 0);

    struct Case
    {
        const char *name;
        // Sets up the firm's folder for one case; the loop removes it again afterwards.
        std::function<void()> make;
        bool chosen; // the firm's list, else the package's
        std::string error; // loading the chosen one
    };
    const Case cases[] = {
        {"no firm's folder", [] {}, false, ""},
        {"empty firm's folder", [&] { fs::create_directory(firm); }, false, ""},
        {"dangling link",
            [&] {
                fs::create_directory(firm);
                fs::create_symlink(m_dir / "moved.DAT", firm / DataFileName);
            },
            true, "File not found: the symbolic link points to " + (m_dir / "moved.DAT").string()},
        {"folder that cannot be entered",
            [&] {
                fs::create_directory(firm);
                SavePriceData(tagged("firm"), firm / DataFileName);
                // Without the execute bit no name in the folder can be looked up. It is taken away
                // only after the save, which has to get in.
                ASSERT_EQ(::chmod(firm.c_str(), 0600), 0);
            },
            true, "Permission denied"},
        {"folder linked to nowhere", [&] { fs::create_symlink(m_dir / "unmounted", firm); }, true,
            "File not found"},
        {"folder linked in a loop", [&] { fs::create_symlink(firm, firm); }, true,
            "Too many levels of symbolic links"},
        {"file in the folder's place", [&] { std::ofstream(firm) << "x"; }, true,
            "Not a directory"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        each.make();
        // A lambda, so that finding and loading both run under the user who is held back by the
        // permissions.
        const auto outcome = [&] {
            const fs::path found = FindDataFile(program, firm, installed);
            try {
                return found.string() + " "
                    + (loaded(found) == tagged("package") ? "package" : "?");
            } catch (const DataFileError &error) {
                return found.string() + " " + error.what();
            }
        };
        // The text holds the chosen path and then the result, so a right error from the wrong list
        // fails too. For the folder that cannot be entered it is the path under etc followed by
        // "Permission denied".
        const std::string expected = each.chosen ? (firm / DataFileName).string() + " " + each.error
                                                 : (installed / DataFileName).string() + " package";
        EXPECT_EQ(::geteuid() == 0 ? asNobody(outcome) : outcome(), expected);
        ::chmod(firm.c_str(), 0755);
        // Needs the permissions restored just above, since a user other than root could not empty
        // a folder of mode 0600. Where the firm's folder is a link, only the link is removed.
        fs::remove_all(firm);
    }
}
