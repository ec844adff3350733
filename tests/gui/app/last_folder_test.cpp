// The folder of the last saved or opened order outlives the program: the next session's open and
// save dialogs start there, as long as it exists.

#include "tests/gui/app/window_harness.h"

#include "app/order_menu.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers the file dialog with `path`, or cancels it when `path` is empty; `startedIn` gets the
// folder the dialog opened in.
ModalCloser::Close answerFileDialog(const QString &path, QString *startedIn)
{
    return [path, startedIn](QWidget *box) {
        auto *dialog = qobject_cast<QFileDialog *>(box);
        if (!dialog) {
            box->close();
            return;
        }
        *startedIn = dialog->directory().absolutePath();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    };
}

// One session of the program: starts it, presses Ctrl+`key` over the order form and answers the
// dialog; returns the folder the dialog started in.
QString session(Qt::Key key, const QString &answer)
{
    ProgramUnderTest program(DefaultDataFile());
    if (!program.start())
        return QStringLiteral("(the window did not start)");
    QString startedIn;
    ModalCloser closer(answerFileDialog(answer, &startedIn));
    QTest::keyClick(program.control<QLineEdit>("X"), key, Qt::ControlModifier);
    if (!QTest::qWaitFor([&] { return closer.box().seen; }, 5000))
        return QStringLiteral("(no file dialog)");
    return startedIn;
}

} // namespace

class LastFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogsStartWhereTheLastSessionSavedOrOpened();

private:
    QTemporaryDir m_settings;
};

void LastFolderTest::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

void LastFolderTest::dialogsStartWhereTheLastSessionSavedOrOpened()
{
    QTemporaryDir orders;
    QVERIFY(QDir(orders.path()).mkpath(QStringLiteral("první")));
    QVERIFY(QDir(orders.path()).mkpath(QStringLiteral("druhá")));
    const QString first = QDir(orders.filePath(QStringLiteral("první"))).absolutePath();
    const QString second = QDir(orders.filePath(QStringLiteral("druhá"))).absolutePath();

    // Nothing remembered yet: not one of these folders.
    const QString saved = first + QStringLiteral("/zakázka.tqz.json");
    const QString before = session(Qt::Key_S, saved);
    QVERIFY2(!before.startsWith(orders.path()), qPrintable(before));
    QVERIFY(QFile::exists(saved));

    // The next session opens where the order was saved; opening one elsewhere moves it there.
    QCOMPARE(session(Qt::Key_O, QString()), first);
    QVERIFY(QFile::copy(saved, second + QStringLiteral("/jiná.tqz.json")));
    QCOMPARE(session(Qt::Key_O, second + QStringLiteral("/jiná.tqz.json")), first);
    QCOMPARE(session(Qt::Key_S, QString()), second);

    // A folder that has gone since is no place to start.
    QVERIFY(QDir(second).removeRecursively());
    const QString after = session(Qt::Key_O, QString());
    QVERIFY2(!after.startsWith(orders.path()), qPrintable(after));
}

QTEST_MAIN(LastFolderTest)
#include "last_folder_test.moc"
