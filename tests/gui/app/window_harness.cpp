/*
 * Drives the program's window in tests as a user would, with mouse clicks and key presses, and
 * reads back what it shows. The typing helpers find each control by its object name, so a test
 * describes an order as an OrderInputs and typeOrder turns it into input events. Only controls
 * that differ from the wanted order are touched. Events go to the active window, so start() has to
 * succeed first.
 */
#include "tests/gui/app/window_harness.h"

#include "tests/support/board_orders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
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
    // A missing label gives a marker text with its name, so a comparison fails readably instead of
    // crashing on null.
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

void clickInto(QWidget *field)
{
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
}

void retype(QWidget *field, const QString &text)
{
    clickInto(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text sends no keys, so the selected old text has to be deleted explicitly.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void click(QAbstractButton *button)
{
    // Near the left edge, because a check box or radio button reacts only on its indicator and
    // label, not on the empty space a layout may add to the right.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

void pickFromMenu(ProgramUnderTest &program, Qt::Key menuKey, Qt::Key itemKey)
{
    QTest::keyClick(&program.mainWindow, menuKey, Qt::AltModifier);
    QMenu *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // A failed check returns from this helper only; the calling test runs on.
    QVERIFY2(open, "no menu opened");
    QTest::keyClick(open, itemKey);
}

namespace {

template <class Widget> Widget *named(const ProgramUnderTest &program, std::string_view name)
{
    return program.control<Widget>(std::string(name).c_str());
}

// With boardType true this handles just the group that starts with Jednostranna, with false all
// the others.
void typeChoices(ProgramUnderTest &program, const OrderInputs &order, bool boardType)
{
    const OrderInputs shown = program.window.readInputs();
    for (const OrderInputs::RadioGroupEntry &group : OrderInputs::radioGroups()) {
        if ((group.choices.front().member == &OrderInputs::Jednostranna) != boardType)
            continue;
        const OrderInputs::Choice *choice = order.selected(group);
        if (choice && choice != shown.selected(group))
            click(named<QRadioButton>(program, choice->name));
    }
}

} // namespace

void typeOrder(ProgramUnderTest &program, const OrderInputs &order)
{
    // The board type goes first because the lists are picked by position and their items depend on
    // it.
    typeChoices(program, order, true);
    for (const OrderInputs::ListEntry &entry : OrderInputs::listEntries()) {
        auto *list = named<QComboBox>(program, entry.name);
        const int wanted = (order.*entry.member).index;
        // A negative index means no item is chosen, and the list stays as it is.
        if (wanted < 0 || wanted == list->currentIndex())
            continue;
        list->setFocus(Qt::TabFocusReason);
        // Counted from the top: index 2 is Home, then Down twice.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < wanted; ++i)
            QTest::keyClick(list, Qt::Key_Down);
    }
    typeChoices(program, order, false);
    for (const OrderInputs::CheckBoxEntry &entry : OrderInputs::checkBoxEntries()) {
        auto *box = named<QCheckBox>(program, entry.name);
        if (box->isChecked() != order.*entry.member)
            click(box);
    }
    // Fields come after the check boxes, since a disabled field takes no typing.
    for (const OrderInputs::TextEntry &entry : OrderInputs::textEntries()) {
        auto *field = named<QLineEdit>(program, entry.name);
        const QString text = QString::fromStdString(order.*entry.member);
        if (field->text() != text)
            retype(field, text);
    }
}

void typeDesignFileOrder(ProgramUnderTest &program, const QString &count)
{
    typeOrder(program, DesignFileOrder(program.konfigurace.prices(), count.toStdString()));
}

QString clipboardText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data ? data->text() : QString();
}
