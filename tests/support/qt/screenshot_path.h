#pragma once

#include "tests/support/build_paths.h"

#include <QDir>
#include <QString>

// Where a window test leaves a picture or a PDF to be looked at after a change: the build folder.
inline QString ScreenshotPath(const QString &name)
{
    return QDir(QString::fromStdString(BuildFolder().string())).filePath(name);
}
