#pragma once

// Fault injection into SavePriceData, for tests only: each field makes one step of every save fail
// while a ScopedDataFileSaveFaults lives, as if the system had failed with `error` (an errno
// value). The save then takes its ordinary failure path, so a test sees what a user would.

#include <cerrno>
#include <filesystem>

struct DataFileSaveFaults
{
    bool failCreate = false; // the new file beside the old one cannot be created
    int failAtLine = 0; // writing this line (1 to DataFileLineCount) fails; 0 for none
    bool failSync = false; // flushing the new file to disk fails
    bool failClose = false; // closing the new file fails
    bool failRename = false; // putting the new file in place of the old one fails
    int error = EIO;
    int signalAtLine = 0; // the process receives `signal` as it writes this line
    int signal = 0;
};

// nullptr switches injection off. Process-wide: tests that use it must not save concurrently.
void SetDataFileSaveFaults(const DataFileSaveFaults *faults);

class ScopedDataFileSaveFaults
{
public:
    explicit ScopedDataFileSaveFaults(const DataFileSaveFaults &faults) : m_faults(faults)
    {
        SetDataFileSaveFaults(&m_faults);
    }
    ~ScopedDataFileSaveFaults() { SetDataFileSaveFaults(nullptr); }
    ScopedDataFileSaveFaults(const ScopedDataFileSaveFaults &) = delete;
    ScopedDataFileSaveFaults &operator=(const ScopedDataFileSaveFaults &) = delete;

private:
    DataFileSaveFaults m_faults;
};

// Other folders in place of the firm's configuration folder and the installed data folder, for
// tests only: FirmDataFilePath, IsInstalledDataFile and DefaultDataFilePath then use these, so
// that a test plays an installed system without touching /etc or /usr/share. Process-wide.
class ScopedDataFolders
{
public:
    ScopedDataFolders(const std::filesystem::path &firm, const std::filesystem::path &installed);
    ~ScopedDataFolders();
    ScopedDataFolders(const ScopedDataFolders &) = delete;
    ScopedDataFolders &operator=(const ScopedDataFolders &) = delete;

private:
    std::filesystem::path m_firm;
    std::filesystem::path m_installed;
};
