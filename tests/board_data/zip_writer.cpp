/*
 * Writes the entries with minizip into a scratch file and returns that file's bytes; a step that
 * fails throws std::runtime_error.
 */
#include "tests/board_data/zip_writer.h"

#include "tests/support/scratch_folder.h"

#include <zip.h>

#include <stdexcept>

std::string MakeZip(const std::vector<std::pair<std::string, std::string>> &entries)
{
    const ScratchFolder folder;
    const std::string path = folder.path("test.zip").string();
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("cannot create " + path);
    for (const auto &[name, bytes] : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                Z_DEFLATED, Z_BEST_COMPRESSION, bytes.size() > 0xffffffffu)
                != ZIP_OK
            || zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK
            || zipCloseFileInZip(zip) != ZIP_OK)
            throw std::runtime_error("cannot write " + name + " into " + path);
    }
    // Closing writes the zip's central directory, so the file is complete, and may be read back,
    // only after this. The scratch folder has to live until then.
    if (zipClose(zip, nullptr) != ZIP_OK)
        throw std::runtime_error("cannot close " + path);
    return readFile(path);
}
