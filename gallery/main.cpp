#include "GalleryEntry.h"
#include "GalleryHost.h"

#include <QMMultiMedia/SoundNotice.h>
#include <QMWidgets/App.h>
#include <QMWidgets/MakerAddresses.h>

#include <QIcon>
#include <QTextStream>

// Opens the libraries' pages, boards, windows and dialogs one by one, under
// an application name of its own so that it never touches the program's
// settings. Started from the folder that holds Resources/.
int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleGallery");
    QCoreApplication::setApplicationVersion("1.3");
    QCoreApplication::setOrganizationDomain(QMWidgets::MakerAddresses::domain);
    QApplication::setWindowIcon(QIcon(":/appicon.png"));
    app.setLibraryPath("libs/cpp/QMMusic/");
    app.initShareLinks();
    app.language();

    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    if (args.contains("--list") || args.contains("-l")) {
        for (const Gallery::Entry& entry : Gallery::entries())
            out << entry.id << '\t' << entry.title << '\n';
        return 0;
    }

    Gallery::applyStyleSheets();
    // Where nothing can be heard, the user is told once why.
    QMMultiMedia::SoundNotice::tellTheUser();
    if (args.isEmpty()) {
        QWidget* chooser = Gallery::createChooser();
        chooser->setAttribute(Qt::WA_DeleteOnClose);
        chooser->show();
        app.setMainWidget(chooser);
    } else if (!Gallery::open(args.first())) {
        QTextStream(stderr) << "No gallery entry \"" << args.first()
                            << "\". These exist (run with --list for titles):\n";
        for (const Gallery::Entry& entry : Gallery::entries())
            QTextStream(stderr) << "  " << entry.id << '\n';
        return 2;
    }
    return app.exec();
}
