#include "about/Tessaroquint_About.h"
#include "app/Tessaroquint_HlavniOkno.h"
#include "config/Tessaroquint_Konfigurace.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));

    // Created once and in this order: the order window first, as the main window; it is shown
    // only once both dialogs exist, because showing it loads the prices through KonfiguraceForm.
    TTessaroquintform Tessaroquintform;
    TKonfiguraceForm KonfiguraceForm(&Tessaroquintform);
    TAbout About(&Tessaroquintform);
    Tessaroquintform.attach(KonfiguraceForm, About);

    Tessaroquintform.show();
    return application.exec();
}
