/*
 * Shows the splash window and, when it closes, names the start-up document. Form_Load fills in the
 * pictures and texts and starts a one-second timer. Its single tick stops the timer, lists the
 * program folder sorted by name, and stores the next default name in File_Corrente. It then marks
 * the data modified and unloads the splash.
 */
#include "shell/logo.h"

#include "platform/folders.h"
#include "platform/numtext.h"
#include "platform/pictures.h"
#include "shell/folder_listing.h"
#include "state/state.h"
#include "state/texts.h"

#include <QFont>
#include <QGridLayout>
#include <QVBoxLayout>

namespace shell {

QString defaultDocumentName(const QStringList &entries, const QString &extension)
{
    const QString prefix = QStringLiteral("DfLt");
    QString name = prefix + QStringLiteral("0000.") + extension;
    for (const QString &entry : entries) {
        if (!entry.startsWith(prefix, Qt::CaseSensitive))
            continue;
        // The four characters after "DfLt" are read as a number. For "DfLt0007.xyz", next is 8 and
        // the name becomes "DfLt0008." plus the extension. Each matching entry overwrites the
        // name, so only the last match decides.
        const double next = platform::Val(entry.mid(4, 4)) + 1;
        name = prefix + platform::Format(next, QStringLiteral("0000")) + QLatin1Char('.') + extension;
    }
    return name;
}

} // namespace shell

logo::logo(QWidget *parent) : platform::Form(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    Picture1 = new QLabel(this);
    Image1 = new QLabel(this);
    Label2 = new platform::Label(QString(), this);
    Label3 = new platform::Label(QString(), this);
    Label4 = new platform::Label(QString(), this);
    Timer1 = new platform::Timer(this);
    Timer1->Tick = [this] { Timer1_Timer(); };

    QFont big = Label3->font();
    // The program name is bold at 2.2 times the default size; the description is at 1.3 times.
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    Label3->setFont(big);
    QFont medium = Label4->font();
    medium.setPointSizeF(medium.pointSizeF() * 1.3);
    Label4->setFont(medium);

    auto *text = new QVBoxLayout;
    text->addStretch();
    text->addWidget(Label3);
    text->addWidget(Label4);
    text->addWidget(Label2);
    text->addStretch();

    auto *grid = new QGridLayout(this);
    grid->addWidget(Picture1, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(Image1, 1, 0, Qt::AlignCenter);
    grid->addLayout(text, 1, 1);
    setStyleSheet(QStringLiteral("logo { border: 1px solid #808080; }"));
}

void logo::Form_Load()
{
    Picture1->setPixmap(platform::resourceBitmap(1014));
    Image1->setPixmap(platform::resourceBitmap(1007));
    Label3->setCaption(state::resText(180));
    Label2->setCaption(state::resText(181));
    Label4->setCaption(state::resText(231));
    Timer1->setInterval(1000);
    Timer1->setEnabled(true);

    centreOnScreenWhenShown();
}

void logo::Timer1_Timer()
{
    // The timer is disabled first so the tick runs only once.
    Timer1->setEnabled(false);
    // Sorted by name, so that the last "DfLt" entry, the one that decides, is the highest
    // number whatever order the file system keeps.
    QStringList entries = shell::folderEntries(platform::programFolder());
    entries.sort(Qt::CaseSensitive);
    state::shell().File_Corrente = shell::defaultDocumentName(entries, state::shell().Estensione_File);
    // Marking the data modified makes the save prompt ask about the new default document.
    state::editor().Dati_Modificati = true;
    unloadNow();
}

platform::FormInstance<logo> &logoForm()
{
    // A function-local static: one splash instance, made on the first call.
    static platform::FormInstance<logo> instance;
    return instance;
}
