#include "tests/gui/app/window_harness.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

ProgramUnderTest::ProgramUnderTest(const std::filesystem::path &dataFile) : windows(dataFile) { }

bool ProgramUnderTest::start()
{
    mainWindow.show();
    mainWindow.activateWindow();
    return QTest::qWaitForWindowActive(&mainWindow);
}

QString ProgramUnderTest::text(const char *labelName) const
{
    const QLabel *label = control<QLabel>(labelName);
    return label ? label->text()
                 : QStringLiteral("<no label %1>").arg(QLatin1StringView(labelName));
}

QString ProgramUnderTest::statusText() const
{
    const auto *bar = control<QStatusBar>("Info");
    const QLabel *panel = bar ? bar->findChild<QLabel *>() : nullptr;
    return panel ? panel->text() : QStringLiteral("<no status panel>");
}

QString ProgramUnderTest::focusName() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}
